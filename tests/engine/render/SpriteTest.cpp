// Sprites cut from textures, and the ones that cannot be made.
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using eng::Rect;
using eng::Sprite;
using eng::Texture2D;

// Checks that a sprite hands back the values it was created with and that create() throws for
// input that cannot be drawn. The texture is shared, not copied, and the rectangle is in its
// pixels, so the texture's size decides which rectangles are valid.
TEST(Sprite, KeepsItsTextureRectanglePivotAndScale) {
    auto texture = std::make_shared<Texture2D>(640, 360);
    auto sprite = Sprite::create(texture, Rect{0, 0, 640, 360}, {0.5f, 0.5f}, 128.0f);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 640, 360}));
    EXPECT_EQ(sprite->pivot(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 128.0f);
    // A part of the texture will do: this one ends at x = 40 and y = 60.
    EXPECT_EQ(Sprite::create(texture, Rect{10, 20, 30, 40}, {0, 1}, 1)->rect(),
              (Rect{10, 20, 30, 40}));
}

TEST(Sprite, RefusesWhatCannotBeAPicture) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::shared_ptr<Texture2D> texture;
        Rect rect;
        float pixelsPerUnit;
    };
    // Each case breaks one rule. Past the top, 1 + 32 = 33 exceeds the height of 32. The negative
    // size spans 8 down to 6, inside the texture, so checking the edges alone would not catch it.
    // NaN makes every ordered comparison false, so a test such as x < 0 would let it through.
    for (const Case& c : {Case{"no texture", nullptr, Rect{0, 0, 1, 1}, 100},
                          Case{"wider than the texture", texture, Rect{0, 0, 65, 32}, 100},
                          Case{"past the top", texture, Rect{0, 1, 64, 32}, 100},
                          Case{"left of it", texture, Rect{-1, 0, 8, 8}, 100},
                          Case{"a negative size", texture, Rect{8, 8, -2, 2}, 100},
                          Case{"not a number", texture, Rect{nan, 0, 8, 8}, 100},
                          Case{"no pixels per unit", texture, Rect{0, 0, 8, 8}, 0},
                          Case{"negative pixels per unit", texture, Rect{0, 0, 8, 8}, -128}}) {
        EXPECT_THROW(Sprite::create(c.texture, c.rect, {0.5f, 0.5f}, c.pixelsPerUnit),
                     std::invalid_argument)
            << c.what;
    }
}

} // namespace
