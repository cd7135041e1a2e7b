#include "engine/render/movie/PngFrames.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace eng::movie {
namespace {

namespace fs = std::filesystem;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string failure(const std::string& file, const std::string& why) {
    return "cannot write the frame \"" + file + "\": " + why;
}

} // namespace

PngFrames::PngFrames(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec) && !fs::create_directory(folder_, ec)) {
        throw MovieWriteError("cannot make the folder \"" + folder_ + "\": " + ec.message());
    }
}

std::string PngFrames::fileOf(long number) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", number);
    return (fs::path(folder_) / name).string();
}

// libpng's fast setting: a movie's frames are many and written while the run
// plays, so speed matters more than the last bytes. The close is checked, so
// a full disk is seen at the frame it happens.
void PngFrames::add(const gl::Picture& picture) {
    const std::string file = fileOf(written_ + 1);
    errno = 0;
    std::unique_ptr<std::FILE, FileClose> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        throw MovieWriteError(failure(file, std::strerror(errno)));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    errno = 0;
    const bool encoded = png_image_write_to_stdio(&image, out.get(), 0, picture.rgba.data(),
                                                  picture.width * 4, nullptr) != 0;
    const std::string encodeProblem = encoded ? "" : image.message;
    png_image_free(&image);
    // The first error the system gave, if any, names the fault best.
    int error = errno;
    const bool flushed = std::fflush(out.get()) == 0;
    error = error != 0 ? error : errno;
    const bool closed = std::fclose(out.release()) == 0;
    error = error != 0 ? error : errno;
    if (!encoded || !flushed || !closed) {
        throw MovieWriteError(failure(file, error != 0 ? std::strerror(error) : encodeProblem));
    }
    ++written_;
}

} // namespace eng::movie
