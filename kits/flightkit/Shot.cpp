/*
 * Casts one ray for a shot and settles what it struck. The hits go into the caller's buffer, the
 * shooter's own colliders are passed over by walking up the parents, and the first one left gets
 * the damage and fills the result.
 */
#include "kits/flightkit/Shot.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/flightkit/DamageManager.h"

namespace kits::flightkit {

bool belongsTo(const eng::GameObject& object, const eng::GameObject& owner) {
    for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &owner) {
            return true;
        }
    }
    return false;
}

ShotResult fireShot(eng::GameObject& shooter, eng::Vec3 origin, eng::Vec3 direction, float range,
                    int damage, std::vector<eng::RaycastHit>& hits) {
    ShotResult result;
    hits.clear();
    // Written as a negation so that a NaN range also ends as a miss.
    if (!(range > 0.0f)) {
        return result;
    }
    if (eng::PhysicsWorld* world = eng::PhysicsWorld::current()) {
        world->raycastAll(origin, direction, range, eng::Physics::allLayers, hits);
    }
    // Takes the first acceptable hit, so it relies on raycastAll listing the nearest first.
    for (const eng::RaycastHit& hit : hits) {
        if (hit.collider == nullptr || belongsTo(hit.collider->gameObject(), shooter)) {
            continue;
        }
        result.hit = &hit.collider->gameObject();
        result.point = hit.point;
        result.distance = hit.distance;
        if (DamageManager* target = findDamageManager(*result.hit)) {
            target->applyDamage(damage, &shooter);
        }
        break;
    }
    return result;
}

} // namespace kits::flightkit
