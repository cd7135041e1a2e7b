// Textures: blank ones, pictures decoded into them, and block writes.
#include "engine/render/Texture2D.h"
#include "tests/engine/render/StreamingFixtures.h"

#include <stb/stb_image_write.h>

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Color32;
using eng::Texture2D;
using streaming_fixtures::fixture;
using streaming_fixtures::readBytes;

// Covers a texture's life from blank white texels, through pictures decoded into it and blocks
// filled in it, to apply(). Pictures come from the shipped JPEGs or from PNGs encoded in memory,
// which lets a test choose each texel. Texels are four bytes each with row 0 at the bottom, while
// picture files start at the top, so decoding flips the rows. An operation that is refused must
// leave size and bytes as they were.
constexpr Color32 white{255, 255, 255, 255};

// A PNG of `width` x `height` with `channels` channels, rows given from the top.
std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& topDownPixels) {
    std::vector<std::uint8_t> out;
    // stb takes a plain function pointer, so the lambda can capture nothing and gets the output
    // vector through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        auto* from = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), from, from + size);
    };
    // The last argument is the bytes from one row to the next; width * channels means rows without
    // padding. stb returns 0 on failure.
    EXPECT_NE(stbi_write_png_to_func(append, &out, width, height, channels, topDownPixels.data(),
                                     width * channels),
              0);
    return out;
}

TEST(Texture2D, StartsOpaqueWhiteAtItsSize) {
    Texture2D texture(512, 512, false);
    EXPECT_EQ(texture.width(), 512);
    EXPECT_EQ(texture.height(), 512);
    EXPECT_FALSE(texture.mipChain());
    EXPECT_EQ(texture.rawData().size(), 512u * 512u * 4u);
    EXPECT_EQ(texture.getPixel(0, 0), white);
    EXPECT_EQ(texture.getPixel(511, 511), white);
    EXPECT_TRUE(Texture2D(1, 1, true).mipChain());
    // Zero is a valid size with no texels; only negative sizes are refused.
    EXPECT_EQ(Texture2D(0, 0).rawData().size(), 0u);
}

TEST(Texture2D, RefusesANegativeSize) {
    EXPECT_THROW(Texture2D(-1, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
}

TEST(Texture2D, TakesTheSizeOfTheShippedJpegs) {
    struct Picture {
        const char* name;
        int width, height;
    };
    for (const Picture& p :
         {Picture{"UserSplash.jpg", 640, 360}, Picture{"ConsentS1.jpg", 512, 512},
          Picture{"ConsentS2.jpg", 512, 512}}) {
        // Starts at 512 x 512, so the 640 x 360 splash shows that loading replaces the size
        // instead of fitting the picture in.
        Texture2D texture(512, 512, false);
        ASSERT_TRUE(texture.loadImage(readBytes(fixture(p.name)))) << p.name;
        EXPECT_EQ(texture.width(), p.width) << p.name;
        EXPECT_EQ(texture.height(), p.height) << p.name;
        EXPECT_EQ(texture.rawData().size(), std::size_t(p.width) * p.height * 4) << p.name;
        // JPEG stores no alpha, so the decoder has to fill it in as opaque.
        EXPECT_EQ(texture.getPixel(p.width / 2, p.height / 2).a, 255) << p.name;
    }
}

TEST(Texture2D, DecodesToFourChannelsWithRowZeroAtTheBottom) {
    // Two rows of RGB, top row red then green, bottom row blue then white.
    const std::vector<std::uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    Texture2D texture(8, 8);
    ASSERT_TRUE(texture.loadImage(encodePng(2, 2, 3, rgb)));
    ASSERT_EQ(texture.width(), 2);
    ASSERT_EQ(texture.height(), 2);
    // The file's first row ends up at y = 1, the upper of the two rows.
    EXPECT_EQ(texture.getPixel(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture.getPixel(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture.getPixel(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture.getPixel(1, 0), white);
    // The raw bytes begin with the bottom row, blue then white, each in red, green, blue, alpha
    // order.
    EXPECT_THAT(std::vector<std::uint8_t>(texture.rawData().begin(), texture.rawData().begin() + 8),
                ::testing::ElementsAre(0, 0, 255, 255, 255, 255, 255, 255));

    // Grey with alpha comes out as grey in all three colours, alpha kept.
    ASSERT_TRUE(texture.loadImage(encodePng(1, 1, 2, {90, 40})));
    EXPECT_EQ(texture.getPixel(0, 0), (Color32{90, 90, 90, 40}));
}

TEST(Texture2D, BytesThatAreNoJpegOrPngLeaveItUnchanged) {
    const std::vector<std::uint8_t> jpeg = readBytes(fixture("ConsentS1.jpg"));
    std::vector<std::uint8_t> png = encodePng(1, 1, 3, {1, 2, 3});
    // A whole 1 x 1 TGA: a picture stb reads, of a format that has no signature.
    const std::vector<std::uint8_t> tga{0, 0, 2, 0, 0, 0,  0, 0,  0,  0, 0,
                                        0, 1, 0, 1, 0, 24, 0, 10, 20, 30};
    // The same PNG with a header that claims 9000 x 9000 texels.
    std::vector<std::uint8_t> huge = png;
    // In a PNG the width starts at byte 16 and the height at byte 20, both big-endian: 0x2328 = 35
    // * 256 + 40 = 9000.
    for (const std::size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 0x23;
        huge[at + 3] = 0x28;
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"a picture larger than any texture", huge},
        {"nothing", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"a JPEG cut after its header", {jpeg.begin(), jpeg.begin() + 200}},
        {"a JPEG's signature over garbage", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"a PNG without its data", {png.begin(), png.begin() + 16}},
        {"a format the game does not ship", tga},
    };
    for (const Case& c : cases) {
        Texture2D texture(3, 2);
        // One texel differs from the white start, so a failed load that cleared or recreated the
        // texture would show in the byte comparison.
        texture.fillBlock(0, 0, 1, 1, Color32{1, 2, 3, 4});
        const std::vector<std::uint8_t> before = texture.rawData();
        EXPECT_FALSE(texture.loadImage(c.bytes)) << c.what;
        EXPECT_EQ(texture.width(), 3) << c.what;
        EXPECT_EQ(texture.height(), 2) << c.what;
        EXPECT_EQ(texture.rawData(), before) << c.what;
    }
}

TEST(Texture2D, FillsBlocksThatLieInsideAndRefusesTheRest) {
    constexpr Color32 black{0, 0, 0, 255};
    struct Case {
        int x, y, width, height;
        bool inside;
    };
    // The limits are inclusive of the edge: 54 + 10 = 64 and 22 + 10 = 32 just fit, 55 + 10 = 65
    // does not. An empty block is accepted. In the last case x + width exceeds the largest int, so
    // a check that adds them as int would overflow.
    for (const Case& c :
         {Case{0, 0, 10, 10, true}, Case{54, 22, 10, 10, true}, Case{0, 0, 64, 32, true},
          Case{3, 3, 0, 0, true}, Case{55, 0, 10, 10, false}, Case{0, 23, 10, 10, false},
          Case{-1, 0, 10, 10, false}, Case{0, -1, 10, 10, false}, Case{2, 2, -1, 3, false},
          Case{1, 1, 2147483647, 1, false}}) {
        Texture2D texture(64, 32);
        const std::vector<std::uint8_t> before = texture.rawData();
        EXPECT_EQ(texture.fillBlock(c.x, c.y, c.width, c.height, black), c.inside)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
        if (!c.inside) {
            // A block that sticks out is refused whole, not clipped to the part inside.
            EXPECT_EQ(texture.rawData(), before);
        } else if (c.width > 0) {
            // The first and last texels prove the extent, as in 54 + 10 - 1 = 63. An empty block
            // has neither, hence the width condition.
            EXPECT_EQ(texture.getPixel(c.x, c.y), black);
            EXPECT_EQ(texture.getPixel(c.x + c.width - 1, c.y + c.height - 1), black);
        }
    }
    Texture2D texture(64, 32);
    ASSERT_TRUE(texture.fillBlock(10, 10, 10, 10, black));
    // The block covers 10 to 19 both ways, so these three texels touch it on the left, the right
    // and above.
    EXPECT_EQ(texture.getPixel(9, 10), white);
    EXPECT_EQ(texture.getPixel(20, 19), white);
    EXPECT_EQ(texture.getPixel(10, 20), white);
    // Filling changes the texels but does not count as applying them; the counter moves with
    // apply().
    EXPECT_EQ(texture.timesApplied(), 0);
    texture.apply();
    EXPECT_EQ(texture.timesApplied(), 1);
}

TEST(Texture2D, ReadingATexelOutsideThrows) {
    Texture2D texture(4, 2);
    // A 4 x 2 texture has x from 0 to 3 and y from 0 to 1. Unlike fillBlock(), which returns
    // false, a read has no spare value to report failure with, so it throws.
    EXPECT_THROW(texture.getPixel(4, 0), std::out_of_range);
    EXPECT_THROW(texture.getPixel(0, 2), std::out_of_range);
    EXPECT_THROW(texture.getPixel(-1, 0), std::out_of_range);
}

} // namespace
