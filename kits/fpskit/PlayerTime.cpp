/*
 * Drives the global time scale for bullet-time, pause and the return to normal speed.
 * startBulletTime and setPaused act at once, while update counts bullet-time down frame by frame
 * and then lets easeBack raise the scale. The hold flag is shared by the whole process: it keeps
 * startBulletTime and update from writing the scale, but the countdown goes on underneath it.
 */
#include "kits/fpskit/PlayerTime.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace kits::fpskit {
namespace {

bool holding = false;

// The flag is static and outlives any one player, so a hold left set would go on blocking the ease
// after a statics reset without this.
const bool resetHold = eng::Statics::registerReset([] { holding = false; });

eng::InstanceRef<PlayerTime>& playerSlot() {
    static eng::InstanceRef<PlayerTime> slot;
    return slot;
}

} // namespace

void PlayerTime::hold(bool held) {
    holding = held;
}

bool PlayerTime::held() {
    return holding;
}

// NaN fails both comparisons and so counts as unusable. 0 is shut out because update returns early
// at scale 0, so the countdown would never end.
bool PlayerTime::usableBulletTimeScale() const {
    return bulletTimeScale > 0.0f && bulletTimeScale <= 1.0f;
}

void PlayerTime::awake() {
    playerSlot() = this;
    if (!usableBulletTimeScale()) {
        eng::Debug::logError(location() + ": bulletTimeScale " + std::to_string(bulletTimeScale) +
                             " makes no sense (it must lie above 0, up to 1); bullet-time "
                             "leaves the time scale as it is");
    }
    // The negated form also catches NaN, which a plain "below 0" test would let through.
    if (!(easeBackRate >= 0.0f)) {
        eng::Debug::logError(location() + ": easeBackRate " + std::to_string(easeBackRate) +
                             " makes no sense (it must be a number of 0 or more); the time scale "
                             "goes back to 1 at once");
    }
}

PlayerTime* PlayerTime::current() {
    return playerSlot().get();
}

void PlayerTime::startBulletTime(float seconds) {
    if (!(seconds >= 0.0f)) {
        eng::Debug::logError(location() + ": bullet-time of " + std::to_string(seconds) +
                             " seconds refused; it must be a number of 0 or more");
        return;
    }
    // Lengths don't add up: with 2 seconds left, a call for 1 leaves 2 and a call for 5 gives 5.
    bulletTimeLeft_ = std::max(bulletTimeLeft_, seconds);
    // During a pause only the time left is recorded; update applies the scale once the game runs
    // again.
    if (inBulletTime() && !holding && eng::Time::timeScale() > 0.0f && usableBulletTimeScale()) {
        eng::Time::setTimeScale(bulletTimeScale);
    }
}

void PlayerTime::setPaused(bool pause) {
    if (pause == paused_) {
        return;
    }
    paused_ = pause;
    if (pause) {
        // Read before the scale is zeroed. The early return above matters here, as a repeated
        // pause would store 0 over the remembered scale.
        scaleBeforePause_ = eng::Time::timeScale();
        eng::Time::setTimeScale(0.0f);
    } else {
        eng::Time::setTimeScale(scaleBeforePause_ > 0.0f ? scaleBeforePause_ : 1.0f);
    }
}

void PlayerTime::update() {
    const float scale = eng::Time::timeScale();
    if (scale <= 0.0f) {
        return; // paused, by the player or by a dialog: nothing runs, nothing eases
    }
    // Unscaled time keeps the length in real seconds; counted in scaled time, 3 seconds at scale
    // 0.3 would last 10.
    const float realStep = eng::Time::unscaledDeltaTime();
    if (inBulletTime()) {
        bulletTimeLeft_ = std::max(bulletTimeLeft_ - realStep, 0.0f);
        // Asked again after the countdown, so the frame that uses up the last of the time already
        // starts easing.
        if (inBulletTime()) {
            if (!holding && usableBulletTimeScale()) {
                eng::Time::setTimeScale(bulletTimeScale);
            }
            return;
        }
    }
    if (!holding) {
        easeBack(realStep);
    }
}

void PlayerTime::easeBack(float realStep) {
    const float scale = eng::Time::timeScale();
    if (scale <= 0.0f || scale >= 1.0f) {
        return;
    }
    if (!(easeBackRate >= 0.0f)) {
        eng::Time::setTimeScale(1.0f); // reported when it woke
        return;
    }
    // From 0.3 at a rate of 1, a step of 0.1 seconds gives 0.4; the cap stops a long frame from
    // overshooting 1. A rate of 0 leaves the scale where it is.
    eng::Time::setTimeScale(std::min(scale + easeBackRate * realStep, 1.0f));
}

const eng::Operations& PlayerTime::operations() const {
    static const eng::Operations table{
        eng::operation<&PlayerTime::startBulletTime>(),
        eng::operation<&PlayerTime::setPaused>(),
    };
    return table;
}

} // namespace kits::fpskit
