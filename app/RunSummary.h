#pragma once
// A few closing lines after the log, so a run shows at a glance where it
// ended: the scene, the frame and both clocks (the game's scaled time and the
// unscaled time script steps count in), what is on screen, the saved keys and the
// analytics events (and any the events file failed to take). Each line starts
// with "-- " to stand apart from the log.
#include <nlohmann/json.hpp>

#include <ostream>

namespace app {

class RunSummary {
public:
    // `state` is a StateDump capture.
    static void print(const nlohmann::ordered_json& state, std::ostream& out);
};

} // namespace app
