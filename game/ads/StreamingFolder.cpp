/*
 * Turns the stored game id into a folder path and then into file addresses. gameFolder reads the
 * id and lets it through only when folderNameProblem returns an empty string; otherwise it logs
 * the value through quoted. Callers pass the folder they receive on to requestAddress.
 */
#include "game/ads/StreamingFolder.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AdsKeys.h"

#include <array>

namespace StreamingFolder {

std::string folderNameProblem(std::string_view name) {
    if (name.empty()) {
        return "is empty";
    }
    // A NUL would end the path early for a system call that takes a C string, so a different
    // folder would be opened.
    if (name.find('\0') != std::string_view::npos) {
        return "holds a NUL character";
    }
    if (name.find_first_of("/\\") != std::string_view::npos) {
        return "holds a path separator";
    }
    if (name == "." || name == "..") {
        return "names a relative folder, not a folder of its own";
    }
    return {};
}

std::string quoted(std::string_view text) {
    static constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and break the range test and
        // the shift; unsigned, it is written as \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> gameFolder(const eng::Component& reader) {
    const std::string name = eng::PlayerPrefs::getString(AdsKeys::GameId);
    if (const std::string problem = folderNameProblem(name); !problem.empty()) {
        eng::Debug::logError(reader.location() + ": the stored \"" + std::string(AdsKeys::GameId) +
                             "\" " + problem + " (" + quoted(name) +
                             "); nothing is read from the game's folder");
        return std::nullopt;
    }
    return eng::Application::streamingAssetsPath() + "/" + name;
}

std::string requestAddress(const std::string& folder, std::string_view file) {
    const std::string path = folder + "/" + std::string(file);
    return eng::Application::isMobilePlatform() ? path : "file:///" + path;
}

} // namespace StreamingFolder
