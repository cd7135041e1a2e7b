#pragma once
// Analytics events the events file failed to take (a full disk, say), as the
// one message both `run` and `autoplay` report before exiting with 2.
#include <optional>
#include <string>

namespace app {

// The message for the events `eventsFile` lost during the run, or nothing
// when every event was written (or no events file was given).
std::optional<std::string> lostEventsMessage(const std::string& eventsFile);

} // namespace app
