#pragma once
// Where a retained UI element sits inside its parent's rectangle, in canvas
// units. Coordinates run as the screen's: origin at the parent's top-left,
// x right, y down. So an anchor of (0, 0) is the parent's top-left corner and
// (1, 1) its bottom-right; a pivot of (0.5, 0.5) is the element's centre.
//
// The anchors mark a rectangle of the parent (a point when they are equal);
// sizeDelta is added to that rectangle's size, and anchoredPosition moves the
// pivot away from the anchors' point at the pivot's fraction. A default one
// fills its parent, as an element with no RectTransform does.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng {

class RectTransform final : public ComponentOf<RectTransform> {
public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{0.0f, 0.0f};

    // This element's rectangle, given its parent's (both in the same units).
    // A size that comes out negative is taken as zero.
    Rect rectIn(const Rect& parent) const;
};

} // namespace eng
