/*
 * Keeps points and moves within the active terrain's rectangle, which is measured once at creation
 * and does not follow later terrain changes. The x and z axes are handled separately against a
 * span narrowed by the inset; height passes through. The terrain is held by plain pointer, so an
 * area must not outlive it.
 */
#include "kits/fpskit/MapArea.h"

#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"

#include <algorithm>

namespace kits::fpskit {

MapArea::MapArea(const eng::Terrain& terrain, eng::Vec2 min, eng::Vec2 max)
    : terrain_(&terrain), min_(min), max_(max) {}

std::optional<MapArea> MapArea::ofActiveTerrain() {
    const eng::Terrain* terrain = eng::Terrain::activeTerrain();
    if (terrain == nullptr || !terrain->terrainData) {
        return std::nullopt;
    }
    const eng::Vec3 corner = terrain->transform().position();
    const eng::Vec3 size = terrain->terrainData->size();
    return MapArea(*terrain, {corner.x, corner.z}, {corner.x + size.x, corner.z + size.z});
}

bool MapArea::outside(eng::Vec3 point) const {
    // A point exactly on an edge counts as inside.
    return point.x < min_.x || point.x > max_.x || point.z < min_.y || point.z > max_.y;
}

eng::Vec2 MapArea::span(float low, float high, float inset) {
    // Too narrow for both insets: 0 to 10 with inset 6 gives 5 and 5, keeping low <= high as
    // std::clamp requires.
    if (high - low < 2.0f * inset) {
        const float middle = (low + high) * 0.5f;
        return {middle, middle};
    }
    return {low + inset, high - inset};
}

namespace {

// One axis of a move: an outward part stops at the span's end.
float heldOnAxis(float from, float move, eng::Vec2 span) {
    if (move > 0.0f && from + move > span.y) {
        // With the end at 9, a move of 3 from 8 becomes 1; from 10 it becomes 0, not a pull back
        // of -1.
        return std::max(span.y - from, 0.0f);
    }
    if (move < 0.0f && from + move < span.x) {
        return std::min(span.x - from, 0.0f);
    }
    return move;
}

} // namespace

eng::Vec3 MapArea::heldWithin(eng::Vec3 from, eng::Vec3 motion, float inset) const {
    return {heldOnAxis(from.x, motion.x, span(min_.x, max_.x, inset)), motion.y,
            heldOnAxis(from.z, motion.z, span(min_.y, max_.y, inset))};
}

eng::Vec3 MapArea::nearestInside(eng::Vec3 point, float inset) const {
    const eng::Vec2 across = span(min_.x, max_.x, inset);
    const eng::Vec2 along = span(min_.y, max_.y, inset);
    return {std::clamp(point.x, across.x, across.y), point.y,
            std::clamp(point.z, along.x, along.y)};
}

float MapArea::groundAt(eng::Vec3 point) const {
    return terrain_->sampleHeight(point);
}

} // namespace kits::fpskit
