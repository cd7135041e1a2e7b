/*
 * Draws a world with no scenes and checks the picture's size, byte count and even sky colour, then
 * checks that the renderer's constructor throws on sides out of range.
 */
#include "engine/render/gl/OffscreenRenderer.h"

#include "engine/app/Engine.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/render/support/Offscreen.h"

#include <gtest/gtest.h>

namespace {

TEST(OffscreenRenderer, AnEmptyWorldIsAllSkyAtTheAskedSize) {
    SNOWBOUND_OFFSCREEN_OR_SKIP(renderer, 64, 36);
    eng::SceneRegistry scenes;
    eng::Engine engine(scenes);
    const eng::gl::Picture picture = renderer.draw(engine);
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 36);
    ASSERT_EQ(picture.rgba.size(), 64u * 36u * 4u);
    const eng::gl::Picture::Pixel corner = picture.at(0, 0);
    EXPECT_EQ(corner.a, 255);
    EXPECT_GT(corner.b, corner.r) << "the sky is blue";
    // Steps of 7 and 9 divide 35 and 63, so the samples reach the last row and column.
    for (int y = 0; y < picture.height; y += 7) {
        for (int x = 0; x < picture.width; x += 9) {
            EXPECT_EQ(picture.at(x, y), corner) << "at " << x << ", " << y;
        }
    }
}

TEST(OffscreenRenderer, RefusesSidesOutsideItsRange) {
    // Zero, a negative and one past the limit, each beside an ordinary side.
    for (const auto& [width, height] :
         {std::pair{0, 10}, std::pair{10, -1},
          std::pair{eng::gl::OffscreenRenderer::largestSide + 1, 8}}) {
        EXPECT_THROW(eng::gl::OffscreenRenderer(width, height), std::invalid_argument)
            << width << " x " << height;
    }
}

} // namespace
