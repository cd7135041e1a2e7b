#pragma once
// The game's configuration file (`--config`): a regular file (it is read
// more than once) holding one JSON object of settings, each key once, at
// most 1 MiB (a real one holds a few short texts). It is read strictly, so a setting given twice is
// refused rather than one of its values dropped unseen. Problems never quote the file's content
// beyond a key's name: the file carries secrets.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

class GameConfig {
public:
    static constexpr std::size_t maxBytes = 1024 * 1024;
    // Settings are flat; nesting is allowed a few levels for later ones.
    static constexpr std::size_t maxDepth = 16;

    struct Read {
        nlohmann::json settings; // an object when read
        // Empty when read; else what is wrong, to follow the file's name:
        // "cannot read this file: it is a folder", "it is not valid JSON
        // (line 1, column 9)", "key \"a\" appears twice in one object", ...
        std::string problem;
        bool failed() const { return !problem.empty(); }
    };

    static Read read(const std::string& path);
    static Read parse(std::string_view text);
};
