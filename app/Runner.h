#pragma once
// A headless run: sets the start values, plays the frames with the script's
// steps, prints the log and a closing summary, and writes the final state.
// Returns the exit status: 0 for a finished run (a quit included), 2 for a bad
// argument, a bad script or a file that cannot be written. Anything else that
// goes wrong is thrown to the caller.
//
// Checked before any frame: the scene, the level (the start scene must have
// content for it), the whole script, that the dump,
// events, preferences and picture files can be written where they are named,
// and that none of them names the same file as another file option. A step
// that turns out bad during the run stops it after the frames so far; an
// events file that fails to take an event is reported when the run ends.
//
// Timing: the first frame loads the start scene. Before each later frame the
// script's steps whose time has come (at <= the unscaled time so far) are
// applied, in file order, so a step at 0 lands after the loading frame, and
// its effects run in the frame that follows. The run ends after its frames
// (a length in seconds is the whole number of --dt frames nearest to it), or
// after the frame in which a quit was asked for.
//
// A scene whose builder fails (bad data) stops the run as it loads, before
// any of it comes to life, the first scene's included: exit 2 naming the
// scene and the fault, after the summary and the dump of the state then (no
// scene loaded).
//
// Dump and summary: after a quit they show the state as the quit began (after
// the quit hooks, before the scene is torn down); otherwise the state after
// the last frame played, a bad step's included.
#include "app/RunOptions.h"
#include "app/ScriptStep.h"

#include "engine/scene/SceneRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class Preferences;
class Scene;
} // namespace eng

namespace app {

class ScriptPlayer;
class Screenshots;

class Runner {
public:
    // Builds the objects kept for the whole run into the persistent scene.
    using StartupBuilder = std::function<void(eng::Scene& persistent)>;

    // `out` gets the log lines, `err` the warnings and errors; `startup`, if
    // given, runs at the first frame of every run.
    Runner(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
           StartupBuilder startup = {});

    // Another host of the same frames (a window): asked before each frame
    // whether to go on (false ends the run there, as its length would) and
    // told after each frame; the frames, steps and closing are the run's own.
    class FrameHost {
    public:
        virtual ~FrameHost() = default;
        virtual bool beforeFrame(eng::Engine& engine) = 0;
        virtual void afterFrame(eng::Engine& engine) = 0;
    };

    int run(const RunOptions& options, FrameHost* host = nullptr);
    // The command its messages name ("snowbound run: ..."), "run" by default.
    void setCommand(std::string command) { command_ = std::move(command); }

    // The active terrain's heights, taken where the state is.
    struct Heightmap {
        int resolution = 0;
        std::vector<float> heights;
    };
    // The main texture of the renderer on the object at `path`, taken where
    // the state is; `problem` says why there is none.
    struct TexturePicture {
        std::string path;
        std::string file;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba; // row by row from the bottom
        std::string problem;
    };

private:
    struct Outcome {
        nlohmann::ordered_json state;             // for the summary and the dump
        std::optional<std::string> badStep;       // the step that stopped the run
        std::optional<std::string> failedBuild;   // the scene whose build stopped the run
        std::optional<Heightmap> heightmap;       // when asked for and a terrain is active
        std::vector<TexturePicture> textures;     // one per --texture, in order
        std::vector<std::string> pictureProblems; // picture and movie files not written
    };

    int startScene(const RunOptions& options) const;
    Outcome play(const RunOptions& options, int startScene, std::vector<ScriptStep> steps,
                 eng::Preferences& prefs, Screenshots& shots);
    std::optional<std::string> playFrames(eng::Engine& engine, ScriptPlayer& player,
                                          eng::Preferences& prefs, const RunOptions& options,
                                          Screenshots& shots);
    static bool finished(eng::Engine& engine, const RunOptions& options);
    int closingStatus(const Outcome& outcome, const RunOptions& options) const;
    bool reportBadStep(const Outcome& outcome, const RunOptions& options) const;
    bool reportLostEvents(const RunOptions& options) const;
    bool reportPictureProblems(const Outcome& outcome) const;
    // Prints why the run is refused; returns the exit status for it.
    int refuse(std::string_view problem) const;

    eng::SceneRegistry scenes_;
    StartupBuilder startup_;
    std::string command_ = "run";
    FrameHost* host_ = nullptr;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace app
