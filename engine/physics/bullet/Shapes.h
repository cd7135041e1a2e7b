#pragma once
// Physics shapes from collider descriptions, and the point-inside test the
// queries use to skip colliders they start in.
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <string>
#include <vector>

namespace eng::bullet {

// A description with its object's world scale applied and bad values made
// safe; `problem` says what was wrong, empty when nothing was.
struct ScaledShape {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 halfExtents{0.5f};                     // box
    float radius = 0.5f;                        // sphere, capsule
    float halfHeight = 1.0f;                    // capsule, end to end / 2
    Vec3 center{0};                             // scaled offset in the object's frame
    Vec3 extent{1};                             // height field: the map's size in metres
    std::shared_ptr<const TerrainData> heights; // height field: read in place
    // Triangle mesh: three corners (scaled, in the object's frame) and their
    // texture coordinates per triangle, as Bullet has them.
    bool triangles = false;
    std::vector<Vec3> corners;
    std::vector<Vec2> cornerUvs;
    std::string problem;
};

ScaledShape scaleShape(const ColliderShape& shape, Vec3 scale);
std::unique_ptr<btCollisionShape> makeShape(const ScaledShape& shape);
// True when a sphere of `inflate` around `local`, a point in the shape's own
// frame (centre at the origin), overlaps the shape (the box's corners are
// taken as square).
bool containsPoint(const ScaledShape& shape, Vec3 local, float inflate = 0.0f);
// A height field's surface height above the map's corner at (x, z) metres
// from it, as its triangles have it; false outside the map or without data.
bool surfaceHeight(const ScaledShape& shape, float x, float z, float& height);
// The texture coordinate at `local` (in the shape's frame) on a mesh's
// triangle, barycentric from its corners; (0, 0) for a bad triangle.
Vec2 textureCoordAt(const ScaledShape& shape, int triangle, Vec3 local);
// True for shapes that never join a dynamic body's compound (height fields,
// triangle meshes).
bool staysApart(const ScaledShape& shape);

} // namespace eng::bullet
