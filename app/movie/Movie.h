#pragma once
// A run's movie: frame k (from 1) is the picture of the first engine frame
// whose unscaled time has reached k/fps (within a quarter step: the time is
// a sum of float steps), so with a 1/60 step and 30 frames a second every
// second frame is kept, a run of T seconds has T * fps frames, and a step
// longer than a movie frame repeats its picture. Each frame goes to the file (or
// folder) as it is taken; none is kept. The first write that fails ends the
// movie and is reported at the end of the run, which plays on.
#include "app/MovieOptions.h"
#include "app/MovieProgress.h"
#include "app/MovieRecorder.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace eng::movie {
class FrameSink;
}

namespace app {

class Movie final : public MovieRecorder {
public:
    // Throws ScreenshotError naming --movie when the movie cannot be started
    // (a folder that cannot be made, a file that cannot be opened).
    Movie(const MovieOptions& options, int width, int height, std::ostream* progress);
    ~Movie() override;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // As a StartMovie (MovieOptions::start).
    static std::unique_ptr<MovieRecorder> start(const MovieOptions& options, int width, int height,
                                                std::ostream* progress);

    void takeDue(double now, double step, const Draw& draw) override;
    void milestone(const std::string& what) override;
    std::vector<std::string> finish() override;

private:
    void stop(const std::string& problem);

    MovieOptions options_;
    std::unique_ptr<eng::movie::FrameSink> sink_;
    long frames_ = 0;
    std::string problem_;
    MovieProgress progress_;
};

} // namespace app
