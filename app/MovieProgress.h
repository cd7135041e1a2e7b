#pragma once
// How far a movie is, on stderr: on a terminal one line updated in place at
// most four times a wall second; elsewhere (a log file, a pipe) one line per
// milestone (autoplay's missions) and one at the end, so a log stays short.
#include <chrono>
#include <iosfwd>
#include <string>

namespace app {

class MovieProgress {
public:
    // `out` may be null: no progress shown. In place only when `out` is the
    // process's stderr and that is a terminal.
    MovieProgress(std::ostream* out, std::string path, int fps);

    void framesWritten(long frames);
    void milestone(const std::string& what, long frames);
    void finished(long frames);

private:
    std::string written(long frames) const;

    std::ostream* out_;
    std::string path_;
    int fps_;
    bool inPlace_;
    bool lineOpen_ = false;
    std::chrono::steady_clock::time_point lastShown_{};
};

} // namespace app
