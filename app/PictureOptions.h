#pragma once
// The picture options `run` and `autoplay` share: `--screenshot AT=FILE.png`
// (repeatable; AT in unscaled seconds, as a script's "at") and
// `--picture-size WxH` (default: the screen's size; the movie's, 1280x720,
// when --movie is given: one renderer draws every picture of a run), and the
// movie (MovieOptions.h).
#include "app/MovieOptions.h"
#include "engine/input/Screen.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// The longest side the renderer draws.
inline constexpr int largestPictureSide = 8192;

struct Screenshot {
    double at = 0.0;
    std::string file;
    std::string argument; // as given: AT=FILE
};

struct PictureOptions {
    std::vector<Screenshot> screenshots; // in the order given
    int width = eng::Screen::defaultWidth;
    int height = eng::Screen::defaultHeight;
    MovieOptions movie;
};

// The options as text, read once the command line is parsed.
struct RawPictureOptions {
    std::vector<std::string> screenshots;
    std::optional<std::string> size;
    std::optional<std::string> movie;
    std::optional<std::string> movieFps;
};

// The value at fault and what was expected.
class PictureOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void addPictureOptions(CLI::App& command, RawPictureOptions& raw);
// Throws PictureOptionError naming the option and the value.
PictureOptions readPictureOptions(const RawPictureOptions& raw);

} // namespace app
