/*
 * Composes the scene listing as one text and writes it out when it is complete. The registry is
 * walked by position, and each scene's name is followed by the lines that the options ask for: the
 * levels come from the content data, the inputs from building the scene in an engine. Trouble with
 * a scene is thrown as a ListingError, which the entry function turns, like a folder error, into a
 * message and exit code 2.
 */
#include "app/SceneList.h"

#include "app/SceneInputs.h"

#include "content/DataFile.h"
#include "content/DataFolder.h"
#include "content/SceneLevels.h"
#include "engine/app/Engine.h"
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {
namespace {

constexpr std::string_view indent = "    ";

// Marks the failures that listScenes reports as a message. Exceptions of other types, apart from
// GameFolderError, pass through to its caller.
class ListingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view plural(SceneInputs::Kind kind) {
    switch (kind) {
    case SceneInputs::Kind::Axis:
        return "axes";
    case SceneInputs::Kind::Button:
        return "buttons";
    case SceneInputs::Kind::Key:
        return "keys";
    }
    return "inputs";
}

// One line a kind and source: `axes (device): "Drive Brake", "Drive Steer"`.
std::vector<std::string> inputLines(const SceneInputs& inputs) {
    std::vector<std::string> lines;
    const std::vector<SceneInputs::Name>& names = inputs.names();
    // Relies on the names being sorted by kind and then source, so that each group is one unbroken
    // run. With two device axes followed by one device key, first goes 0, 2, 3 and two lines come
    // out. The inner loop takes at least the name at first, so the outer one moves on each time.
    for (std::size_t first = 0; first < names.size();) {
        std::vector<std::string> group;
        std::size_t next = first;
        while (next < names.size() && names[next].kind == names[first].kind &&
               names[next].source == names[first].source) {
            group.push_back(names[next++].name);
        }
        lines.push_back(fmt::format("{} ({}): {}", plural(names[first].kind),
                                    SceneInputs::describe(names[first].source),
                                    SceneInputs::quoted(group)));
        first = next;
    }
    // A scene that reads nothing still gets a line, which tells it apart from a listing made
    // without inputs.
    if (lines.empty()) {
        lines.emplace_back("no axes, buttons or keys");
    }
    return lines;
}

std::string levelLine(const std::string& scene) {
    try {
        return content::levelsOf(scene).describe();
    } catch (const content::BadData& error) {
        throw ListingError(fmt::format("scene \"{}\" cannot be built: {}", scene, error.what()));
    }
}

// Builds each scene in turn (one frame each, in a store of its own) and reads
// what its behaviours take.
class SceneBuilder {
public:
    explicit SceneBuilder(const eng::SceneRegistry& scenes)
        : engine_(scenes, settings(), &prefs_) {}

    SceneInputs inputsOf(int buildIndex) {
        engine_.loadScene(buildIndex);
        // The build's outcome is looked at after a frame has run, and before the active scene is
        // dereferenced below.
        engine_.frame();
        if (const std::optional<eng::FailedBuild>& failed = engine_.failedBuild()) {
            throw ListingError(
                fmt::format("scene \"{}\" failed to build: {}", failed->scene, failed->problem));
        }
        return SceneInputs::of(*engine_.activeScene());
    }

private:
    static eng::EngineSettings settings() {
        eng::EngineSettings s;
        s.stopOnFailedBuild = true;
        return s;
    }
    // Declared before the engine, which is given its address: members are built in this order and
    // destroyed in reverse, so the store outlives the engine.
    eng::Preferences prefs_;
    eng::Engine engine_;
};

// The whole listing, so a scene that cannot be built leaves none half printed.
std::string listing(const eng::SceneRegistry& scenes, const SceneListOptions& options) {
    std::ostringstream out;
    // The engine is made when inputs are asked for and not otherwise, and the same one then serves
    // every scene in the list.
    std::optional<SceneBuilder> builder;
    if (options.inputs) {
        builder.emplace(scenes);
    }
    for (int position = 0; position < scenes.size(); ++position) {
        const std::string& name = scenes.nameAt(position);
        std::vector<std::string> lines;
        if (options.levels) {
            lines.push_back(levelLine(name));
        }
        if (builder) {
            for (std::string& line : inputLines(builder->inputsOf(position))) {
                lines.push_back(std::move(line));
            }
        }
        out << position << ' ' << name << '\n';
        for (const std::string& line : lines) {
            out << indent << line << '\n';
        }
    }
    return out.str();
}

} // namespace

int listScenes(const eng::SceneRegistry& scenes, const SceneListOptions& options, std::ostream& out,
               std::ostream& err) {
    try {
        // A plain listing needs nothing but the registry, so it works without a data folder.
        // Otherwise the folder is set before the listing starts, because levelsOf is passed a
        // scene name and no folder.
        if (options.levels || options.inputs) {
            checkGameFolders(options.folders);
            content::DataFolder::use(options.folders.dataDir);
        }
        out << listing(scenes, options) << std::flush;
    } catch (const GameFolderError& error) {
        err << "snowbound scenes: " << error.what() << '\n';
        return 2;
    } catch (const ListingError& error) {
        err << "snowbound scenes: " << error.what() << '\n';
        return 2;
    }
    return 0;
}

} // namespace app
