#include "app/GameFolders.h"

#include "app/Printable.h"
#include "content/DataFolder.h"
#include "engine/app/Application.h"
#include "game/state/GameConfig.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#ifndef SNOWBOUND_STREAMING_DIR
#error "SNOWBOUND_STREAMING_DIR must name the build's streaming-assets folder"
#endif

namespace app {
namespace {

std::string absolute(const std::string& path) {
    // The error-code form does not throw for a failed lookup; the path is then used as given.
    // Normalizing works on the text alone: from /work, "a/../b" becomes "/work/b" without looking
    // at the disk.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

void checkFolder(const std::string& folder) {
    std::error_code error;
    // With an error code passed in, a path that cannot be examined also counts as no folder.
    if (!std::filesystem::is_directory(folder, error)) {
        throw GameFolderError(fmt::format("--streaming \"{}\": no such folder", printable(folder)));
    }
}

// The folder asked for, or the default one, must hold every data file.
void checkData(const std::string& folder) {
    const std::filesystem::path used =
        folder.empty() ? content::DataFolder::byDefault() : std::filesystem::path(folder);
    const std::string problem = content::DataFolder::problem(used);
    if (problem.empty()) {
        return;
    }
    if (folder.empty()) {
        throw GameFolderError(fmt::format("the data folder \"{}\": {}; name one with --data DIR",
                                          printable(used.string()), printable(problem)));
    }
    throw GameFolderError(fmt::format("--data \"{}\": {}", printable(folder), printable(problem)));
}

// Read as the game will read it, so a file it would refuse stops the run
// before the first frame.
void checkConfig(const std::string& file) {
    const GameConfig::Read config = GameConfig::read(file);
    if (config.failed()) {
        throw GameFolderError(
            fmt::format("--config \"{}\": {}", printable(file), printable(config.problem)));
    }
}

} // namespace

void checkGameFolders(const GameFolders& folders) {
    checkData(folders.dataDir);
    if (!folders.streamingDir.empty()) {
        checkFolder(folders.streamingDir);
    }
    if (!folders.configFile.empty()) {
        checkConfig(folders.configFile);
    }
}

// The build's own copy is used as it is: a screen that misses a file there
// reports the file.
void applyGameFolders(const GameFolders& folders, eng::ApplicationState& application) {
    const std::string streaming =
        folders.streamingDir.empty() ? std::string(SNOWBOUND_STREAMING_DIR) : folders.streamingDir;
    application.streamingAssetsPath = absolute(streaming);
    application.configPath = folders.configFile.empty() ? "" : absolute(folders.configFile);
    content::DataFolder::use(folders.dataDir);
}

} // namespace app
