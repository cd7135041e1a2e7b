#pragma once
// The pass phrase of the privacy policy's cipher, a setting of the game and
// never part of its code: the environment variable
// SNOWBOUND_POLICY_PASSPHRASE, or else the text "policyPassphrase" of the
// game's configuration file (GameConfig, at Application::configPath()).
// The value itself is never written to the log.
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>

class PolicyPassPhrase {
public:
    static constexpr std::string_view EnvironmentVariable = "SNOWBOUND_POLICY_PASSPHRASE";
    static constexpr std::string_view ConfigKey = "policyPassphrase";

    // The pass phrase; nullopt when neither setting holds one. An empty value
    // counts as none. A configuration file that GameConfig refuses (it cannot
    // be read, is too large, is no JSON object or gives a key twice) or that
    // holds the key as anything but a text is an error naming the file; a
    // missing pass phrase is a warning naming both settings. Both name
    // `reader`.
    static std::optional<std::string> read(const eng::Component& reader);
};
