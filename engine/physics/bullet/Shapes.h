#pragma once
// Physics shapes from collider descriptions, and the point-inside test the
// queries use to skip colliders they start in.
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <string>

namespace eng::bullet {

// A description with its object's world scale applied and bad values made
// safe; `problem` says what was wrong, empty when nothing was.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float halfHeight = 1.0f; // capsule, end to end / 2
    Vec3 center{0};          // scaled offset in the object's frame
    std::string problem;
};

ScaledShape scaleShape(const ColliderShape& shape, Vec3 scale);
std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& shape);
// True when a sphere of `inflate` around `local`, a point in the shape's own
// frame (centre at the origin), overlaps the shape (the box's corners are
// taken as square).
bool containsPoint(const ScaledShape& shape, Vec3 local, float inflate = 0.0f);

} // namespace eng::bullet
