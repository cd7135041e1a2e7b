#pragma once
// A collider's shape as the physics world has it: its object's world scale
// applied, bad values made safe, posed in the world. Engine code that builds
// its own geometry from the level (the navigation mesh) reads the static
// colliders this way through PhysicsWorld::forEachStaticCollider.
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

#include <memory>

namespace eng {

class Collider;
class TerrainData;

struct WorldShape {
    const Collider* collider = nullptr;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    int layer = 0; // the collider's object's layer
    // Box, sphere, capsule: the world position of the shape's centre.
    // Height field: the map's corner at height 0 (sample (0, 0)).
    Vec3 position{0};
    // The shape's axes in the world; a capsule runs along its local y. A
    // height field is never rotated (identity).
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f};  // box: half its size per axis
    float radius = 0.5f;     // sphere, capsule
    float halfHeight = 1.0f; // capsule: half its length end to end, caps included
    // Height field: the map's size in metres (x, height range, z) and its
    // samples, read in place (see TerrainData: row-major [z][x], 0..1).
    Vec3 extent{0};
    std::shared_ptr<const TerrainData> heights;
};

} // namespace eng
