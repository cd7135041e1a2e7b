#pragma once
// What a collider's shape is, in its object's local space before the object's
// world scale applies. The world builds its physics shape from this and
// rebuilds it when the description (or the scale) changes.
//
// New kinds of shape (the terrain's height field) add a Kind here, a
// Collider subclass that describes itself with it, and a case where the world
// turns descriptions into shapes (engine/physics/bullet/Shapes.cpp).
//
// A triangle mesh (MeshCollider) is told by its `mesh`: while one is set the
// kind is not read. It has no Kind of its own yet, as the navigation mesh's
// builder switches over every kind it is handed.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace eng {

class TerrainData;
class Mesh;

struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, HeightField };

    ColliderShape() = default;
    ColliderShape(Kind k, Vec3 s, Vec3 c) : kind(k), size(s), center(c) {}

    Kind kind = Kind::Box;
    // Box: full size per axis. Sphere: radius in x. Capsule: radius in x,
    // total height (end to end, along local y) in y. HeightField: the map's
    // size in metres (x, height range, z), its corner at the object's origin.
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
    // HeightField: the heights, read in place (nullptr: no data, no shape).
    std::shared_ptr<const TerrainData> heights;
    // A triangle mesh, every sub-mesh, in the object's space; read when the
    // shape is built, and built again when meshChanges moves on.
    std::shared_ptr<const Mesh> mesh;
    std::uint64_t meshChanges = 0;

    bool isTriangleMesh() const { return mesh != nullptr; }

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

} // namespace eng
