// Fuzzes picture decoding: the input bytes are a picture file as the first
// screens receive it. Loading must either refuse the bytes and leave the
// texture as it was, or take a size within the limit with every texel there.
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "picture_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Texture2D texture(4, 4);
    const bool loaded = texture.loadImage(std::span<const std::uint8_t>(data, size));
    if (!loaded && (texture.width() != 4 || texture.height() != 4)) {
        fail("a refused picture changed the texture's size");
    }
    if (texture.width() > eng::Texture2D::maxSide || texture.height() > eng::Texture2D::maxSide) {
        fail("a picture past the size limit was loaded");
    }
    const auto expected =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    if (texture.rawData().size() != expected) {
        fail("the texels do not match the size");
    }
    return 0;
}
