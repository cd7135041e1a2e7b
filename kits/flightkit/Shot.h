#pragma once
// A shot is a ray: it hits the first collider along its path within range
// that is not its shooter's own (the shooter's object or anything under it;
// triggers are never hit), and the DamageManager on what it hit (or the
// nearest ancestor with one) takes its damage, the shooter as the killer.
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace eng {
class GameObject;
}

namespace kits::flightkit {

struct ShotResult {
    eng::GameObject* hit = nullptr; // the hit collider's object; nullptr for a miss
    eng::Vec3 point{0.0f};
    float distance = 0.0f;
};

// `hits` is the caller's buffer for the ray's hits, kept between shots so
// that firing allocates nothing once it has grown.
ShotResult fireShot(eng::GameObject& shooter, eng::Vec3 origin, eng::Vec3 direction, float range,
                    int damage, std::vector<eng::RaycastHit>& hits);

// True when `object` is `owner` or lies under it.
bool belongsTo(const eng::GameObject& object, const eng::GameObject& owner);

} // namespace kits::flightkit
