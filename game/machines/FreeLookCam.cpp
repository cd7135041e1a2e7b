/*
 * Turns two drag axes into the excavator's cab heading and boom angle, and sets sound flags in
 * GlobalScripts from them. HandleRotationMovement fixes the order: the angles are updated first,
 * the end-stop rule then reads the new tilt, and the pose is applied last. Latches kept between
 * frames let a flag change only when a drag or an end stop begins or ends.
 */
#include "game/machines/FreeLookCam.h"

#include "engine/log/Log.h"
#include "game/machines/EdgeLatch.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"

#include <algorithm>

namespace {
using kits::controls::OnScreenControls;

// The boom's end-stop cue sounds from these angles outward, whatever the
// tilt limits are.
constexpr float BoomStopHigh = 20.0f;
constexpr float BoomStopLow = -25.0f;
} // namespace

void FreeLookCam::update() {
    HandleRotationMovement();
}

void FreeLookCam::SetRotation(const eng::GameObject& obj, float /*yvalue*/, bool check) {
    if (check) {
        m_LookAngle = headingOf(obj.transform());
    } else if (const eng::Transform* target = m_Target.get()) {
        m_LookAngle = headingOf(*target);
    } else {
        eng::Debug::logError(where() + ": SetRotation needs a target, and the rig has none");
    }
}

void FreeLookCam::HandleRotationMovement() {
    // A pause freezes the latches and sound flags too: a drag cue raised before it stays raised.
    if (paused()) {
        return;
    }
    const float x = OnScreenControls::getAxis(DragX);
    const float y = OnScreenControls::getAxis(DragY);
    noteBucketDrags({x, y});
    turnHeading(x);
    tilt(y);
    cabCue(x);
    boomCues(y);
    boomEndStop();
    tiltPivotAndTarget2();
    applyPivotAndRig();
}

void FreeLookCam::tilt(float y) {
    // Without auto-return drags add up and the clamp holds the limits. With it the angle follows
    // the current drag alone: y of 0 gives 0, and y of 0.5 with m_TiltMin 40 gives -20.
    if (!m_VerticalAutoReturn) {
        m_TiltAngle = std::clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
    } else if (y > 0.0f) {
        m_TiltAngle = eng::math::lerp(0.0f, -m_TiltMin, y);
    } else {
        m_TiltAngle = eng::math::lerp(0.0f, m_TiltMax, -y);
    }
}

void FreeLookCam::cabCue(float x) {
    mirrorOnEdges(x != 0.0f, Onetimecheckx, GlobalScripts::CabAudioMoving);
}

// The cue of the first direction holds until the drag stops.
void FreeLookCam::boomCues(float y) {
    onEdges(
        y != 0.0f, Onetimechecky,
        [y] {
            if (y > 0.0f) {
                GlobalScripts::BoomAudioGoingUp = true;
            } else {
                GlobalScripts::BoomAudioGoingDown = true;
            }
        },
        [] {
            GlobalScripts::BoomAudioGoingUp = false;
            GlobalScripts::BoomAudioGoingDown = false;
        });
}

void FreeLookCam::boomEndStop() {
    // Both stops are inclusive: exactly 20 or -25 already counts.
    const bool atStop = m_TiltAngle >= BoomStopHigh || m_TiltAngle <= BoomStopLow;
    mirrorOnEdges(atStop, BoomMaxAngle, GlobalScripts::BoomAudiofullAngle);
}
