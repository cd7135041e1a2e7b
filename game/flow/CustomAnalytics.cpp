/*
 * Builds an event name, sends it through the analytics SDK and then echoes it to the debug log.
 * The report bodies run as lambdas inside reportGuarded, which turns an exception into a log line,
 * so the helpers they call are free to throw. primed replaces spaces and rejects a missing text,
 * while concat joins the pieces and accepts one. The cached consent answer is separate from this
 * path.
 */
#include "game/flow/CustomAnalytics.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "kits/analytics_sdk/Analytics.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const bool registered = eng::Statics::registerReset([] { CustomAnalytics::resetToDefaults(); });

constexpr std::string_view consentKey = "ConsentValue";
constexpr std::string_view logPrefix = "Analytics: ";
constexpr std::string_view errorPrefix = "Analytics: Error in Analytics: ";
constexpr std::string_view levelLinePrefix = "level  ";

// Replacing the spaces of a missing text fails; the report then sends nothing.
std::string primed(std::string_view name, std::string_view text) {
    // Tests the pointer, not the length: an empty text with a valid pointer passes and gives an
    // empty string. The exception ends in reportGuarded, so primed should be called only from
    // inside a report.
    if (text.data() == nullptr) {
        throw std::invalid_argument("no text given for " + std::string(name));
    }
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string concat(std::initializer_list<std::string_view> parts) {
    // The lengths are added up first so that the result is reserved once and the appends need no
    // further allocation.
    std::size_t size = 0;
    for (std::string_view p : parts) {
        size += p.size();
    }
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts) {
        out.append(p.data() != nullptr ? p : std::string_view{""}); // a missing text reads as empty
    }
    return out;
}

void send(const std::string& eventName) {
    kits::analytics_sdk::Analytics::logEvent(eventName);
}

// Runs one report; whatever fails inside is logged, never thrown to the caller.
template <class Report> void reportGuarded(Report&& report) noexcept {
    // Two layers are needed because the handlers themselves build strings and write to the log. If
    // one of them throws, the outer catch stops it; without that, the exception would meet
    // noexcept and end the program.
    try {
        try {
            std::forward<Report>(report)();
        } catch (const std::exception& e) {
            eng::Debug::log(concat({errorPrefix, e.what()}));
        } catch (...) {
            eng::Debug::log(concat({errorPrefix, "unknown failure"}));
        }
    } catch (...) {
        // The log itself failed while reporting a failure: nothing is left to tell.
    }
}

} // namespace

// Each report sends its event before writing any line: a failed send leaves only the guard line.

void CustomAnalytics::logLevelStarted(std::string_view level, std::string_view levelNo) {
    reportGuarded([&] {
        // Spaces stay as they are in this overload: level "snow 1" with number "3" is sent as
        // "level_started_snow 1_3".
        send(concat({"level_started_", level, "_", levelNo}));
        eng::Debug::log(concat({levelLinePrefix, level}));
        eng::Debug::log(concat({logPrefix, "level_started", level, "_", levelNo}));
        eng::Debug::log(concat({logPrefix, "logLevelStarted:", level, ":", levelNo}));
    });
}

void CustomAnalytics::logLevelStarted(std::string_view /*world*/, std::string_view level,
                                      std::string_view levelNo) {
    reportGuarded([&] {
        // Built before the send and kept, so the event and the log line carry the same text; "snow
        // 1" becomes "snow_1".
        const std::string levelPrimed = primed("level", level);
        send(concat({"level_started_", levelPrimed, "_", levelNo}));
        eng::Debug::log(concat({logPrefix, "level_started", levelPrimed, "_", levelNo}));
    });
}

void CustomAnalytics::logLevelFailed(std::string_view level, std::string_view levelNo) {
    reportGuarded([&] {
        // Only the level has its spaces replaced, levelNo is used as given: "snow 1" and "3" make
        // "level_failed_snow_1_3".
        const std::string name = concat({"level_failed_", primed("level", level), "_", levelNo});
        send(name);
        eng::Debug::log(concat({logPrefix, name}));
    });
}

void CustomAnalytics::logLevelFailed(std::string_view world, std::string_view level,
                                     std::string_view levelNo) {
    reportGuarded([&] {
        const std::string name = concat({"level_failed_", primed("level", level), "_", levelNo});
        send(name);
        eng::Debug::log(concat({logPrefix, name}));
        // The world appears only in this debug line, together with the level in its unchanged
        // spelling; the event does not contain it.
        eng::Debug::log(concat({logPrefix, "logLevelFailed:", world, ":", level, ":", levelNo}));
    });
}

void CustomAnalytics::logLevelCompleted(std::string_view level, std::string_view levelNo) {
    reportGuarded([&] {
        const std::string name = concat({"level_completed_", primed("level", level), "_", levelNo});
        send(name);
        eng::Debug::log(concat({logPrefix, name}));
    });
}

void CustomAnalytics::logLevelCompleted(std::string_view /*world*/, std::string_view level,
                                        std::string_view levelNo) {
    reportGuarded([&] {
        // Gives the same event name as the overload without a world, so completions in different
        // worlds count under one name when level and number match.
        const std::string name = concat({"level_completed_", primed("level", level), "_", levelNo});
        send(name);
        eng::Debug::log(concat({logPrefix, name}));
    });
}

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    reportGuarded([&] {
        // The whole event name is supplied by the caller and no prefix is added; "open shop" is
        // sent as "open_shop".
        const std::string name = primed("eventName", eventName);
        send(name);
        eng::Debug::log(concat({logPrefix, name}));
    });
}

void CustomAnalytics::logNotificationOpened(std::string_view level) {
    reportGuarded([&] {
        // The level is not passed through primed, so its spaces are kept and a missing level sends
        // just "Open_".
        const std::string name = concat({"Open_", level});
        send(name);
        eng::Debug::log(concat({levelLinePrefix, level}));
        eng::Debug::log(concat({logPrefix, name}));
    });
}

int CustomAnalytics::getConsentValue() {
    // With 1 stored, each call reads the preferences again and sees a later change. Once 2 has
    // been read, it is returned from the cache until ConsentValue is lowered or reset.
    if (ConsentValue < 2) {
        ConsentValue = eng::PlayerPrefs::getInt(consentKey, 0);
    }
    return ConsentValue;
}

void CustomAnalytics::resetToDefaults() {
    ConsentValue = 0;
}
