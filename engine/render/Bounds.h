#pragma once
// An axis-aligned box: a centre and half its size per axis. Colliders give
// theirs in world space, meshes in their own.
#include "engine/core/Math.h"

namespace eng {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; // half the size per axis

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

} // namespace eng
