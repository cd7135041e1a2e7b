#pragma once
// Flies the player's plane while `active`: each frame it turns by the
// steering axes and flies on along its forward at `speed`; the switch button
// takes the next weapon in hand (after the last, the first) and the fire
// button then fires the one in hand, through the WeaponController on the
// same object. Not active, or once the plane is destroyed, it does nothing
// at all, and presses made meanwhile are lost.
#include "engine/core/Behaviour.h"

namespace kits::flightkit {

class WeaponController;

class FlightPlayerController : public eng::BehaviourOf<FlightPlayerController> {
public:
    bool active = true;
    float speed = 40.0f;                // units a second
    float turnDegreesPerSecond = 60.0f; // at full steering

    void update() override;

private:
    bool destroyed() const;
    void steer(float dt);
    void useWeapons();
    bool missingWeaponsReported_ = false;
};

} // namespace kits::flightkit
