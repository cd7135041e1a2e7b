/*
 * Resolves anchors, pivot and offsets against a parent: for width 200, anchors 0 and 1, pivot 0.5
 * and sizeDelta -20, the width is 180 and the left edge 100 - 90 = 10.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

Rect RectTransform::rectIn(const Rect& parent) const {
    const Vec2 origin{parent.x, parent.y};
    const Vec2 extent{parent.width, parent.height};
    const Vec2 low = origin + anchorMin * extent;
    const Vec2 high = origin + anchorMax * extent;
    const Vec2 size = glm::max(high - low + sizeDelta, Vec2{0.0f, 0.0f});
    const Vec2 pivotAt = low + (high - low) * pivot + anchoredPosition;
    const Vec2 corner = pivotAt - size * pivot;
    return Rect{corner.x, corner.y, size.x, size.y};
}

} // namespace eng
