#pragma once
// Stand-in for the vehicle package's on-screen pedals and steering: the one
// way the player's driving axes reach a vehicle. While its object is active
// in the hierarchy and the behaviour is enabled it passes the device's axes
// on as they are; hidden (its panel switched off, or a parent of it), every
// axis reads 0, as a player cannot press pedals that are not on screen.
#include "engine/core/Behaviour.h"

#include <string_view>

namespace kits::vehicle {

class DrivingControls : public eng::BehaviourOf<DrivingControls> {
public:
    // The device's raw axis `name` while shown; 0 while hidden.
    float axis(std::string_view name) const;
    bool shown() const { return isActiveAndEnabled(); }
};

} // namespace kits::vehicle
