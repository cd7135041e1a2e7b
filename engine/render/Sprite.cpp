/*
 * Checks everything a sprite is built from and throws before any object exists, so a Sprite
 * obtained from create() has a texture, a rectangle inside it at that moment and a positive,
 * finite scale. The helpers above create() serve its rectangle check and its error text.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

std::string describe(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

bool finite(Rect r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

} // namespace

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        throw std::invalid_argument("a sprite needs a texture");
    }
    // The far edges may touch the texture's: on a 64 wide texture x 32 with width 32 passes, width
    // 33 does not. An empty rectangle passes too.
    const bool inside = finite(rect) && rect.x >= 0 && rect.y >= 0 && rect.width >= 0 &&
                        rect.height >= 0 &&
                        rect.x + rect.width <= static_cast<float>(texture->width()) &&
                        rect.y + rect.height <= static_cast<float>(texture->height());
    if (!inside) {
        throw std::invalid_argument("sprite rectangle " + describe(rect) + " lies outside the " +
                                    std::to_string(texture->width()) + " x " +
                                    std::to_string(texture->height()) + " texture");
    }
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0) {
        throw std::invalid_argument("a sprite needs a positive number of pixels per unit, not " +
                                    std::to_string(pixelsPerUnit));
    }
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

} // namespace eng
