#pragma once
// Queries and settings of the physics world of the loaded scene (the kept
// objects' colliders take part in it too). Queries see colliders at their
// current transforms. Rays and casts never hit triggers, and a ray or cast
// that starts inside a collider does not hit that collider.
#include "engine/core/Math.h"

#include <vector>

namespace eng {

class Collider;
class RigidBody;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    // On a mesh collider: the triangle hit (counted over every sub-mesh in
    // order) and the texture coordinate there, interpolated from its three
    // corners' (0, 0 for a mesh without them). Elsewhere -1 and (0, 0).
    int triangleIndex = -1;
    Vec2 textureCoord{0};
};

class Physics {
public:
    static constexpr int allLayers = -1;
    // How far an "unlimited" ray reaches, in metres.
    static constexpr float longestRay = 100000.0f;

    // The nearest hit along the ray within maxDistance on the layers of the
    // mask. A zero direction hits nothing.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = allLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = 1e30f, int layerMask = allLayers);
    // The first collider a sphere of `radius` meets moving from origin along
    // direction; `point` is where it touches, `distance` how far it moved.
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance, int layerMask = allLayers);
    // The solid colliders on the layers of the mask whose shapes hold the
    // point (those a ray from there would pass out of), in no set order but
    // the same each run. Triggers and mesh colliders (no inside) are never
    // among them; under a terrain's surface counts as inside it.
    static std::vector<Collider*> collidersAt(Vec3 point, int layerMask = allLayers);

    // The two colliders pass through each other and raise no contacts. The
    // setting lasts until undone or either collider is destroyed.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);

    static Vec3 gravity();
    static void setGravity(Vec3 gravity);
};

} // namespace eng
