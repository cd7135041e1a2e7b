#pragma once
// A picture for the UI: a rectangle of a texture, a pivot (0..1 of the
// rectangle) and the pixels that make one world unit.
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <utility>

namespace eng {

class Sprite {
public:
    // Throws std::invalid_argument without a texture, for a rectangle that
    // does not lie inside it, or for pixels per unit that are not positive.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                          float pixelsPerUnit);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
};

} // namespace eng
