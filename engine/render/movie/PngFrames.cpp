#include "engine/render/movie/PngFrames.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace eng::movie {
namespace {

namespace fs = std::filesystem;

void append(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string failure(const std::string& file, int error) {
    return "cannot write the frame \"" + file +
           "\": " + (error != 0 ? std::strerror(error) : "the PNG was not written");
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

// Encoded in memory and written with one checked write and a checked close,
// so a full disk is seen at the frame it happens.
void PngFrames::add(const gl::Picture& picture) {
    const std::string file = fileOf(written_ + 1);
    encoded_.clear();
    if (stbi_write_png_to_func(append, &encoded_, picture.width, picture.height, 4,
                               picture.rgba.data(), picture.width * 4) == 0) {
        throw MovieWriteError(failure(file, 0));
    }
    errno = 0;
    std::unique_ptr<std::FILE, FileClose> out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        throw MovieWriteError(failure(file, errno));
    }
    const bool wrote =
        std::fwrite(encoded_.data(), 1, encoded_.size(), out.get()) == encoded_.size();
    const int writeError = errno;
    if (std::fclose(out.release()) != 0 || !wrote) {
        throw MovieWriteError(failure(file, wrote ? errno : writeError));
    }
    ++written_;
}

} // namespace eng::movie
