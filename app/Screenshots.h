#pragma once
// Takes a run's pictures: after each frame, every --screenshot whose time has
// come (AT at most the unscaled time so far, the same rule as a script's
// steps) is drawn offscreen and written as a PNG. The renderer is made when
// the first picture is asked for, before any frame, so a machine that cannot
// draw offscreen refuses the run at once; a run with no pictures makes no GL
// context at all. The movie (Movie.h), when asked for, is drawn by the same
// renderer, from the same frames.
#include "app/PictureOptions.h"

#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

class MovieRecorder;

// Names the picture (its option as given) and why it cannot be taken.
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Screenshots {
public:
    // Throws ScreenshotError when pictures are asked for and no offscreen
    // renderer can be made here, or the movie cannot be started. The
    // movie's progress goes to `progress` when given.
    explicit Screenshots(PictureOptions options, std::ostream* progress = nullptr);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    void takeDue(eng::Engine& engine);
    // A line in the movie's progress (autoplay: a mission over).
    void milestone(const std::string& what);
    // Closes the movie. What went wrong, one line each, for the end of the
    // run: a file that could not be written, a picture whose time the run
    // never reached.
    std::vector<std::string> finish(double endedAt);

private:
    class Renderer;
    PictureOptions options_;
    std::vector<bool> taken_;
    std::vector<std::string> unwritten_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<MovieRecorder> movie_;
};

} // namespace app
