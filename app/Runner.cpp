#include "app/Runner.h"

#include "app/LogPrinter.h"
#include "app/Printable.h"
#include "app/RunSummary.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"

#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace app {
namespace {

constexpr int finishedRun = 0;
constexpr int badInput = 2;

// A value the command line accepted that the run cannot use.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<ScriptStep> loadSteps(const RunOptions& options) {
    if (options.scriptFile.empty()) {
        return {};
    }
    return Script::load(options.scriptFile).steps();
}

std::unique_ptr<eng::Preferences> openPrefs(const RunOptions& options, std::ostream& err) {
    if (options.prefsFile.empty()) {
        return std::make_unique<eng::Preferences>();
    }
    eng::Preferences::Opened opened;
    try {
        opened = eng::Preferences::openFile(options.prefsFile);
    } catch (const std::exception& error) {
        throw BadInput(fmt::format("cannot open the preferences store \"{}\": {}",
                                   printable(options.prefsFile), error.what()));
    }
    if (!opened.problem.empty()) {
        err << "warning: " << opened.problem << "; the game starts with defaults\n";
    }
    return std::move(opened.prefs);
}

void setStartValues(const RunOptions& options, eng::Preferences& prefs) {
    for (const auto& [key, value] : options.prefs) {
        prefs.setInt(key, value);
    }
    if (options.level) {
        GlobalScripts::CurrLevelIndex = *options.level;
    }
}

// Appends analytics events to the file for as long as it lives.
class EventsFile {
public:
    explicit EventsFile(const std::string& path) : active_(!path.empty()) {
        if (!active_) {
            return;
        }
        try {
            kits::analytics_sdk::Analytics::setEventsFile(path);
        } catch (const std::exception& error) {
            throw BadInput(error.what());
        }
    }
    ~EventsFile() {
        if (active_) {
            kits::analytics_sdk::Analytics::setEventsFile("");
        }
    }
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

private:
    bool active_;
};

// Refuses a dump whose folder is missing before the run rather than after it.
void checkDumpFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!path.empty() && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        throw BadInput(fmt::format("cannot write the dump to \"{}\": there is no folder \"{}\"",
                                   printable(path), printable(folder.string())));
    }
}

void writeDump(const nlohmann::ordered_json& state, const std::string& path) {
    if (path.empty()) {
        return;
    }
    try {
        StateDump::write(state, path);
    } catch (const std::runtime_error& error) {
        throw BadInput(error.what());
    }
}

} // namespace

Runner::Runner(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err)
    : scenes_(std::move(scenes)), out_(out), err_(err) {}

int Runner::run(const RunOptions& options) {
    try {
        const int start = startScene(options);
        std::vector<ScriptStep> steps = loadSteps(options);
        checkDumpFolder(options.dumpFile);
        const EventsFile events(options.eventsFile);
        const std::unique_ptr<eng::Preferences> prefs = openPrefs(options, err_);
        setStartValues(options, *prefs);
        const nlohmann::ordered_json finalState = play(options, start, std::move(steps), *prefs);
        prefs->save();
        RunSummary::print(finalState, out_);
        writeDump(finalState, options.dumpFile);
    } catch (const Script::Error& error) {
        err_ << "snowbound run: " << error.what() << '\n';
        return badInput;
    } catch (const BadInput& error) {
        err_ << "snowbound run: " << error.what() << '\n';
        return badInput;
    }
    return finishedRun;
}

int Runner::startScene(const RunOptions& options) const {
    if (options.fromStart) {
        if (scenes_.size() == 0) {
            throw BadInput("there are no scenes to start from");
        }
        return 0;
    }
    if (const auto index = scenes_.indexOf(options.scene)) {
        return *index;
    }
    throw BadInput(fmt::format("unknown scene \"{}\"; the scenes are: {}", printable(options.scene),
                               fmt::join(scenes_.names(), ", ")));
}

nlohmann::ordered_json Runner::play(const RunOptions& options, int startScene,
                                    std::vector<ScriptStep> steps, eng::Preferences& prefs) {
    eng::EngineSettings settings;
    settings.realStep = options.dt;
    if (options.seed) {
        settings.seed = *options.seed;
    }
    // Declared before the engine, so the lines of its teardown still print.
    const LogPrinter printer(eng::Debug::sink(), out_);
    eng::Engine engine(scenes_, settings, &prefs);
    std::optional<nlohmann::ordered_json> finalState;
    engine.setQuitObserver([&] { finalState = StateDump::capture(engine); });
    ScriptPlayer player(std::move(steps), engine, err_);

    engine.loadScene(startScene);
    while (engine.running() && !finished(engine, options)) {
        if (engine.frameCount() > 0) {
            player.applyDue(engine.time().unscaledTime);
        }
        engine.frame();
    }
    player.reportUnapplied(engine.time().unscaledTime);
    return finalState ? *finalState : StateDump::capture(engine);
}

bool Runner::finished(eng::Engine& engine, const RunOptions& options) {
    if (options.frames) {
        return static_cast<std::int64_t>(engine.frameCount()) >= *options.frames;
    }
    // The same slack as Engine::runFor: frame times are sums of float steps.
    return engine.time().unscaledTime >= options.seconds - 1e-9;
}

} // namespace app
