#pragma once
// The ground a first-person walker keeps to: the rectangle the active terrain
// covers. The player's motor holds a walk at its edges and puts a walker
// found off it (past an edge, or under the surface) back on the ground.
#include "engine/core/Math.h"

#include <optional>

namespace eng {
class Terrain;
}

namespace kits::fpskit {

class MapArea {
public:
    // The active terrain's rectangle; none without a terrain or its data.
    static std::optional<MapArea> ofActiveTerrain();

    // Past an edge of the rectangle, across (the height is not looked at).
    bool outside(eng::Vec3 point) const;
    // `motion` from `from`, with each outward part that would take it
    // closer than `inset` to an edge cut short there; inward parts go whole.
    eng::Vec3 heldWithin(eng::Vec3 from, eng::Vec3 motion, float inset) const;
    // The nearest point at least `inset` inside the edges, across; the
    // height is kept.
    eng::Vec3 nearestInside(eng::Vec3 point, float inset) const;
    // The surface height under the point (at the nearest edge past it).
    float groundAt(eng::Vec3 point) const;

private:
    MapArea(const eng::Terrain& terrain, eng::Vec2 min, eng::Vec2 max);
    // The lowest and highest value allowed on one axis, `inset` inside.
    static eng::Vec2 span(float low, float high, float inset);

    const eng::Terrain* terrain_;
    eng::Vec2 min_; // x and z of the corners
    eng::Vec2 max_;
};

} // namespace kits::fpskit
