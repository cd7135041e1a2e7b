#pragma once
// A headless run: sets the start values, plays the frames with the script's
// steps, prints the log and a closing summary, and writes the final state. Returns the exit status:
// 0 for a finished run (a quit included), 2 for a bad argument or script.
// Anything else that goes wrong is thrown to the caller.
//
// Timing: the first frame loads the start scene. Before each later frame the
// script's steps whose time has come (at <= the unscaled time so far) are
// applied, in file order, so a step at 0 lands after the loading frame, and
// its effects run in the frame that follows. The run ends after its frames or
// seconds, or after the frame in which a quit was asked for.
//
// Dump: after a quit it shows the state as the quit began (after the quit
// hooks, before the scene is torn down); otherwise the state after the last
// frame.
#include "app/RunOptions.h"
#include "app/ScriptStep.h"

#include "engine/scene/SceneRegistry.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <vector>

namespace eng {
class Engine;
class Preferences;
} // namespace eng

namespace app {

class Runner {
public:
    // `out` gets the log lines, `err` the warnings and errors.
    Runner(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err);

    int run(const RunOptions& options);

private:
    int startScene(const RunOptions& options) const;
    // Plays the frames; returns the final state for the dump.
    nlohmann::ordered_json play(const RunOptions& options, int startScene,
                                std::vector<ScriptStep> steps, eng::Preferences& prefs);
    static bool finished(eng::Engine& engine, const RunOptions& options);

    eng::SceneRegistry scenes_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace app
