// Fuzzes the readers of the data files designers tune (content/data/*.json).
// The input is a file's name on the first line, then the bytes that file
// holds: they replace that file in a copy of the shipped data folder, and
// every scene that reads it is built through the engine and run for a few
// frames, as a run with `--data` would. Whatever the bytes hold, a reader
// must take them or refuse them with content::BadData (an error naming the
// file), never crash or throw anything else.
#include "content/BuildOrder.h"
#include "content/DataFile.h"
#include "content/DataFolder.h"
#include "content/StartupObjects.h"
#include "engine/app/Engine.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#ifndef SNOWBOUND_DATA_DIR
#error "SNOWBOUND_DATA_DIR must name the source tree's content/data folder"
#endif

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "data_files_fuzz: %s\n", what.c_str());
    std::abort();
}

// The scenes that read each data file (the startup objects read store.json
// and ads.json on every engine's first frame, whatever scene it loads). The
// three gameplay scenes ask ads.json for the same placements (the level
// flow's), so the air battle, the quickest to build, stands for them.
const std::map<std::string_view, std::vector<std::string_view>>& readersOf() {
    static const std::map<std::string_view, std::vector<std::string_view>> scenes{
        {"ads.json",
         {SceneNames::Start, SceneNames::MainMenu, SceneNames::ModeList, SceneNames::LevelList,
          SceneNames::AirCombat}},
        {"aircombat.json", {SceneNames::AirCombat}},
        {"hunting.json", {SceneNames::GroupGameplay}},
        {"machines.json", {SceneNames::LevelList, SceneNames::SnowGameplay}},
        {"menus.json", {SceneNames::MainMenu, SceneNames::ModeList, SceneNames::LevelList}},
        {"roads.json", {SceneNames::SnowGameplay}},
        {"snow_gameplay.json", {SceneNames::SnowGameplay}},
        {"store.json", {SceneNames::Start}},
    };
    return scenes;
}

// A copy of the shipped data folder, made once and removed at exit.
class DataCopy {
public:
    DataCopy() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "data_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            fail("cannot make a folder for the data files");
        }
        folder_ = pattern;
        for (std::string_view name : content::DataFolder::files()) {
            const std::filesystem::path shipped = std::filesystem::path(SNOWBOUND_DATA_DIR) / name;
            std::filesystem::copy_file(shipped, folder_ / name);
        }
    }
    ~DataCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    void write(std::string_view name, std::string_view bytes) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void restore(std::string_view name) const {
        std::filesystem::copy_file(std::filesystem::path(SNOWBOUND_DATA_DIR) / name, folder_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path folder_;
};

const DataCopy& dataCopy() {
    static const DataCopy copy;
    return copy;
}

// Whether a builder of the present engine refused its data.
bool refused = false;

// A builder that lets BadData through to the engine (which reports the
// scene as failed) and stops at any other exception: a fault of the data
// must name the file and the field.
template <class Builder> auto guarded(std::string scene, Builder build) {
    return [scene, build](eng::Scene& into) {
        try {
            build(into);
        } catch (const content::BadData&) {
            refused = true;
            throw;
        } catch (const std::exception& error) {
            fail("building " + scene + " threw something other than BadData: " + error.what());
        } catch (...) {
            fail("building " + scene + " threw something that is no exception");
        }
    };
}

eng::SceneRegistry guardedBuildOrder() {
    const eng::SceneRegistry shipped = content::buildOrder();
    eng::SceneRegistry scenes;
    for (int i = 0; i < shipped.size(); ++i) {
        scenes.add(shipped.nameAt(i), guarded(shipped.nameAt(i), shipped.builderAt(i)));
    }
    return scenes;
}

// One engine from process-start state per scene: its first frame builds the
// startup objects and the scene, and runs them; the next frames, which only
// data that was taken can reach, run them on.
void buildAndRun(std::string_view scene) {
    eng::resetStatics();
    eng::Debug::sink().clear();
    content::DataFolder::use(dataCopy().folder());
    GlobalScripts::CurrLevelIndex = scene == SceneNames::GroupGameplay ? 20 : 8;
    refused = false;
    eng::Engine engine(guardedBuildOrder());
    engine.onStartup(guarded("the startup objects", content::buildStartupObjects));
    engine.loadScene(scene);
    engine.frame();
    if (!refused) {
        engine.runFrames(2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t endOfName = input.find('\n');
    if (endOfName == std::string_view::npos) {
        return -1;
    }
    const auto readers = readersOf().find(input.substr(0, endOfName));
    if (readers == readersOf().end()) {
        return -1; // names no data file: not worth keeping
    }
    const std::string_view name = readers->first;
    dataCopy().write(name, input.substr(endOfName + 1));
    for (std::string_view scene : readers->second) {
        buildAndRun(scene);
    }
    dataCopy().restore(name);
    return 0;
}
