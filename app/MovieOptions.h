#pragma once
// `--movie PATH` and `--movie-fps N` of `run` and `autoplay`: every frame of
// the run at a fixed rate. A path ending in '/' or naming a folder that
// exists gets numbered PNG files; a path ending in ".mp4" an H.264 movie.
#include "app/MovieRecorder.h"

#include <optional>
#include <string>

namespace app {

struct MovieOptions {
    enum class Form { none, frames, mp4 };

    static constexpr int defaultFps = 30;
    static constexpr int fastestFps = 120;
    // The picture size when --movie is given without --picture-size.
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

    Form form = Form::none;
    std::string path; // the file or folder, as given
    int fps = defaultFps;
    // Set by the program that links the encoder; without it --movie is refused.
    StartMovie start = nullptr;

    bool wanted() const { return form != Form::none; }
};

// Throws PictureOptionError naming the option and the value at fault.
MovieOptions readMovieOptions(const std::optional<std::string>& path,
                              const std::optional<std::string>& fps);

} // namespace app
