/*
 * Checks the outside paths a run was given and hands them to the engine's application state in
 * absolute form. The two steps are separate so that a caller can refuse bad paths before it builds
 * an engine, and apply them once it has one.
 */
#include "app/GameFolders.h"

#include "app/Printable.h"
#include "engine/app/Application.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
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

void checkConfig(const std::string& file) {
    std::error_code error;
    // Opening the file for a moment tests the right to read it, which its type alone does not
    // show.
    if (!std::filesystem::is_regular_file(file, error) || !std::ifstream(file)) {
        throw GameFolderError(
            fmt::format("--config \"{}\": cannot read this file", printable(file)));
    }
}

} // namespace

void checkGameFolders(const GameFolders& folders) {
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
}

} // namespace app
