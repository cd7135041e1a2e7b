#pragma once
// Reports what the player does (level starts, failures and completions, design
// events, notification opens) as named events of the analytics SDK, echoing
// each to the debug log. A report never fails for its caller: any failure
// while building the name, sending or logging becomes the debug line
// "Analytics: Error in Analytics: " + the failure's message.
//
// Texts are views; a default-constructed view (data() == nullptr) stands for a
// missing text. Where a report replaces the spaces of a text, that text
// missing makes the report fail that way, sending nothing; anywhere else a
// missing text reads as empty.
#include <string_view>

class CustomAnalytics {
public:
    // The cached analytics-consent answer (see getConsentValue).
    static inline int ConsentValue = 0;

    // Sends "level_started_" + level + "_" + levelNo with the texts unchanged.
    static void logLevelStarted(std::string_view level, std::string_view levelNo);
    // The world takes no part in the name; spaces in the level become "_".
    static void logLevelStarted(std::string_view world, std::string_view level,
                                std::string_view levelNo);
    static void logLevelFailed(std::string_view level, std::string_view levelNo);
    static void logLevelFailed(std::string_view world, std::string_view level,
                               std::string_view levelNo);
    static void logLevelCompleted(std::string_view level, std::string_view levelNo);
    static void logLevelCompleted(std::string_view world, std::string_view level,
                                  std::string_view levelNo);
    static void logDesignEvent(std::string_view eventName);
    // Sends "Open_" + level.
    static void logNotificationOpened(std::string_view level);

    // The consent answer: re-read from the preferences key "ConsentValue"
    // (default 0) while the cached value is below 2, so a stored 2 or more is
    // read once per process.
    static int getConsentValue();

    // Back to the process-start value (test fixtures, via eng::resetStatics).
    static void resetToDefaults();
};
