#pragma once
// A 2-D picture in memory: RGBA8 texels, row 0 at the bottom. Pixels are
// written in blocks that must lie inside the texture (a block reaching past
// an edge is refused and changes nothing); apply() marks the writes as
// uploaded. loadImage() decodes an encoded picture (JPEG or PNG) into the
// texture, which takes the picture's size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

class Texture2D {
public:
    static constexpr int maxSide = 8192; // texels; a larger picture is not loaded

    // A texture of that size, every texel opaque white. A negative size
    // throws std::invalid_argument.
    Texture2D(int width, int height, bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    bool mipChain() const { return mipChain_; }

    // Replaces size and texels with the decoded picture (four channels,
    // rows flipped to bottom-up); false (and the texture unchanged) when the
    // bytes are no JPEG or PNG it can decode, or the picture is wider or
    // taller than maxSide.
    bool loadImage(std::span<const std::uint8_t> encoded);

    // (x, y) must lie inside; a texel outside throws std::out_of_range.
    Color32 getPixel(int x, int y) const;
    // Fills the block with one colour; false, changing nothing, unless the
    // whole block lies inside the texture.
    bool fillBlock(int x, int y, int blockWidth, int blockHeight, Color32 colour);
    void apply() { ++applied_; }
    int timesApplied() const { return applied_; }

    // width x height x 4 bytes, row by row from the bottom.
    const std::vector<std::uint8_t>& rawData() const { return texels_; }

    std::string name;

private:
    int width_;
    int height_;
    bool mipChain_;
    int applied_ = 0;
    std::vector<std::uint8_t> texels_;
};

} // namespace eng
