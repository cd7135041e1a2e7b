#pragma once
// Where a run finds the game's outside files: the data folder (the numbers
// designers tune), the streaming-assets folder (the consent pictures and the
// privacy text, in the game's own subfolder) and the game's configuration
// file.
#include <exception>
#include <string>
#include <utility>

namespace eng {
struct ApplicationState;
}

namespace app {

struct GameFolders {
    std::string dataDir;      // empty: `data` beside the executable, else content/data
    std::string streamingDir; // empty: the build's copy of content/streaming
    std::string configFile;   // empty: no configuration file
};

class GameFolderError : public std::exception {
public:
    explicit GameFolderError(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// Throws GameFolderError naming the option and the path when a folder asked
// for is no folder, the data folder in use lacks a data file, or the
// configuration file cannot be read or is no configuration (GameConfig): too
// large, no JSON object, a key given twice.
void checkGameFolders(const GameFolders& folders);
// Sets them, as absolute paths, for the run.
void applyGameFolders(const GameFolders& folders, eng::ApplicationState& application);

} // namespace app
