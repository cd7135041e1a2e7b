/*
 * Stores a picture as one packed byte array, four bytes per texel, and does all reading and
 * writing through offsets into it. loadImage() checks the signature, then the claimed size, then
 * decodes, and replaces the members only when nothing can fail any more. getPixel() and
 * fillBlock() check their coordinates first, as the offset arithmetic itself has no bounds check.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace eng {
namespace {

constexpr int channels = 4;

// Widened before multiplying, so that the product is not computed in int.
std::size_t texelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Only the two formats the game ships: stb would otherwise take almost any
// bytes for a headerless TGA.
bool looksLikeJpegOrPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 3> jpeg{0xFF, 0xD8, 0xFF};
    static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is compared first, so an empty or very short input is refused without reading
    // past its end.
    auto startsWith = [bytes](const auto& signature) {
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    return startsWith(jpeg) || startsWith(png);
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

} // namespace

Texture2D::Texture2D(int width, int height, bool mipChain)
    : width_(width), height_(height), mipChain_(mipChain) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("a texture cannot be " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    // 255 in all four bytes makes each texel opaque white; a zero width or height gives an empty
    // array.
    texels_.assign(texelCount(width, height) * channels, 255);
}

bool Texture2D::loadImage(std::span<const std::uint8_t> encoded) {
    // stb takes the length as an int, so a longer input must be refused before the casts below.
    if (!looksLikeJpegOrPng(encoded) || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    int width = 0;
    int height = 0;
    int ownChannels = 0;
    // A header may claim any size; a picture larger than any texture the
    // game uses is refused before memory is set aside for it.
    if (stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height,
                              &ownChannels) == 0 ||
        width > maxSide || height > maxSide) {
        return false;
    }
    // Asking for four channels makes stb convert any picture to RGBA, whatever count it reports in
    // ownChannels. The unique_ptr frees the pixels on every way out, also if the allocation below
    // throws.
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        encoded.data(), static_cast<int>(encoded.size()), &width, &height, &ownChannels, channels));
    if (!pixels || width <= 0 || height <= 0) {
        return false;
    }
    // stb gives rows from the top; the texture keeps row 0 at the bottom.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> texels(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // With height 3, row 0 is read from stb's row 2, row 1 from row 1 and row 2 from row 0.
        const stbi_uc* from = pixels.get() + static_cast<std::size_t>(height - 1 - row) * rowBytes;
        std::memcpy(texels.data() + static_cast<std::size_t>(row) * rowBytes, from, rowBytes);
    }
    texels_ = std::move(texels);
    width_ = width;
    height_ = height;
    return true;
}

Color32 Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("texel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") lies outside the " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " texture");
    }
    // In a 4 wide texture, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * channels;
    return Color32{texels_[at], texels_[at + 1], texels_[at + 2], texels_[at + 3]};
}

bool Texture2D::fillBlock(int x, int y, int blockWidth, int blockHeight, Color32 colour) {
    // Compared in 64 bits, so a huge block cannot wrap around into range.
    const auto inside = [](long long start, long long size, long long limit) {
        // A size of zero passes even at the edge itself, so an empty block there returns true and
        // writes nothing.
        return start >= 0 && size >= 0 && start + size <= limit;
    };
    if (!inside(x, blockWidth, width_) || !inside(y, blockHeight, height_)) {
        return false;
    }
    // After the checks y + blockHeight is at most height_, and x + blockWidth at most width_, so
    // these int sums cannot overflow.
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            const std::size_t at = (static_cast<std::size_t>(row) * width_ + column) * channels;
            texels_[at] = colour.r;
            texels_[at + 1] = colour.g;
            texels_[at + 2] = colour.b;
            texels_[at + 3] = colour.a;
        }
    }
    return true;
}

} // namespace eng
