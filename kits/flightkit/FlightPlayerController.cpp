/*
 * Runs once a frame to turn the plane, move it and then work its weapons. Steering and buttons
 * come from the shared FlightControls, while DamageManager and WeaponController are looked up on
 * the same object when needed. Flying comes before shooting, so a shot leaves from the place and
 * heading the plane has reached in this frame.
 */
#include "kits/flightkit/FlightPlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightControls.h"
#include "kits/flightkit/FlightTime.h"
#include "kits/flightkit/WeaponController.h"

namespace kits::flightkit {

void FlightPlayerController::update() {
    if (!active || destroyed() || timeStandsStill()) {
        return;
    }
    if (flies) {
        fly(eng::Time::deltaTime());
    }
    useWeapons();
}

void FlightPlayerController::fly(float dt) {
    // Turning first makes the step below follow the new heading. At speed 40 and a dt of 0.02 the
    // plane moves 0.8 units.
    steer(dt);
    eng::Transform& plane = transform();
    plane.setPosition(plane.position() + plane.forward() * (speed * dt));
}

bool FlightPlayerController::destroyed() const {
    const DamageManager* damage = getComponent<DamageManager>();
    return damage != nullptr && damage->dead();
}

void FlightPlayerController::steer(float dt) {
    // At 60 degrees a second and a dt of 0.02 this is 1.2 degrees, so an axis at 0.5 turns the
    // plane 0.6.
    const float turn = turnDegreesPerSecond * dt;
    const float pitch = FlightControls::getAxis(FlightControls::pitchAxis) * turn;
    const float yaw = FlightControls::getAxis(FlightControls::yawAxis) * turn;
    if (pitch != 0.0f || yaw != 0.0f) {
        transform().rotate(eng::Vec3(pitch, yaw, 0.0f));
    }
}

void FlightPlayerController::useWeapons() {
    const bool switching = FlightControls::getButtonDown(FlightControls::switchButton);
    const bool firing = FlightControls::getButtonDown(FlightControls::fireButton);
    if (!switching && !firing) {
        return;
    }
    WeaponController* weapons = getComponent<WeaponController>();
    if (weapons == nullptr) {
        if (!missingWeaponsReported_) {
            missingWeaponsReported_ = true;
            eng::Debug::logError("FlightPlayerController on '" + gameObject().path() +
                                 "': no WeaponController on the plane; its buttons do nothing");
        }
        return;
    }
    // Switching goes first, so when both buttons are down in one frame the newly chosen weapon
    // fires.
    if (switching) {
        weapons->switchWeapon();
    }
    if (firing) {
        weapons->fire();
    }
}

} // namespace kits::flightkit
