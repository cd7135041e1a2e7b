#pragma once
// An enemy plane: it circles `center` (the battle's centre) at `radius`, at
// `height` above it, flying along its circle at `speed` and facing the way
// it flies, and fires the WeaponController on its object whenever the
// player's plane is ahead: within `fireConeDegrees` of its forward and
// `fireRange` away.
//
// It starts on its circle at the bearing it stands at from the centre; one
// that stands on the centre itself starts at a random bearing. The player is
// `target`, or, when that is unset or gone, the plane carrying the player
// marker. A destroyed enemy stops.
//
// Without a centre, or with a radius that is not positive, it is reported as
// an error naming it and holds its place (still firing at a player ahead).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace kits::flightkit {

class FlightEnemy : public eng::BehaviourOf<FlightEnemy> {
public:
    eng::Ref<eng::Transform> center;
    float radius = 150.0f;
    float speed = 30.0f;    // units a second along the circle
    float height = 0.0f;    // above the centre
    bool clockwise = false; // seen from above
    float fireConeDegrees = 10.0f;
    float fireRange = 500.0f;
    eng::Ref<eng::Transform> target;

    // Its bearing around the centre, in degrees (0 along +x, 90 along +z).
    float bearing() const { return bearing_; }
    bool playerAhead();

    void start() override;
    void update() override;

private:
    bool canCircle() const;
    void circle(float dt);
    eng::Transform* player();
    bool destroyed() const;
    float bearing_ = 0.0f;
    bool circling_ = false;
};

} // namespace kits::flightkit
