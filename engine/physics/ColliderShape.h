#pragma once
// What a collider's shape is, in its object's local space before the object's
// world scale applies. The world builds its physics shape from this and
// rebuilds it when the description (or the scale) changes.
//
// New kinds of shape (the terrain's height field) add a Kind here, a
// Collider subclass that describes itself with it, and a case where the world
// turns descriptions into shapes (engine/physics/bullet/Shapes.cpp).
#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    // Box: full size per axis. Sphere: radius in x. Capsule: radius in x,
    // total height (end to end, along local y) in y.
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

} // namespace eng
