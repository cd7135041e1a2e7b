/*
 * Passes the static queries and settings on to the physics world that is current at the time of
 * the call. Without one, queries come back empty or false and changes to settings are dropped.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsWorld* world = PhysicsWorld::current();
    // Without a world `hit` is left as the caller had it, so it means something only when the
    // result is true.
    return world != nullptr && world->raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->raycastAll(origin, direction, maxDistance, layerMask, hits);
    }
    return hits;
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world != nullptr &&
           world->sphereCast(origin, radius, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::collidersAt(Vec3 point, int layerMask) {
    std::vector<Collider*> found;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->collidersAt(point, layerMask, found);
    }
    return found;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // Pairs are kept by the world, not here: a call made without a world leaves
    // getIgnoreCollision() answering false.
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->ignoreCollision(a, b, ignore);
    }
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world != nullptr && world->ignoresCollision(a, b);
}

Vec3 Physics::gravity() {
    const PhysicsWorld* world = PhysicsWorld::current();
    // The fallback without a world is 9.81 downwards, whatever setGravity() was given meanwhile,
    // as that value is not stored either.
    return world != nullptr ? world->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(Vec3 gravity) {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->setGravity(gravity);
    }
}

} // namespace eng
