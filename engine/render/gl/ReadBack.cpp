/*
 * Reads a framebuffer into a Picture, turning GL's bottom-first rows into top-first ones.
 */
#include "engine/render/gl/ReadBack.h"

#include <cstring>

namespace eng::gl {

Picture readFramebuffer(const GlFunctions& gl, GLuint framebuffer, int width, int height) {
    Picture picture{width, height, {}};
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows must be packed without padding to fit bottomUp: with an alignment of 8, a 3 pixel row
    // of 12 bytes would take 16.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgba.resize(bottomUp.size());
    // With a height of 3, picture rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int row = 0; row < height; ++row) {
        std::memcpy(picture.rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes,
                    rowBytes);
    }
    return picture;
}

} // namespace eng::gl
