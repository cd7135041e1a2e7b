/*
 * Carries one run from its parsed options to an exit status. Runner::run first does what can
 * refuse bad input, then play builds the engine and playFrames drives it frame by frame. What the
 * closing needs comes back in an Outcome that owns its data, because the engine is destroyed when
 * play returns. The helpers in the unnamed namespace turn failures of other components into
 * BadInput, and run turns that into a message and a status. The events file, the data folder and
 * the level index are process-wide state, set here before the engine starts.
 */
#include "app/Runner.h"

#include "app/FileOptions.h"
#include "app/HeightmapPicture.h"
#include "app/Jitter.h"
#include "app/LogPrinter.h"
#include "app/LostEvents.h"
#include "app/Printable.h"
#include "app/RunSummary.h"
#include "app/ScratchFolder.h"
#include "app/Screenshots.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"

#include "content/DataFile.h"
#include "content/DataFolder.h"
#include "content/SceneLevels.h"
#include "engine/app/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace app {
namespace {

constexpr int finishedRun = 0;
// Also the status of a run that played to its end but had a bad step, lost events or unwritten
// pictures.
constexpr int badInput = 2;

// A value the command line accepted that the run cannot use.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Without a script file there are no steps, and a jitter seed then has nothing to perturb.
std::vector<ScriptStep> loadSteps(const RunOptions& options) {
    if (options.scriptFile.empty()) {
        return {};
    }
    std::vector<ScriptStep> steps = Script::load(options.scriptFile).steps();
    // The steps are moved from only in the jittered branch, so the other one still returns them
    // whole.
    return options.jitter ? jittered(std::move(steps), *options.jitter) : steps;
}

// Refuses, before the run rather than after it, a file the run could not
// write or whose writing would overwrite another file option's.
void checkOutputs(const RunOptions& options) {
    try {
        FileOptions::check(FileOptions::of(options));
    } catch (const FileOptionError& error) {
        throw BadInput(error.what());
    }
}

// A store file for a --heavy run without --prefs, removed when the run ends.
class ScratchStore {
public:
    // When no store is wanted the folder stays unset and file() returns an empty path, which
    // openPrefs takes as a request for an in-memory store.
    explicit ScratchStore(bool wanted) {
        if (wanted) {
            try {
                folder_.emplace("snowbound-heavy");
            } catch (const std::runtime_error& error) {
                throw BadInput(fmt::format("--heavy: {}", error.what()));
            }
        }
    }
    std::string file() const { return folder_ ? folder_->file("prefs.db").string() : ""; }

private:
    // Owns the folder, so this object has to outlive the Preferences opened inside it.
    std::optional<ScratchFolder> folder_;
};

// A named store wins over the scratch one, and with neither the store lives in memory. A store
// that cannot be opened refuses the run.
std::unique_ptr<eng::Preferences> openPrefs(const RunOptions& options, const ScratchStore& scratch,
                                            std::ostream& err) {
    const std::string path = options.prefsFile.empty() ? scratch.file() : options.prefsFile;
    if (path.empty()) {
        return std::make_unique<eng::Preferences>();
    }
    eng::Preferences::Opened opened;
    try {
        opened = eng::Preferences::openFile(path);
    } catch (const std::exception& error) {
        throw BadInput(fmt::format("cannot open the preferences store \"{}\": {}", printable(path),
                                   error.what()));
    }
    // A problem that comes back with an opened store is only a warning: the run goes on with that
    // store.
    if (!opened.problem.empty()) {
        err << "warning: " << opened.problem << '\n';
    }
    // The move is needed because prefs is a member of a local, which a return does not move by
    // itself, and a unique_ptr cannot be copied.
    return std::move(opened.prefs);
}

// A level the start scene has no content for is refused with the levels it
// has; so is a level whose data the scene could not read.
void checkLevel(const RunOptions& options, const std::string& scene) {
    // Without a level option the scene's levels are not looked up at all, so bad scene data then
    // shows up only when the scene is built.
    if (!options.level) {
        return;
    }
    content::SceneLevels levels;
    try {
        levels = content::levelsOf(scene);
    } catch (const content::BadData& error) {
        throw BadInput(fmt::format("scene \"{}\" cannot be built: {}", scene, error.what()));
    }
    if (!levels.has(*options.level)) {
        throw BadInput(fmt::format("--level {}: {} has no level {}; it has {}", *options.level,
                                   scene, *options.level, levels.describe()));
    }
}

// Pairs are applied in order, so a key given twice, first with 1 and then with 5, starts at 5. The
// level index is global and not part of the store; without a level option it keeps the value it
// already has.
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
    // Remembers whether a path was given, so that the destructor resets the events file only if
    // this object set it.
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
    // A copy would reset the shared events file when it died, while the first object was still
    // meant to be collecting.
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

private:
    bool active_;
};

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

// Having no active terrain is not an error at this point; writeHeightmap refuses it later, after
// the summary and the dump are out.
std::optional<Runner::Heightmap> activeHeightmap() {
    const eng::Terrain* terrain = eng::Terrain::activeTerrain();
    if (terrain == nullptr || !terrain->terrainData) {
        return std::nullopt;
    }
    const std::span<const float> heights = terrain->terrainData->allHeights();
    // The heights are copied because the span only refers to the terrain's own memory, which does
    // not outlast the engine.
    return Runner::Heightmap{terrain->terrainData->heightmapResolution(),
                             std::vector<float>(heights.begin(), heights.end())};
}

void writeHeightmap(const std::optional<Runner::Heightmap>& heightmap, const std::string& path) {
    if (path.empty()) {
        return;
    }
    if (!heightmap) {
        throw BadInput(fmt::format("cannot write the heightmap to \"{}\": no terrain is active "
                                   "at the end of the run",
                                   printable(path)));
    }
    try {
        HeightmapPicture::write(path, heightmap->resolution, heightmap->heights);
    } catch (const std::runtime_error& error) {
        throw BadInput(error.what());
    }
}

// Failures are stored in problem and not thrown, since this runs during a quit or before the
// summary is printed. writeTexture raises them once the summary and the dump have been written.
Runner::TexturePicture texturePicture(eng::Scene* scene, const std::string& path,
                                      const std::string& file) {
    Runner::TexturePicture picture{path, file, 0, 0, {}, {}};
    // The scene can be null, for instance after a failed build, and that is reported like a
    // missing object.
    const eng::GameObject* object = scene != nullptr ? scene->findByPath(path) : nullptr;
    // An object already marked for destruction counts as gone, even though the lookup still finds
    // it.
    if (object == nullptr || object->destroyPending()) {
        picture.problem = "there is no object at that path at the end of the run";
        return picture;
    }
    const auto* renderer = object->getComponent<eng::MeshRenderer>();
    if (renderer == nullptr) {
        picture.problem = "the object has no mesh renderer";
        return picture;
    }
    const eng::Material* material = renderer->drawnMaterial();
    if (material == nullptr || !material->mainTexture) {
        picture.problem = "its renderer's material has no main texture";
        return picture;
    }
    const eng::Texture2D& texture = *material->mainTexture;
    picture.width = texture.width();
    picture.height = texture.height();
    picture.rgba = texture.rawData();
    return picture;
}

// Gives one entry for each requested texture, failed ones included, in the order of the options.
std::vector<Runner::TexturePicture> texturePictures(eng::Engine& engine,
                                                    const RunOptions& options) {
    std::vector<Runner::TexturePicture> pictures;
    for (const auto& [path, file] : options.textureFiles) {
        pictures.push_back(texturePicture(engine.activeScene(), path, file));
    }
    return pictures;
}

// The picture's top row is the texture's top row (its last in memory).
void writeTexture(const Runner::TexturePicture& picture) {
    const auto where = [&] {
        return fmt::format("cannot write the texture of \"{}\" to \"{}\"", printable(picture.path),
                           printable(picture.file));
    };
    if (!picture.problem.empty()) {
        throw BadInput(fmt::format("{}: {}", where(), picture.problem));
    }
    // Each pixel takes 4 bytes, so a 64 x 32 texture has 32 rows of 256 bytes. The width is
    // widened before multiplying so that the product is not computed in int.
    const auto rowBytes = static_cast<std::size_t>(picture.width) * 4;
    const auto rows = static_cast<std::size_t>(picture.height);
    if (rowBytes == 0 || rows == 0) {
        throw BadInput(fmt::format("{}: the texture is empty", where()));
    }
    std::vector<std::uint8_t> topDown(picture.rgba.size());
    // Turns the rows over, since the PNG writer expects the top row first: with 3 rows, output
    // rows 0, 1 and 2 come from source rows 2, 1 and 0. This relies on rgba holding rowBytes *
    // rows bytes.
    for (std::size_t row = 0; row < rows; ++row) {
        std::memcpy(topDown.data() + row * rowBytes,
                    picture.rgba.data() + (rows - 1 - row) * rowBytes, rowBytes);
    }
    // Cleared so that an error left by an earlier call is not given as the reason. If it is still
    // 0 after a failure, the general text is used.
    errno = 0;
    if (stbi_write_png(picture.file.c_str(), picture.width, picture.height, 4, topDown.data(),
                       static_cast<int>(rowBytes)) == 0) {
        throw BadInput(fmt::format("{}: {}", where(),
                                   errno != 0 ? std::strerror(errno) : "the PNG was not written"));
    }
}

// The first picture that fails throws, so the ones after it are not written.
void writeTextures(const std::vector<Runner::TexturePicture>& pictures) {
    for (const Runner::TexturePicture& picture : pictures) {
        writeTexture(picture);
    }
}

// A length in seconds plays the whole number of frames nearest to it: 1 s of
// 0.02 s steps is 50 frames, though the 50 float steps add up to a little
// less than 1 s.
std::int64_t framesToPlay(const RunOptions& options) {
    // A length in frames wins over one in seconds.
    if (options.frames) {
        return *options.frames;
    }
    // Rounding matters because dt is a float: 5 s at 1/60 comes to about 299.99998, which
    // truncation would make 299 and rounding makes 300. A length under half a step, such as 0.005
    // s at 1/60, gives 0 frames.
    return std::llround(options.seconds / static_cast<double>(options.dt));
}

} // namespace

// The streams are kept as references, so they must outlive the Runner.
Runner::Runner(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
               StartupBuilder startup)
    : scenes_(std::move(scenes)), startup_(std::move(startup)), out_(out), err_(err) {}

int Runner::run(const RunOptions& options, FrameHost* host) {
    host_ = host;
    try {
        const int start = startScene(options);
        checkGameFolders(options.folders);
        content::DataFolder::use(options.folders.dataDir);
        checkLevel(options, scenes_.nameAt(start));
        std::vector<ScriptStep> steps = loadSteps(options);
        // Comes before the events file and the store are given their paths, so a clash between
        // file options is refused before either is opened.
        checkOutputs(options);
        Screenshots shots(options.pictures, &err_);
        const EventsFile events(options.eventsFile);
        // Declared before prefs and therefore destroyed after it, so the store is gone before its
        // folder is removed.
        const ScratchStore scratch(options.heavy && options.prefsFile.empty());
        const std::unique_ptr<eng::Preferences> prefs = openPrefs(options, scratch, err_);
        setStartValues(options, *prefs);
        const Outcome outcome = play(options, start, std::move(steps), *prefs, shots);
        // A store that cannot take the last save (held by another process, a
        // full disk) is reported at once; the summary and the dump still
        // follow, and the file keeps its previous save.
        const std::optional<std::string> unsaved = prefs->close();
        if (unsaved) {
            // Only the message is wanted here; the status is settled at the end, after the
            // remaining output has been written.
            refuse(*unsaved);
        }
        RunSummary::print(outcome.state, out_);
        writeDump(outcome.state, options.dumpFile);
        // Returns before the heightmap and the textures, which would only add complaints about a
        // scene that never loaded. Lost events are reported here because closingStatus is skipped.
        if (outcome.failedBuild) {
            reportLostEvents(options);
            return refuse(*outcome.failedBuild);
        }
        writeHeightmap(outcome.heightmap, options.heightmapFile);
        writeTextures(outcome.textures);
        // Called before unsaved is looked at, so its reports are printed even when the status is
        // already decided.
        const int status = closingStatus(outcome, options);
        return unsaved ? badInput : status;
    } catch (const Script::Error& error) {
        return refuse(error.what());
    } catch (const BadInput& error) {
        return refuse(error.what());
    } catch (const GameFolderError& error) {
        return refuse(error.what());
    } catch (const ScreenshotError& error) {
        return refuse(error.what());
    }
}

int Runner::refuse(std::string_view problem) const {
    err_ << "snowbound " << command_ << ": " << problem << '\n';
    return badInput;
}

// A run that went to its end can still have failed its script or its events file.
int Runner::closingStatus(const Outcome& outcome, const RunOptions& options) const {
    // Each report gets its own variable so that the || below cannot short-circuit past a later one
    // and swallow its message.
    const bool badStep = reportBadStep(outcome, options);
    const bool lostEvents = reportLostEvents(options);
    const bool lostPictures = reportPictureProblems(outcome);
    return badStep || lostEvents || lostPictures ? badInput : finishedRun;
}

bool Runner::reportPictureProblems(const Outcome& outcome) const {
    for (const std::string& problem : outcome.pictureProblems) {
        refuse(problem);
    }
    return !outcome.pictureProblems.empty();
}

bool Runner::reportBadStep(const Outcome& outcome, const RunOptions& options) const {
    if (!outcome.badStep) {
        return false;
    }
    refuse(fmt::format("script \"{}\": {}", printable(options.scriptFile), *outcome.badStep));
    return true;
}

bool Runner::reportLostEvents(const RunOptions& options) const {
    const std::optional<std::string> lost = lostEventsMessage(options.eventsFile);
    if (lost) {
        refuse(*lost);
    }
    return lost.has_value();
}

int Runner::startScene(const RunOptions& options) const {
    if (options.fromStart) {
        if (scenes_.size() == 0) {
            throw BadInput("there are no scenes to start from");
        }
        return 0;
    }
    // This tests whether an index was found, not whether it is nonzero, so the scene at index 0 is
    // accepted.
    if (const auto index = scenes_.indexOf(options.scene)) {
        return *index;
    }
    throw BadInput(fmt::format("unknown scene \"{}\"; the scenes are: {}", printable(options.scene),
                               fmt::join(scenes_.names(), ", ")));
}

Runner::Outcome Runner::play(const RunOptions& options, int startScene,
                             std::vector<ScriptStep> steps, eng::Preferences& prefs,
                             Screenshots& shots) {
    eng::EngineSettings settings;
    settings.realStep = options.dt;
    // Makes the engine stop on a failed build, which is read back through failedBuild() once the
    // frames are over.
    settings.stopOnFailedBuild = true;
    if (options.seed) {
        settings.seed = *options.seed;
    }
    // Declared before the engine, so the lines of its teardown still print.
    const LogPrinter printer(eng::Debug::sink(), out_);
    eng::Engine engine(scenes_, settings, &prefs);
    applyGameFolders(options.folders, engine.application());
    if (startup_) {
        engine.onStartup(startup_);
    }
    // Filled by the observer while the quitting scene still stands. Afterwards a set quitState is
    // the one sign that a quit took place, and it decides for the heightmap and the textures too.
    std::optional<nlohmann::ordered_json> quitState;
    std::optional<Heightmap> quitHeightmap;
    std::vector<TexturePicture> quitTextures;
    engine.setQuitObserver([&] {
        quitState = StateDump::capture(engine);
        if (!options.heightmapFile.empty()) {
            quitHeightmap = activeHeightmap();
        }
        quitTextures = texturePictures(engine, options);
    });
    ScriptPlayer player(std::move(steps), engine, err_, options.strict);

    // The scene is loaded by the first frame, so a build failure comes to light inside playFrames.
    engine.loadScene(startScene);
    Outcome outcome;
    outcome.badStep = playFrames(engine, player, prefs, options, shots);
    outcome.pictureProblems = shots.finish(engine.time().unscaledTime);
    if (const std::optional<eng::FailedBuild>& failed = engine.failedBuild()) {
        outcome.failedBuild =
            fmt::format("scene \"{}\" failed to build: {}; the run stopped as "
                        "it loaded, at {:.3f} s",
                        failed->scene, failed->problem, engine.time().unscaledTime);
    }
    outcome.state = quitState ? *quitState : StateDump::capture(engine);
    if (!options.heightmapFile.empty()) {
        // After a quit the captured value is used even if it is empty, since the live scene no
        // longer matches the captured state.
        outcome.heightmap = quitState ? quitHeightmap : activeHeightmap();
    }
    outcome.textures = quitState ? std::move(quitTextures) : texturePictures(engine, options);
    return outcome;
}

// Runs the frames with the script's steps; a bad step stops them at once.
std::optional<std::string> Runner::playFrames(eng::Engine& engine, ScriptPlayer& player,
                                              eng::Preferences& prefs, const RunOptions& options,
                                              Screenshots& shots) {
    try {
        while (engine.running() && !finished(engine, options)) {
            // Before the first frame the start scene is not loaded yet, so steps would find
            // nothing to act on.
            if (engine.frameCount() > 0) {
                player.applyDue(engine.time().unscaledTime);
            }
            // The host is asked after the due steps were applied; if it declines, those steps have
            // no frame to take effect in.
            if (host_ != nullptr && !host_->beforeFrame(engine)) {
                break;
            }
            engine.frame();
            shots.takeDue(engine);
            if (host_ != nullptr) {
                host_->afterFrame(engine);
            }
            // With heavyFrames at 100, a run of 250 frames reloads the store after frames 100 and
            // 200.
            if (options.heavy && engine.frameCount() % RunOptions::heavyFrames == 0) {
                prefs.reload();
            }
        }
        // Reached however the loop ends, but not after a bad step, whose exception jumps straight
        // to the handler.
        player.reportUnapplied(engine.time().unscaledTime);
        player.reportUnreadAxes(engine.time().unscaledTime);
    } catch (const ScriptPlayer::BadStep& error) {
        // Returned as text and not rethrown, so that play still captures the state and the summary
        // and the dump still follow.
        return error.what();
    }
    return std::nullopt;
}

bool Runner::finished(eng::Engine& engine, const RunOptions& options) {
    // Checked before each frame, so a length of 0 frames ends the run without playing one.
    return static_cast<std::int64_t>(engine.frameCount()) >= framesToPlay(options);
}

} // namespace app
