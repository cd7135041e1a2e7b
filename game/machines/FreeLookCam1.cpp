/*
 * Moves one machine's working parts from three drag axes: heading, arm or bed angle, and bucket
 * angle. On each unpaused frame update changes the angles, then runs the rules of whichever
 * machine flags are set, which may still correct the bucket angle, then sets the sound cues and
 * last applies the pose. Results for other code are flags in GlobalScripts, and bool latches keep
 * them from being rewritten while a condition lasts. SetTruckRotation sets the heading from
 * outside.
 */
#include "game/machines/FreeLookCam1.h"

#include "engine/log/Log.h"
#include "game/machines/EdgeLatch.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"

#include <algorithm>
#include <array>

namespace {
using kits::controls::OnScreenControls;

// A position of the truck's ram, taken once as the bed angle passes inside
// (low, high): the ram's length and pitch, and the latches of steps A, B and
// C afterwards.
struct RamStep {
    float low;
    float high;
    float length;
    float pitch;
    std::array<bool, 3> armedAfter;
};
// The ranges do not overlap, so one angle matches at most one step. With all latches armed,
// raising the bed from 0 fires C at -10 (length 8.5), A at -30 (11.5) and B at -40 (14.7). Each
// step disarms itself and arms the other two, so lowering again to -30 fires A once more. The
// bounds are exclusive: at exactly -25 or -35 the ram keeps its last pose.
constexpr std::array<RamStep, 3> RamSteps{{
    {-35.0f, -25.0f, 11.5f, -26.5f, {false, true, true}}, // A
    {-45.0f, -35.0f, 14.7f, -28.3f, {true, false, true}}, // B
    {-25.0f, -1.0f, 8.5f, -25.0f, {true, true, false}},   // C
}};

bool inside(float value, float low, float high) {
    return low < value && value < high;
}
} // namespace

void FreeLookCam1::awake() {
    MachineRig::awake();
    onetimecheckforrode = true;
    onetimecheckforrode1 = true;
    onetimecheckforrode2 = true;
}

void FreeLookCam1::start() {
    MachineRig::start();
    if (checkfortruckonly && !rode) {
        reportOnce(rodeReported_, "rode is not assigned; the truck's ram does not move");
    }
}

// The manager passes true until its first switch into an operating mode is done. With false and no
// Target2 the look angle keeps its value.
void FreeLookCam1::SetTruckRotation(const eng::GameObject& obj, bool check) {
    if (check) {
        m_LookAngle = headingOf(obj.transform());
    } else if (const eng::Transform* second = Target2.get()) {
        m_LookAngle = headingOf(*second);
    } else {
        eng::Debug::logError(where() + ": SetTruckRotation needs Target2, which is not assigned");
    }
}

void FreeLookCam1::update() {
    // While paused no latch or flag changes here, so a cue already raised stays raised.
    if (paused()) {
        return;
    }
    const float x = OnScreenControls::getAxis(LookAxis);
    const float y = OnScreenControls::getAxis(TiltAxis);
    const float h = OnScreenControls::getAxis(BucketAxis);
    if (checkforExcavatoronly) {
        noteBucketDrags({x, y, h});
    }
    turnHeading(x);
    tilt(y, h);
    if (checkforWheelLoaderonly) {
        loaderRules();
    }
    if (checkfortruckonly) {
        truckRules();
    }
    if (checkforExcavatoronly) {
        excavatorRules();
    }
    tiltCues(y);
    bucketCues(h);
    applyAngles();
    applyPivotAndRig();
}

void FreeLookCam1::tilt(float y, float h) {
    if (m_VerticalAutoReturn) {
        // Only a positive y has an effect here: 0.5 with m_TiltMin 40 gives -20, while 0 or less
        // gives 0. The bucket angle is left alone.
        m_TiltAngle = y > 0.0f ? eng::math::lerp(0.0f, -m_TiltMin, y) : 0.0f;
        return;
    }
    // Positive y increases the arm angle, positive h decreases the bucket angle. With both turn
    // speeds at 2, y = 1 takes an arm from -10 to -8 and h = 1 takes a bucket from -10 to -12,
    // each within its own limits.
    m_TiltAngle = std::clamp(m_TiltAngle + y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
    TiltAngle1 = std::clamp(TiltAngle1 - h * TurnSpeed1, -TiltMin1, TiltMax1);
}

void FreeLookCam1::keepBucketWithinArm() {
    // The bucket angle may not exceed the arm angle: with the arm at -20, a bucket at 5 is set to
    // -20. The callers run this first so that their rules test the corrected value.
    if (m_TiltAngle < TiltAngle1) {
        TiltAngle1 = m_TiltAngle;
    }
}

void FreeLookCam1::loaderRules() {
    keepBucketWithinArm();
    mirrorOnEdges(inside(TiltAngle1, -72.0f, -50.0f), Loadercheckempty,
                  GlobalScripts::LoaderRequiredAngleEmpty);
    mirrorOnEdges(inside(TiltAngle1, 0.0f, 52.0f), Loadercheckfill,
                  GlobalScripts::LoaderRequiredAngleFill);
    // Two rules share this flag, one for each end stop. Writing on edges only is what allows it: a
    // rule that does not hold and has its latch armed writes nothing, so it does not clear what
    // the other has set.
    mirrorOnEdges(TiltAngle1 <= -80.0f, OnetimecheckLoaderBucketMinAngle,
                  GlobalScripts::LoaderBucketAudiofullAngle);
    mirrorOnEdges(TiltAngle1 >= 5.0f, OnetimecheckLoaderBucketMaxAngle,
                  GlobalScripts::LoaderBucketAudiofullAngle);
    mirrorOnEdges(m_TiltAngle <= -70.0f, OnetimecheckLoaderArmMinAngle,
                  GlobalScripts::LoaderArmAudiofullAngle);
    mirrorOnEdges(m_TiltAngle >= 5.0f, OnetimecheckLoaderArmMaxAngle,
                  GlobalScripts::LoaderArmAudiofullAngle);
}

// The bed angle: 0 is down, negative is raised.
void FreeLookCam1::truckRules() {
    keepBucketWithinArm();
    fireRamSteps();
    onEdges(
        inside(m_TiltAngle, -47.0f, -TruckTippingAngle), checkemptytruck,
        [] { GlobalScripts::TruckEmptyAngle = true; },
        [this] {
            GlobalScripts::TruckEmptyAngle = false;
            onetimecheckforrode = true;
            onetimecheckforrode1 = true;
        });
    // Only exactly 0 counts as down. The movement cues are cleared even if the drag goes on;
    // tiltCues is latched and does not raise them again until its input has been 0.
    onEdges(
        m_TiltAngle == 0.0f, checkfilltruck,
        [this] {
            GlobalScripts::TruckfullAngle = true;
            GlobalScripts::TruckAudioBackisGoingUp = false;
            GlobalScripts::TruckAudioBackisGoingDown = false;
            GlobalScripts::TruckAudiofullAngle = true;
            onetimecheckforrode = true;
            onetimecheckforrode1 = true;
            onetimecheckforrode2 = true;
        },
        [] {
            GlobalScripts::TruckfullAngle = false;
            GlobalScripts::TruckAudiofullAngle = false;
        });
    mirrorOnEdges(m_TiltAngle <= -45.0f, OnetimecheckTruckMaxAngle,
                  GlobalScripts::TruckAudiofullAngle);
}

void FreeLookCam1::fireRamSteps() {
    const std::array<bool*, 3> armed{&onetimecheckforrode, &onetimecheckforrode1,
                                     &onetimecheckforrode2};
    for (std::size_t i = 0; i < RamSteps.size(); ++i) {
        const RamStep& step = RamSteps[i];
        if (!*armed[i] || !inside(m_TiltAngle, step.low, step.high)) {
            continue;
        }
        setRam(step.length, step.pitch);
        for (std::size_t j = 0; j < armed.size(); ++j) {
            *armed[j] = step.armedAfter[j];
        }
    }
}

void FreeLookCam1::setRam(float length, float pitch) {
    eng::GameObject* ram = rode.get();
    // Without a ram the steps still change their latches; only the pose is dropped.
    if (ram == nullptr) {
        return;
    }
    eng::Transform& t = ram->transform();
    const eng::Vec3 scale = t.localScale();
    // The length goes into the y scale alone; x and z keep their size.
    t.setLocalScale({scale.x, length, scale.z});
    t.setLocalEulerAngles({pitch, 0.0f, 0.0f});
}

// The bucket angle is not limited by the arm here; the fill flag is only set:
// the arm controls and the fill sensor clear it.
void FreeLookCam1::excavatorRules() {
    mirrorOnEdges(inside(TiltAngle1, -72.0f, -50.0f), checkempty,
                  GlobalScripts::RequiredAngleEmpty);
    // The empty exit is still needed, because onEdges arms the latch again there, and the next
    // entry into (0, 52) can then set the flag anew.
    onEdges(
        inside(TiltAngle1, 0.0f, 52.0f), checkfill, [] { GlobalScripts::RequiredAngleFill = true; },
        [] {});
    mirrorOnEdges(TiltAngle1 <= -70.0f, OnetimecheckBucketMinAngle,
                  GlobalScripts::BucketAudiofullAngle);
    mirrorOnEdges(TiltAngle1 >= 50.0f, OnetimecheckBucketMaxAngle,
                  GlobalScripts::BucketAudiofullAngle);
    mirrorOnEdges(m_TiltAngle <= -70.0f, OnetimecheckArmMinAngle, GlobalScripts::ArmAudiofullAngle);
    mirrorOnEdges(m_TiltAngle >= 10.0f, OnetimecheckArmMaxAngle, GlobalScripts::ArmAudiofullAngle);
}

// The cue of the first direction holds until the input returns to 0.
void FreeLookCam1::tiltCues(float y) {
    // Positive y increases the angle, and since negative means raised for the bed, that counts as
    // lowering.
    onEdges(
        y != 0.0f, Onetimechecky,
        [this, lowering = y > 0.0f] {
            if (checkforExcavatoronly) {
                (lowering ? GlobalScripts::ArmAudioGoingDown : GlobalScripts::ArmAudioGoingUp) =
                    true;
            }
            if (checkfortruckonly) {
                (lowering ? GlobalScripts::TruckAudioBackisGoingDown
                          : GlobalScripts::TruckAudioBackisGoingUp) = true;
            }
            if (checkforWheelLoaderonly) {
                (lowering ? GlobalScripts::LoaderArmAudioGoingDown
                          : GlobalScripts::LoaderArmAudioGoingUp) = true;
            }
        },
        [this] {
            if (checkforExcavatoronly) {
                GlobalScripts::ArmAudioGoingUp = false;
                GlobalScripts::ArmAudioGoingDown = false;
            }
            if (checkforWheelLoaderonly) {
                GlobalScripts::LoaderArmAudioGoingUp = false;
                GlobalScripts::LoaderArmAudioGoingDown = false;
            }
            clearTruckBedCues();
        });
}

void FreeLookCam1::bucketCues(float h) {
    onEdges(
        h != 0.0f, Onetimechecky1,
        [this, down = h > 0.0f] {
            if (checkforExcavatoronly) {
                (down ? GlobalScripts::BucketAudioRotatingDown
                      : GlobalScripts::BucketAudioRotatingUp) = true;
            }
            if (checkforWheelLoaderonly) {
                (down ? GlobalScripts::LoaderBucketAudioRotatingDown
                      : GlobalScripts::LoaderBucketAudioRotatingUp) = true;
            }
            if (checkfortruckonly) {
                (down ? GlobalScripts::TruckAudioBackisGoingUp
                      : GlobalScripts::TruckAudioBackisGoingDown) = true;
            }
        },
        [this] {
            if (checkforExcavatoronly) {
                GlobalScripts::BucketAudioRotatingUp = false;
                GlobalScripts::BucketAudioRotatingDown = false;
            }
            if (checkforWheelLoaderonly) {
                GlobalScripts::LoaderBucketAudioRotatingUp = false;
                GlobalScripts::LoaderBucketAudioRotatingDown = false;
            }
            clearTruckBedCues();
        });
}

// Tilt and bucket drags share the truck's two cues, so either input returning to 0 clears both.
void FreeLookCam1::clearTruckBedCues() {
    if (checkfortruckonly) {
        GlobalScripts::TruckAudioBackisGoingUp = false;
        GlobalScripts::TruckAudioBackisGoingDown = false;
    }
}

// Target2 before the target: the order matters when Target2 hangs below it.
void FreeLookCam1::applyAngles() {
    tiltPivotAndTarget2();
    // The bucket angle becomes the pitch and the look angle the heading of one rotation; without a
    // target only the pivot and Target2 are handled.
    if (eng::Transform* target = m_Target.get()) {
        target->setRotation(
            onMount(eng::math::fromEuler({TiltAngle1, m_LookAngle, m_PivotEulers.z})));
    }
}
