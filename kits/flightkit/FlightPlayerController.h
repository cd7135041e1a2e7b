#pragma once
// Flies the player's plane while `active`: each frame it turns by the
// steering axes and flies on along its forward at `speed`; the switch button
// takes the next weapon in hand (after the last, the first) and the fire
// button then fires the one in hand, through the WeaponController on the
// same object. Not active, once the plane is destroyed, or while time stands
// still (time scale 0), it does nothing at all, and presses made meanwhile
// are lost.
//
// With `flies` off the plane is flown by something else (the game's own
// flight model): the controller then neither turns nor moves it and only
// works its weapons.
#include "engine/core/Behaviour.h"

namespace kits::flightkit {

class WeaponController;

class FlightPlayerController : public eng::BehaviourOf<FlightPlayerController> {
public:
    bool active = true;
    bool flies = true;
    float speed = 40.0f;                // units a second
    float turnDegreesPerSecond = 60.0f; // at full steering

    void update() override;

private:
    bool destroyed() const;
    void fly(float dt);
    void steer(float dt);
    void useWeapons();
    bool missingWeaponsReported_ = false;
};

} // namespace kits::flightkit
