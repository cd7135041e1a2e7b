/*
 * Holds a plane's launchers and fires the one in hand. A call to fire passes through the time
 * check, the index check and the launcher's own takeShot before a ray is cast and its result kept
 * as the last shot. Meanwhile update runs the timers that decide when takeShot will agree again.
 * The hit buffer is shared by successive shots.
 */
#include "kits/flightkit/WeaponController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/flightkit/FlightTime.h"

#include <string>

namespace kits::flightkit {

namespace {
// Hits a shot's ray is expected to meet at most.
constexpr std::size_t ExpectedHits = 32;
} // namespace

void WeaponController::awake() {
    hits_.reserve(ExpectedHits);
}

Launcher* WeaponController::currentLauncher() {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(launchers.size())) {
        return nullptr;
    }
    return &launchers[static_cast<std::size_t>(currentWeapon)];
}

bool WeaponController::fire() {
    if (timeStandsStill()) {
        return false;
    }
    Launcher* launcher = currentLauncher();
    if (launcher == nullptr) {
        reportBadIndex();
        return false;
    }
    // A valid index re-arms the report, even if the launcher then turns out not to be ready.
    badIndexReported_ = false;
    // The round is spent here, before the ray is cast, so a miss costs one too.
    if (!launcher->takeShot()) {
        return false;
    }
    const eng::Transform& plane = transform();
    lastShot_ = fireShot(gameObject(), plane.transformPoint(muzzleOffset),
                         aim(launcher->spreadDegrees), launcher->range, launcher->damage, hits_);
    return true;
}

void WeaponController::switchWeapon() {
    if (launchers.empty()) {
        reportBadIndex();
        return;
    }
    const int count = static_cast<int>(launchers.size());
    // With 3 launchers, 2 wraps to 0. A negative index goes to 0 because the remainder of a
    // negative number could stay negative, and one past the end, such as 7, comes back into range
    // as 2.
    currentWeapon = currentWeapon < 0 ? 0 : (currentWeapon + 1) % count;
}

void WeaponController::selectWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(launchers.size())) {
        eng::Debug::logError("WeaponController on '" + gameObject().path() + "': no weapon " +
                             std::to_string(index) + " (it has " +
                             std::to_string(launchers.size()) + ")");
        return;
    }
    currentWeapon = index;
}

void WeaponController::update() {
    const float dt = eng::Time::deltaTime();
    // By reference, so the timers run on the stored launchers and not on copies.
    for (Launcher& launcher : launchers) {
        launcher.tick(dt);
    }
}

eng::Vec3 WeaponController::aim(float spreadDegrees) const {
    // The right-hand rotation applies first: +z is turned onto aimAxis in the plane's frame, then
    // carried into the world by the plane's rotation.
    const eng::Quat facing = transform().rotation() * eng::math::lookRotation(aimAxis);
    if (!(spreadDegrees > 0.0f)) {
        return facing * eng::Vec3(0, 0, 1);
    }
    const float pitch = eng::Random::range(-spreadDegrees, spreadDegrees);
    const float yaw = eng::Random::range(-spreadDegrees, spreadDegrees);
    // The spread is applied to +z before facing, so it tilts the shot around the aim itself. With
    // a spread of 2, pitch and yaw are each drawn between -2 and 2 degrees.
    return facing * eng::math::fromEuler(eng::Vec3(pitch, yaw, 0.0f)) * eng::Vec3(0, 0, 1);
}

void WeaponController::reportBadIndex() {
    if (badIndexReported_) {
        return;
    }
    badIndexReported_ = true;
    eng::Debug::logError("WeaponController on '" + gameObject().path() + "': weapon " +
                         std::to_string(currentWeapon) + " is not among its " +
                         std::to_string(launchers.size()) + " launchers; it cannot fire");
}

} // namespace kits::flightkit
