/*
 * Writes a movie's progress from the frame count the caller passes in. framesWritten redraws one
 * line without ending it, while milestone and finished print a complete line. lineOpen_ records
 * that an unended line stands on the terminal, so those two overwrite it first.
 */
#include "app/MovieProgress.h"

#include "app/Printable.h"

#include <fmt/format.h>
#include <unistd.h>

#include <iostream>

namespace app {
namespace {

constexpr std::chrono::milliseconds shownEvery{250};
// Back to the start of the line and clear it.
constexpr const char* rewrite = "\r\x1b[K";

} // namespace

MovieProgress::MovieProgress(std::ostream* out, std::string path, int fps)
    : out_(out), path_(std::move(path)), fps_(fps),
      inPlace_(out == &std::cerr && ::isatty(STDERR_FILENO) == 1) {}

std::string MovieProgress::written(long frames) const {
    // 45 frames at 30 a second read as 1.5 s; the cast keeps the half that integer division would
    // drop.
    return fmt::format("movie: {} frames, {:.1f} s written to \"{}\"", frames,
                       static_cast<double>(frames) / fps_, printable(path_));
}

void MovieProgress::framesWritten(long frames) {
    if (out_ == nullptr || !inPlace_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // A closed line skips the wait, so the first frame and the one after a milestone show at once.
    if (lineOpen_ && now - lastShown_ < shownEvery) {
        return;
    }
    lastShown_ = now;
    lineOpen_ = true;
    *out_ << rewrite << written(frames) << std::flush;
}

void MovieProgress::milestone(const std::string& what, long frames) {
    if (out_ == nullptr) {
        return;
    }
    *out_ << (lineOpen_ ? rewrite : "") << written(frames) << " (" << what << ")\n" << std::flush;
    lineOpen_ = false;
}

void MovieProgress::finished(long frames) {
    if (out_ == nullptr) {
        return;
    }
    *out_ << (lineOpen_ ? rewrite : "") << written(frames) << '\n' << std::flush;
    lineOpen_ = false;
}

} // namespace app
