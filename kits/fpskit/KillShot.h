#pragma once
// How the kit's weapon-hit handling tells the game that a shot killed: the
// game registers one KillShot (its bullet-follow camera); after applying a
// shot's damage the kit asks killedByLastShot() and, when true, calls
// startFlight() and then clearKill().
#include "engine/core/Math.h"

namespace eng {
class Collider;
class RigidBody;
} // namespace eng

namespace kits::fpskit {

// A ray hit as the kit hands it on.
struct ShotHit {
    eng::Vec3 point{0.0f};
    eng::Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    eng::Collider* collider = nullptr;
    eng::RigidBody* body = nullptr;
};

class KillShot {
public:
    virtual ~KillShot() = default;
    virtual bool killedByLastShot() const = 0;
    // `direction` is the shot's orientation as Euler angles in degrees.
    virtual void startFlight(eng::Vec3 origin, const ShotHit& hit, eng::Vec3 direction,
                             bool headshot) = 0;
    virtual void clearKill() = 0;

    // The one the weapon-hit handling reports to; nullptr for none.
    static void set(KillShot* killShot);
    static KillShot* current();
};

} // namespace kits::fpskit
