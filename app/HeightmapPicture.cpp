/*
 * Writes a square map of heights as a 16-bit grey PNG through libpng, with the map's last row at
 * the top of the picture. All samples are converted into one buffer before libpng starts writing.
 * Failures of any kind leave as a runtime_error that names the path, and the file and libpng's
 * structures are released on the way.
 */
#include "app/HeightmapPicture.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace app {
namespace {

// Closes the file on every way out of write(), exceptions included. The result of fclose is
// dropped here, which is why write() flushes and checks first.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint16_t toGrey(float height) {
    // Heights outside 0 to 1 are cut to the ends, so the product fits 16 bits. A height of 0.5
    // gives 32767.5, which lround takes up to 32768.
    const float clamped = std::clamp(height, 0.0f, 1.0f);
    return static_cast<std::uint16_t>(std::lround(clamped * 65535.0f));
}

// PNG keeps 16-bit samples most significant byte first.
std::vector<png_byte> rowsTopDown(int resolution, std::span<const float> heights) {
    const auto n = static_cast<std::size_t>(resolution);
    std::vector<png_byte> bytes(n * n * 2);
    for (std::size_t row = 0; row < n; ++row) {
        // Flips the rows: at resolution 3, picture row 0 comes from heights[6] to heights[8].
        const std::size_t z = n - 1 - row;
        for (std::size_t x = 0; x < n; ++x) {
            const std::uint16_t grey = toGrey(heights[z * n + x]);
            bytes[(row * n + x) * 2] = static_cast<png_byte>(grey >> 8);
            bytes[(row * n + x) * 2 + 1] = static_cast<png_byte>(grey & 0xff);
        }
    }
    return bytes;
}

} // namespace

void HeightmapPicture::write(const std::string& path, int resolution,
                             std::span<const float> heights) {
    const auto n = static_cast<std::size_t>(resolution);
    // rowsTopDown reads n * n heights without further checks, so the size must match exactly.
    if (resolution <= 0 || heights.size() != n * n) {
        throw std::runtime_error("cannot write the heightmap to \"" + path +
                                 "\": the heights do not form a square map");
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error("cannot write the heightmap to \"" + path +
                                 "\": " + std::strerror(errno));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Accepts a null `png`, so one call covers both failed allocations.
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write the heightmap to \"" + path + "\": out of memory");
    }
    std::vector<png_byte> bytes = rowsTopDown(resolution, heights);
    // libpng takes one pointer per row. These point into `bytes`, which must not be resized until
    // the picture is written.
    std::vector<png_bytep> rows(n);
    for (std::size_t row = 0; row < n; ++row) {
        rows[row] = bytes.data() + row * n * 2;
    }
    // libpng reports its failures by jumping back here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the heightmap to \"" + path + "\"");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(n), static_cast<png_uint_32>(n), 16,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Data may still sit in the stream's buffer, so a full disk can show up only at this flush.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0) {
        throw std::runtime_error("cannot write the heightmap to \"" + path +
                                 "\": " + std::strerror(errno));
    }
}

} // namespace app
