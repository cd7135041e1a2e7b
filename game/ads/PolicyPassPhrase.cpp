/*
 * Looks for the pass phrase in the environment first and in the configuration file second, and the
 * first text that is not empty wins. Both helpers answer nullopt for "none here", which lets
 * read() fall through to the next source and at last to a warning.
 */
#include "game/ads/PolicyPassPhrase.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "game/state/GameConfig.h"

#include <cstdlib>

namespace {

std::optional<std::string> fromEnvironment() {
    const char* value = std::getenv(std::string(PolicyPassPhrase::EnvironmentVariable).c_str());
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // Copied, because getenv() returns a pointer into the environment, which a later change to it
    // may invalidate.
    return std::string(value);
}

// Only the file is named, never what it holds: it carries the secret.
std::optional<std::string> fromConfigFile(const eng::Component& reader, const std::string& path) {
    // Logs and yields nullopt, so a caller can report and leave in one return statement.
    auto fault = [&](const std::string& what) {
        eng::Debug::logError(reader.location() + ": the configuration file " + path + ": " + what);
        return std::nullopt;
    };
    const GameConfig::Read config = GameConfig::read(path);
    if (config.failed()) {
        return fault(config.problem);
    }
    const auto entry = config.settings.find(std::string(PolicyPassPhrase::ConfigKey));
    if (entry == config.settings.end()) {
        return std::nullopt;
    }
    // A number or a list under the key is an error, whereas a missing key or an empty text passes
    // silently to the warning in read().
    if (!entry->is_string()) {
        return fault("\"" + std::string(PolicyPassPhrase::ConfigKey) + "\" is not a text");
    }
    std::string value = entry->get<std::string>();
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> PolicyPassPhrase::read(const eng::Component& reader) {
    if (auto value = fromEnvironment()) {
        return value;
    }
    const std::string& path = eng::Application::configPath();
    if (!path.empty()) {
        // A refused file has logged its error by now; the warning below still follows it.
        if (auto value = fromConfigFile(reader, path)) {
            return value;
        }
    }
    // Not a fault of the game: an installation without the setting shows the
    // policy as unavailable, and says which setting would show it.
    eng::Debug::logWarning(reader.location() +
                           ": the privacy policy's pass phrase is not set: set the environment "
                           "variable " +
                           std::string(EnvironmentVariable) + " or \"" + std::string(ConfigKey) +
                           "\" in the configuration file (" +
                           (path.empty() ? std::string("none is configured") : path) + ")");
    return std::nullopt;
}
