#pragma once
// This game's folder of the streaming-assets area, S + "/" + G, where S is
// the application's streaming-assets location and G the stored "GameId",
// and the addresses of the files in it.
//
// G comes from the preferences store, so it is checked before it becomes
// part of a path: it must be one folder name (not empty, no '/' or '\',
// not "." or "..", no NUL). Otherwise nothing is read from the folder and
// an error names the key and what is wrong with the value.
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace StreamingFolder {

// What keeps `name` from being a single folder name; empty when nothing.
std::string folderNameProblem(std::string_view name);
// `text` in double quotes, with quotes, backslashes and every byte outside
// printable ASCII escaped, so a log line shows exactly what was stored.
std::string quoted(std::string_view text);

// S + "/" + G; nullopt, with an error naming `reader`, when G is no folder name.
std::optional<std::string> gameFolder(const eng::Component& reader);

// The address a file of the folder is requested by: the folder path itself on
// a mobile platform (S is a loadable address there), "file:///" + it elsewhere.
std::string requestAddress(const std::string& folder, std::string_view file);

} // namespace StreamingFolder
