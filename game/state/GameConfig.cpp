#include "game/state/GameConfig.h"

#include "game/state/BoundedFile.h"
#include "game/state/StrictJson.h"

#include <filesystem>
#include <system_error>

namespace {

GameConfig::Read refused(std::string problem) {
    return GameConfig::Read{{}, std::move(problem)};
}

// The parser's message quotes the text it last read, which may be a secret:
// only the place is kept ("parse error at line 1, column 9: ...").
std::string placeOf(const nlohmann::json::exception& error) {
    const std::string_view what = error.what();
    const std::string_view lead = "parse error at ";
    const auto start = what.find(lead);
    if (start == std::string_view::npos) {
        return "";
    }
    const auto place = what.substr(start + lead.size());
    return " (" + std::string(place.substr(0, place.find(':'))) + ")";
}

// The file is read more than once (checked before the run, read by the game),
// so it must be a file that gives the same bytes each time.
bool isDeviceOrPipe(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
           !std::filesystem::is_regular_file(status);
}

} // namespace

GameConfig::Read GameConfig::read(const std::string& path) {
    if (isDeviceOrPipe(path)) {
        return refused("cannot read this file: it is a device or a pipe, which the game cannot "
                       "read again");
    }
    BoundedFile file = BoundedFile::read(path, maxBytes);
    if (file.failed()) {
        return refused("cannot read this file: " + file.problem);
    }
    return parse(file.text);
}

GameConfig::Read GameConfig::parse(std::string_view text) {
    Read config;
    try {
        config.settings = StrictJson::parse<nlohmann::json>(text, maxDepth);
    } catch (const StrictJson::Error& error) {
        return refused(error.what());
    } catch (const nlohmann::json::exception& error) {
        return refused("it is not valid JSON" + placeOf(error));
    }
    if (!config.settings.is_object()) {
        return refused("it holds no JSON object");
    }
    return config;
}
