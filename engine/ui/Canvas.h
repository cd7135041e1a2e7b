#pragma once
// The root of a retained UI tree: its elements are placed in canvas units,
// laid out for a reference resolution (the engine's default screen size) and
// scaled to the screen. The scale is the smaller of the two screen-to-
// reference ratios, so the reference rectangle always fits on the screen and
// the longer side gains room: at 16:9 a canvas is 1920 x 1080 units at any
// size; a portrait 1080 x 1920 screen gives 1920 x 3413 units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/input/Screen.h"

namespace eng {

class Canvas final : public ComponentOf<Canvas> {
public:
    Vec2 referenceResolution{static_cast<float>(Screen::defaultWidth),
                             static_cast<float>(Screen::defaultHeight)};

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFor(Vec2 screen) const;
    // The whole screen in canvas units, from (0, 0).
    Rect rectFor(Vec2 screen) const;
};

} // namespace eng
