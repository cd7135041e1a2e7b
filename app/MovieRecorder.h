#pragma once
// What the run's pictures need of a movie (app/movie/Movie.h makes one). The
// encoder lives in a library of its own that only the program links, so the
// runner and the suites that drive it in process load none of its many
// shared libraries; a runner without it refuses --movie.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace eng::gl {
struct Picture;
}

namespace app {

struct MovieOptions;

class MovieRecorder {
public:
    using Draw = std::function<const eng::gl::Picture&()>;

    virtual ~MovieRecorder() = default;
    // `now` is the unscaled time after a frame, `step` that frame's unscaled
    // step; `draw` is called only when a frame is due.
    virtual void takeDue(double now, double step, const Draw& draw) = 0;
    // A line in the progress (autoplay: a mission over).
    virtual void milestone(const std::string& what) = 0;
    // Closes the file; what went wrong, if anything, one line.
    virtual std::vector<std::string> finish() = 0;
};

// Starts the movie of `options` at the picture size, its progress going to
// `progress` when given; throws ScreenshotError naming --movie when it cannot.
using StartMovie = std::unique_ptr<MovieRecorder> (*)(const MovieOptions& options, int width,
                                                      int height, std::ostream* progress);

// The real one, over the encoder: defined in the movie library (app/movie),
// which only the program and the movie bench link.
std::unique_ptr<MovieRecorder> startMovie(const MovieOptions& options, int width, int height,
                                          std::ostream* progress);

} // namespace app
