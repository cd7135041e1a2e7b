/*
 * Fits one uniform scale to a screen: with a 1920 x 1080 reference, 960 x 1080 gives min(0.5, 1) =
 * 0.5, hence 1920 x 2160 units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace eng {

float Canvas::scaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f; // no usable reference: canvas units are pixels
    }
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Rect Canvas::rectFor(Vec2 screen) const {
    const float scale = scaleFor(screen);
    return Rect{0.0f, 0.0f, screen.x / scale, screen.y / scale};
}

} // namespace eng
