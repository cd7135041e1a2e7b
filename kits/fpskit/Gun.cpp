/*
 * Decides whether a shot may go, records it and hands it to the hit handling, and keeps the
 * scope's state beside that. A call to fire() that canFire() refuses returns a default ShotResult
 * and leaves the count, the clock and the ammo alone. Zoom state feeds fieldOfView() and plays no
 * part in shooting.
 */
#include "kits/fpskit/Gun.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/fpskit/AmmoCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits::fpskit {

namespace {

bool negativeOrNotANumber(float value) {
    // Every comparison with a NaN is false, so the negated test catches it along with negative
    // values.
    return !(value >= 0.0f);
}

} // namespace

void Gun::awake() {
    auto report = [this](const char* what, float value) {
        eng::Debug::logError(location() + ": " + what + " " + std::to_string(value) +
                             " makes no sense; it must be a number of 0 or more");
    };
    if (negativeOrNotANumber(fireInterval)) {
        report("fireInterval", fireInterval);
    }
    if (negativeOrNotANumber(range)) {
        report("range", range);
    }
    if (negativeOrNotANumber(damage)) {
        report("damage", damage);
    }
    if (zoomSteps < 0) {
        report("zoomSteps", static_cast<float>(zoomSteps));
    }
}

bool Gun::canFire() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    // The first shot has no earlier one to wait for. The negated comparison also lets a negative
    // or NaN interval through as no interval.
    if (!everFired_ || !(fireInterval > 0.0f)) {
        return true;
    }
    return eng::Time::timeAsDouble() - lastShotTime_ >= static_cast<double>(fireInterval);
}

eng::Vec3 Gun::shotOriginPoint() const {
    if (eng::GameObject* origin = shotOrigin.get()) {
        return origin->transform().position();
    }
    return transform().position();
}

ShotResult Gun::fire(const ShotRay& ray, eng::Transform* attacker) {
    if (!canFire()) {
        return ShotResult{};
    }
    everFired_ = true;
    lastShotTime_ = eng::Time::timeAsDouble();
    ++shotsFired_;
    if (countsAmmo) {
        if (AmmoCounter* counter = AmmoCounter::current()) {
            counter->spendBullet();
        }
    }
    Shot shot;
    shot.ray = ray;
    shot.range = range;
    shot.layerMask = layerMask;
    shot.damage = damage;
    shot.force = force;
    shot.muzzle = shotOriginPoint();
    shot.attacker = attacker;
    return WeaponHit::handle(shot);
}

void Gun::zoom() {
    zoomed_ = !zoomed_;
}

void Gun::zoomAdjust(int step) {
    const int top = std::max(zoomSteps, 0);
    // Added in a wider type so that a huge step cannot overflow int before the clamp: step 3 plus
    // 5 is 8, held to 4 with the default zoomSteps.
    const long long wanted = static_cast<long long>(zoomStep_) + step;
    zoomStep_ = static_cast<int>(std::clamp<long long>(wanted, 0, top));
}

float Gun::fieldOfView() const {
    if (!zoomed_) {
        return normalFieldOfView;
    }
    // With the defaults, step 2 gives 30 * 0.75 * 0.75 = 16.875 degrees.
    return zoomFieldOfView * std::pow(zoomStepFactor, static_cast<float>(zoomStep_));
}

} // namespace kits::fpskit
