/*
 * Starts the game in a desktop window and turns the failures it catches into a message and a
 * status. play() first reads the controls table, the optional event script and the preferences
 * path, so bad input is refused before a window opens. It then hands a WindowHost to the Runner as
 * its frame host: beforeFrame feeds window events to PlayControls, and afterFrame draws, takes due
 * screenshots, presents and sleeps. The host borrows the options, map, window and renderer, so
 * they must outlive it. Without SNOWBOUND_WINDOW, playAvailable() is false and play() just
 * refuses.
 */
#include "app/Play.h"

#include "app/Printable.h"

#include "content/DataFolder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#if SNOWBOUND_WINDOW
#include "app/ControlsHelp.h"
#include "app/PlayControls.h"
#include "app/ScreenshotView.h"
#include "engine/app/Engine.h"
#include "engine/input/InputMap.h"
#include "engine/render/gl/RendererUnavailable.h"
#include "engine/render/gl/WindowRenderer.h"
#include "engine/window/EventScript.h"
#include "engine/window/Window.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#endif

namespace app {
namespace {

// The status of every refusal here, and of a run that ended with a screenshot missing or
// unwritten.
constexpr int badInput = 2;

int refuse(std::ostream& err, const std::string& problem) {
    err << "snowbound play: " << problem << '\n';
    return badInput;
}

} // namespace

// Only absolute paths count, so an empty or relative XDG_DATA_HOME falls through to HOME.
// XDG_DATA_HOME=/data gives /data/snowbound/prefs.db; with it unset, HOME=/home/u gives
// /home/u/.local/share/snowbound/prefs.db. This works out the path and creates nothing.
std::string defaultPrefsFile() {
    const char* data = ::getenv("XDG_DATA_HOME");
    std::filesystem::path folder;
    if (data != nullptr && *data == '/') {
        folder = data;
    } else if (const char* home = ::getenv("HOME"); home != nullptr && *home == '/') {
        folder = std::filesystem::path(home) / ".local" / "share";
    } else {
        return "";
    }
    return (folder / "snowbound" / "prefs.db").string();
}

#if !SNOWBOUND_WINDOW

bool playAvailable() {
    return false;
}

int play(const PlayOptions&, eng::SceneRegistry, Runner::StartupBuilder, std::ostream&,
         std::ostream& err) {
    return refuse(err, "this build has no window (install libsdl2-dev, libegl-dev, libgl-dev "
                       "and libimgui-dev and build again)");
}

#else

namespace {

// The player's store, its folder made where it is missing.
std::string prefsFileFor(const PlayOptions& options) {
    // A file named in the options is taken as it stands, and its folder is not made here.
    if (!options.run.prefsFile.empty()) {
        return options.run.prefsFile;
    }
    const std::string file = defaultPrefsFile();
    // Having no data folder is not an error: the empty path goes back to play(), which warns and
    // carries on.
    if (file.empty()) {
        return file;
    }
    std::error_code error;
    // A folder that already exists leaves the error code clear, so starting a second time does not
    // throw.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    if (error) {
        throw std::runtime_error(
            fmt::format("cannot make the folder of the preferences store \"{}\": {}",
                        printable(file), error.message()));
    }
    return file;
}

// A controls table whose names the window cannot report would never act.
void checkNames(const eng::InputMap& map, const std::string& file,
                const eng::SceneRegistry& scenes) {
    // Shared by the default table and the scene tables. The first bad binding throws, so a file
    // with several mistakes reports them one start at a time.
    const auto check = [&](const eng::SceneControls& table) {
        for (const eng::Binding& binding : table.bindings) {
            const std::optional<std::string> reported =
                eng::window::Window::reportedName(binding.control);
            if (!reported) {
                throw eng::InputMap::Error(fmt::format(
                    "{}: {}: no {} is named \"{}\"", file, binding.where,
                    binding.control.kind == eng::ControlKind::Key ? "key" : "gamepad control",
                    printable(binding.control.name)));
            }
            // PlayControls matches an event to a binding by comparing controls, so a name must be
            // spelt exactly as the window reports it. The message gives the spelling to use.
            if (*reported != binding.control.name) {
                throw eng::InputMap::Error(
                    fmt::format("{}: {}: \"{}\" is reported as \"{}\"; write it so", file,
                                binding.where, printable(binding.control.name), *reported));
            }
        }
    };
    check(map.defaults());
    for (const auto& [scene, table] : map.scenes()) {
        // Tables are looked up by the active scene's name, so one under an unknown name would
        // never apply. The message lists the names that would.
        if (!scenes.indexOf(scene)) {
            throw eng::InputMap::Error(fmt::format("{}: scenes.{}: no scene is named so; the "
                                                   "scenes are: {}",
                                                   file, printable(scene),
                                                   fmt::join(scenes.names(), ", ")));
        }
        check(table);
    }
}

eng::InputMap loadControls(const PlayOptions& options, const eng::SceneRegistry& scenes) {
    const std::filesystem::path folder = options.run.folders.dataDir.empty()
                                             ? content::DataFolder::byDefault()
                                             : std::filesystem::path(options.run.folders.dataDir);
    const std::filesystem::path file = folder / "controls.json";
    eng::InputMap map = eng::InputMap::load(file);
    checkNames(map, file.string(), scenes);
    return map;
}

// Hosts the run's frames in the window: its events before each frame, the
// picture and the present after, at the pace of the real step.
class WindowHost : public Runner::FrameHost {
public:
    WindowHost(const PlayOptions& options, const eng::InputMap& map,
               std::optional<eng::window::EventScript> script, eng::window::Window& window,
               eng::gl::WindowRenderer& renderer)
        : options_(options), map_(map), window_(window), renderer_(renderer),
          script_(std::move(script)), taken_(options.windowShots.size(), false) {}

    bool beforeFrame(eng::Engine& engine) override {
        // The engine is first at hand here, so the controls are made on the first frame. The
        // pacing clock starts now too, which keeps start-up time from counting as a late frame.
        if (!controls_) {
            controls_.emplace(map_, engine);
            next_ = Clock::now();
        }
        // Due script events are pushed before the poll below, so they arrive in this same frame
        // and take the same path as a player's own.
        if (script_) {
            script_->pushDue(engine.time().unscaledTime);
        }
        controls_->apply(window_.poll(), window_.width(), window_.height());
        return !controls_->closeAsked();
    }

    void afterFrame(eng::Engine& engine) override {
        // Reads controls_ without a check, so beforeFrame must have run before the first call.
        const std::vector<std::string> help =
            controls_->helpShown() ? helpLines(controls_->table(), controls_->sceneName())
                                   : std::vector<std::string>{};
        renderer_.draw(engine, screenshotView(engine), window_.drawableWidth(),
                       window_.drawableHeight(), help);
        endedAt_ = engine.time().unscaledTime;
        // The picture is read after the draw and before the present, because OpenGL does not
        // promise what the back buffer holds after a swap.
        takeDue(endedAt_);
        window_.present();
        pace();
    }

    // The pictures not written, one line each.
    std::vector<std::string> problems() const {
        std::vector<std::string> problems = unwritten_;
        for (std::size_t i = 0; i < taken_.size(); ++i) {
            if (!taken_[i]) {
                problems.push_back(fmt::format("--screenshot \"{}\": not taken: the window "
                                               "closed at {:.3f} s",
                                               printable(options_.windowShots[i].argument),
                                               endedAt_));
            }
        }
        return problems;
    }

private:
    using Clock = std::chrono::steady_clock;

    void takeDue(double now) {
        constexpr double timeSlack = 1e-9; // frame times are sums of float steps
        for (std::size_t i = 0; i < taken_.size(); ++i) {
            const Screenshot& shot = options_.windowShots[i];
            if (taken_[i] || shot.at > now + timeSlack) {
                continue;
            }
            // Set before the write is tried, so a failed write is neither repeated on the next
            // frame nor reported a second time by problems() as not taken.
            taken_[i] = true;
            const eng::gl::Picture picture = renderer_.readWindow();
            // The PNG writer may fail without setting errno; clearing it first keeps an older
            // error from being given as the reason.
            errno = 0;
            if (stbi_write_png(shot.file.c_str(), picture.width, picture.height, 4,
                               picture.rgba.data(), picture.width * 4) == 0) {
                unwritten_.push_back(
                    fmt::format("--screenshot \"{}\": cannot write the picture to \"{}\": {}",
                                printable(shot.argument), printable(shot.file),
                                errno != 0 ? std::strerror(errno) : "the PNG was not written"));
            }
        }
    }

    // One real step a frame; a frame that ran late starts the count afresh
    // rather than hurrying the next ones.
    void pace() {
        const auto step = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options_.run.dt));
        // The deadline moves on by whole steps instead of sleeping a full step after the work, so
        // the time a frame takes comes out of its sleep. With a step of 20 ms and 12 ms of work,
        // the sleep is 8 ms.
        next_ += step;
        const Clock::time_point now = Clock::now();
        // If the deadline was 20 ms and the frame ended at 50 ms, the count restarts at 50 and the
        // next deadline is 70. Kept at 20, the next frames would run without sleeping until they
        // caught up.
        if (next_ < now) {
            next_ = now;
            return;
        }
        std::this_thread::sleep_until(next_);
    }

    const PlayOptions& options_;
    const eng::InputMap& map_;
    eng::window::Window& window_;
    eng::gl::WindowRenderer& renderer_;
    std::optional<eng::window::EventScript> script_;
    std::optional<PlayControls> controls_;
    // One flag for each entry of windowShots, at the same index.
    std::vector<bool> taken_;
    std::vector<std::string> unwritten_;
    Clock::time_point next_;
    // Engine time of the last frame drawn, for the message about screenshots the run never
    // reached.
    double endedAt_ = 0.0;
};

} // namespace

bool playAvailable() {
    return true;
}

int play(const PlayOptions& options, eng::SceneRegistry scenes, Runner::StartupBuilder startup,
         std::ostream& out, std::ostream& err) {
    // A copy, because the preferences path worked out below must reach the Runner while the
    // caller's options stay as they are. The host refers to this copy.
    PlayOptions opened = options;
    std::optional<eng::InputMap> map;
    std::optional<eng::window::EventScript> script;
    try {
        map.emplace(loadControls(options, scenes));
        if (!options.eventsScript.empty()) {
            script.emplace(eng::window::EventScript::load(options.eventsScript));
        }
        opened.run.prefsFile = prefsFileFor(options);
    } catch (const eng::InputMap::Error& error) {
        return refuse(err, error.what());
    } catch (const eng::window::EventScript::Error& error) {
        return refuse(err, error.what());
    } catch (const std::runtime_error& error) {
        return refuse(err, error.what());
    }
    if (opened.run.prefsFile.empty()) {
        err << "warning: no user data folder ($XDG_DATA_HOME or $HOME): the preferences live "
               "in memory for this game only\n";
    }
    try {
        eng::window::Window window(
            {"Snowbound", options.width, options.height, options.fullscreen});
        // The renderer gets its GL functions from the window, so the window comes first. Locals
        // are destroyed in reverse, which ends the host and renderer before the window they use.
        eng::gl::WindowRenderer renderer(window.glLookup());
        WindowHost host(opened, *map, std::move(script), window, renderer);
        Runner runner(std::move(scenes), out, err, std::move(startup));
        runner.setCommand("play");
        const int status = runner.run(opened.run, &host);
        const std::vector<std::string> problems = host.problems();
        for (const std::string& problem : problems) {
            refuse(err, problem);
        }
        // A missing picture overrides the run's own status, so a script that asked for screenshots
        // sees the failure even when the game ended well.
        return problems.empty() ? status : badInput;
    } catch (const eng::window::WindowUnavailable& error) {
        return refuse(err, std::string("cannot open a window: ") + error.what());
    } catch (const eng::gl::RendererUnavailable& error) {
        return refuse(err, std::string("cannot draw in the window: ") + error.what());
    }
}

#endif

} // namespace app
