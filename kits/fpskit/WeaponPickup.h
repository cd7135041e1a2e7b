#pragma once
// A gun lying on the ground. A dropped one can be told to remove itself:
// removeAfter(seconds) destroys its object that many scaled seconds later
// (the first call counts; later ones change nothing). A time that is not a
// finite number above 0 is logged as an error naming the object, and the gun
// stays.
#include "engine/core/Behaviour.h"

namespace kits::fpskit {

class WeaponPickup : public eng::BehaviourOf<WeaponPickup> {
public:
    int weaponNumber = 0; // which of the player's weapons it gives

    void removeAfter(float seconds);
    bool removalStarted() const { return removalStarted_; }

private:
    bool removalStarted_ = false;
};

} // namespace kits::fpskit
