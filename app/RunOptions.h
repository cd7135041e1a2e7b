#pragma once
// What `snowbound run` was asked to do, checked for form by CommandLine; the
// runner checks what only the game knows (the scene names, the files).
#include "app/GameFolders.h"
#include "app/PictureOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RunOptions {
    std::string scene; // empty when starting from build position 0
    bool fromStart = false;
    std::optional<int> level;                       // GlobalScripts::CurrLevelIndex
    std::vector<std::pair<std::string, int>> prefs; // saved integers set before the start
    std::string prefsFile;                          // empty: a fresh in-memory store
    std::string scriptFile;
    std::string eventsFile;
    std::string dumpFile;
    std::string heightmapFile; // the active terrain's heights at the end, as a PNG
    // Object path and PNG file: that object's renderer's main texture at the end.
    std::vector<std::pair<std::string, std::string>> textureFiles;
    double seconds = 5.0;               // run length in real seconds...
    std::optional<std::int64_t> frames; // ...or in frames, when given
    float dt = 1.0f / 60.0f;            // real step per frame
    std::optional<std::uint64_t> seed;
    // The script played by another hand, perturbed from this seed (app/Jitter.h).
    std::optional<std::uint64_t> jitter;
    bool strict = false; // a refused press ends the run as a bad script
    // Saves the store and reads it back every `heavyFrames` frames (a
    // scratch file when no --prefs is given): what the game keeps must
    // survive the file unchanged, so the run ends as it would without.
    bool heavy = false;
    static constexpr std::uint64_t heavyFrames = 100;
    GameFolders folders;
    PictureOptions pictures;
};

} // namespace app
