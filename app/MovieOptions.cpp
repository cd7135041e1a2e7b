/*
 * Turns the raw text of --movie and --movie-fps into a MovieOptions. The path alone decides
 * between numbered frames and an mp4, and the rate is parsed separately; either throws
 * PictureOptionError when its text does not fit. Nothing is created on disk, but a folder that
 * already exists changes the answer.
 */
#include "app/MovieOptions.h"

#include "app/PictureOptions.h"
#include "app/Printable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

// A name before the extension: ".mp4" alone is a hidden file's name.
bool endsWithMp4(const std::string& path) {
    constexpr std::string_view extension = ".mp4";
    // Also keeps path.end() - 4 below from stepping before the start of a short path; "a.mp4" has
    // 5 characters and passes.
    if (std::filesystem::path(path).filename().string().size() <= extension.size()) {
        return false;
    }
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

MovieOptions::Form formOf(const std::string& path) {
    std::error_code ec;
    // Folders are tested before the extension, so an existing folder named "clip.mp4" gets frames.
    // With ec, a path that cannot be examined counts as no folder instead of throwing.
    if (path.ends_with('/') || std::filesystem::is_directory(path, ec)) {
        return MovieOptions::Form::frames;
    }
    if (endsWithMp4(path)) {
        return MovieOptions::Form::mp4;
    }
    throw PictureOptionError(
        fmt::format("--movie \"{}\": expected a folder for numbered PNG frames (a path ending in "
                    "/, or a folder that exists) or a FILE.mp4",
                    printable(path)));
}

int framesPerSecond(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character it cannot use, so end != last refuses "30fps"; 0 and
    // 121 fail the range.
    if (text.empty() || error != std::errc{} || end != last || value < 1 ||
        value > MovieOptions::fastestFps) {
        throw PictureOptionError(
            fmt::format("--movie-fps \"{}\": expected a whole number of frames a second, 1 to {}",
                        printable(text), MovieOptions::fastestFps));
    }
    return value;
}

} // namespace

MovieOptions readMovieOptions(const std::optional<std::string>& path,
                              const std::optional<std::string>& fps) {
    MovieOptions movie;
    if (fps) {
        if (!path) {
            throw PictureOptionError(fmt::format(
                "--movie-fps \"{}\": there is no movie to set the rate of; give --movie too",
                printable(*fps)));
        }
        movie.fps = framesPerSecond(*fps);
    }
    if (path) {
        movie.form = formOf(*path);
        movie.path = *path;
    }
    return movie;
}

} // namespace app
