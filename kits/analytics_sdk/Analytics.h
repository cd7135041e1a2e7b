#pragma once
// Stand-in for the analytics SDK: logs events by name, with no network. Every
// event is recorded in order; when an events file is set, each is also
// appended to it as one JSON object a line,
//   {"event": NAME, "frame": F, "time": T}
// with the engine's frame number and scaled time, flushed line by line. An
// event that cannot be written to the file is still sent and recorded; the
// file's failures are counted, so whoever set the file can tell.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits::analytics_sdk {

class Analytics {
public:
    // Sends one event. Throws std::runtime_error, recording nothing, while a
    // failure is set.
    static void logEvent(std::string_view name);

    static const std::vector<std::string>& events();
    // Makes every following logEvent fail with `message` (tests of the guard).
    static void setFailure(std::optional<std::string> message);
    // Appends each event to this file from now on; empty to stop. Throws
    // std::runtime_error naming the path when it cannot be opened for appending.
    static void setEventsFile(const std::string& path);
    // The file events go to, empty when none.
    static const std::string& eventsFile();
    // Events sent since the file was set that could not be written to it.
    static std::size_t eventsNotWritten();
    // Forgets events, failure and file. Also run by eng::resetStatics().
    static void reset();
};

} // namespace kits::analytics_sdk
