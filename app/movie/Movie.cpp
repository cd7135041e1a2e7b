/*
 * Turns a run's pictures into a movie, either as PNG frames or as an MP4, through one sink opened
 * at construction. As the run advances, takeDue writes the frames that have fallen due and finish
 * closes the sink. A held sink means the movie is still going: the first write error stores a
 * message and drops the sink, after which later calls write nothing and finish hands the message
 * back.
 */
#include "app/movie/Movie.h"

#include "app/Printable.h"
#include "app/Screenshots.h"
#include "engine/render/gl/Picture.h"
#include "engine/render/movie/FrameSink.h"
#include "engine/render/movie/Mp4Encoder.h"
#include "engine/render/movie/PngFrames.h"

#include <fmt/format.h>

namespace app {
namespace {

std::string named(const MovieOptions& options) {
    return fmt::format("--movie \"{}\"", printable(options.path));
}

// Runs in the constructor's initializer list, so a throw here leaves no Movie behind. Size and
// frame rate matter to the MP4 encoder alone.
std::unique_ptr<eng::movie::FrameSink> openSink(const MovieOptions& options, int width,
                                                int height) {
    try {
        if (options.form == MovieOptions::Form::frames) {
            return std::make_unique<eng::movie::PngFrames>(options.path);
        }
        return std::make_unique<eng::movie::Mp4Encoder>(options.path, width, height, options.fps);
    } catch (const eng::movie::MovieWriteError& error) {
        throw ScreenshotError(fmt::format("{}: {}", named(options), printable(error.what())));
    }
}

} // namespace

Movie::Movie(const MovieOptions& options, int width, int height, std::ostream* progress)
    : options_(options), sink_(openSink(options, width, height)),
      progress_(progress, options.path, options.fps) {}

// Defined here, where FrameSink is a complete type, because the header only declares it and
// unique_ptr must be able to delete it.
Movie::~Movie() = default;

std::unique_ptr<MovieRecorder> startMovie(const MovieOptions& options, int width, int height,
                                          std::ostream* progress) {
    return std::make_unique<Movie>(options, width, height, progress);
}

void Movie::takeDue(double now, double step, const Draw& draw) {
    if (!sink_) {
        return;
    }
    const double fps = options_.fps;
    const eng::gl::Picture* picture = nullptr;
    try {
        // At 30 fps with a 1/60 step, frame 1 is due at 0.0333: now = 0.0167 plus 0.0042 falls
        // short, now = 0.0333 passes. With a 0.1 step, the first call at 0.1 writes three frames.
        while (static_cast<double>(frames_ + 1) / fps <= now + step / 4) {
            // Drawn once at most per call, and not at all when no frame is due.
            if (picture == nullptr) {
                picture = &draw();
            }
            sink_->add(*picture);
            // Counted after the write, so a frame that failed is not included.
            ++frames_;
        }
    } catch (const eng::movie::MovieWriteError& error) {
        stop(error.what());
        return;
    }
    if (picture != nullptr) {
        progress_.framesWritten(frames_);
    }
}

void Movie::milestone(const std::string& what) {
    if (sink_) {
        progress_.milestone(what, frames_);
    }
}

void Movie::stop(const std::string& problem) {
    problem_ = fmt::format("{}: {}", named(options_), printable(problem));
    // The empty sink is what makes takeDue, milestone and finish skip their work.
    sink_.reset();
}

std::vector<std::string> Movie::finish() {
    if (sink_) {
        try {
            sink_->finish();
            progress_.finished(frames_);
        } catch (const eng::movie::MovieWriteError& error) {
            stop(error.what());
        }
        sink_.reset();
    }
    if (problem_.empty()) {
        return {};
    }
    return {problem_};
}

} // namespace app
