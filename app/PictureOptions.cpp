/*
 * Declares the picture options on a command and, once the command line is parsed, turns their raw
 * text into checked values. addPictureOptions binds the options to a RawPictureOptions, which
 * readPictureOptions later converts, throwing PictureOptionError at the first value that does not
 * fit. The movie is read first because its presence changes the default picture size.
 */
#include "app/PictureOptions.h"

#include "app/Printable.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace app {
namespace {

// Longer than any run can be (10^9 frames of at most a second).
constexpr double latestPicture = 1e9;

std::optional<double> seconds(const std::string& text) {
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text must be one number, so "5s" is refused while "1e3" reads as 1000. from_chars
    // also accepts "inf" and "nan"; a nan would slip through both range comparisons, hence
    // isfinite.
    if (text.empty() || error != std::errc{} || end != last || !std::isfinite(value) ||
        value < 0.0 || value > latestPicture) {
        return std::nullopt;
    }
    return value;
}

// AT=FILE: the time runs to the first '=', so a file name may hold one.
Screenshot parseScreenshot(const std::string& text) {
    const auto equals = text.find('=');
    const std::optional<double> at =
        equals == std::string::npos ? std::nullopt : seconds(text.substr(0, equals));
    // "2=" is refused because nothing follows the '='. "1.5=a=b.png" gives the time 1.5 and the
    // file "a=b.png".
    if (!at || equals + 1 == text.size()) {
        throw PictureOptionError(
            fmt::format("--screenshot \"{}\": expected AT=FILE.png, a time in seconds from 0 to "
                        "{:g} and the PNG file to write the picture to",
                        printable(text), latestPicture));
    }
    return Screenshot{*at, text.substr(equals + 1), text};
}

// Returns 0 for text that is no usable side; 0 is outside the accepted range, so it cannot be
// mistaken for a size.
int side(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    const bool read = !text.empty() && error == std::errc{} && end == last;
    return read && value >= 1 && value <= largestPictureSide ? value : 0;
}

} // namespace

// The command keeps references to the fields of `raw`, which must therefore outlive the parsing.
// The optional fields stay empty when their option is not given, which is how the reader tells a
// default from a choice.
void addPictureOptions(CLI::App& command, RawPictureOptions& raw) {
    command
        .add_option("--screenshot", raw.screenshots,
                    "Write a picture of the game as it is at AT unscaled seconds to FILE.png "
                    "(repeatable; drawn offscreen, no display needed)")
        ->type_name("AT=FILE.png");
    command
        .add_option(
            "--picture-size", raw.size,
            "Size of the --screenshot and --movie pictures in pixels (default: the screen's, "
            "1920x1080; 1280x720 with --movie)")
        ->type_name("WxH");
    command
        .add_option("--movie", raw.movie,
                    "Write every frame of the run at --movie-fps: to numbered PNG files in a "
                    "folder (a PATH ending in /, or a folder that exists) or to PATH.mp4 "
                    "(H.264); drawn offscreen at the --picture-size, default 1280x720")
        ->type_name("PATH");
    command
        .add_option("--movie-fps", raw.movieFps,
                    fmt::format("Frames a second of the --movie, taken at unscaled times k/FPS "
                                "(default {}, at most {})",
                                MovieOptions::defaultFps, MovieOptions::fastestFps))
        ->type_name("FPS");
}

PictureOptions readPictureOptions(const RawPictureOptions& raw) {
    PictureOptions options;
    options.movie = readMovieOptions(raw.movie, raw.movieFps);
    // Set before --picture-size is looked at, so an explicit size replaces the movie's default.
    // The screenshots of the same run share whichever size results.
    if (options.movie.wanted()) {
        options.width = MovieOptions::defaultWidth;
        options.height = MovieOptions::defaultHeight;
    }
    for (const std::string& text : raw.screenshots) {
        options.screenshots.push_back(parseScreenshot(text));
    }
    if (raw.size) {
        const auto x = raw.size->find('x');
        // "1280x720" splits at the first 'x' into 1280 and 720. In "1280x720x2" the second part is
        // "720x2", which side() turns into 0, so the size is refused, as it is with no 'x' at all.
        options.width = x == std::string::npos ? 0 : side(raw.size->substr(0, x));
        options.height = x == std::string::npos ? 0 : side(raw.size->substr(x + 1));
        if (options.width == 0 || options.height == 0) {
            throw PictureOptionError(fmt::format(
                "--picture-size \"{}\": expected WxH, each side 1 to {} pixels (1280x720)",
                printable(*raw.size), largestPictureSide));
        }
    }
    return options;
}

} // namespace app
