/*
 * Checks that each analytics report sends one event and writes its log lines, and that no failure
 * reaches the caller. Reports go through a guard that turns an exception into a single log line.
 * Events, the log and the cached consent value are shared static state, so loops over many reports
 * reset the statics and clear the log before each one. The last group of tests covers the consent
 * value, which is read from stored preferences and cached.
 */
#include "game/flow/CustomAnalytics.h"

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "kits/analytics_sdk/Analytics.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kits::analytics_sdk::Analytics;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Report = std::function<void()>;

// One report with the single event it has to send and the log lines it has to write, in order.
struct ReportCase {
    std::string label;
    Report report;
    std::string event;
    std::vector<std::string> lines;
};

// What each report sends and writes, for texts with and without spaces.
const std::vector<ReportCase>& reportCases() {
    // Built on the first call and shared by the two tests that run through it. In most reports
    // each space of the level becomes one underscore, so two spaces give two; the number keeps its
    // spaces, as in "7 b". The world never reaches the event name.
    static const std::vector<ReportCase> cases = {
        {"level start, two texts, kept as given",
         [] { CustomAnalytics::logLevelStarted("Play ", "MainMenu"); },
         "level_started_Play _MainMenu",
         {"level  Play ", "Analytics: level_startedPlay _MainMenu",
          "Analytics: logLevelStarted:Play :MainMenu"}},
        {"level start, with world",
         [] { CustomAnalytics::logLevelStarted("Snow World", "Clear the road", "4"); },
         "level_started_Clear_the_road_4",
         {"Analytics: level_startedClear_the_road_4"}},
        {"level failed",
         [] { CustomAnalytics::logLevelFailed("Dump  the truck", "7 b"); },
         "level_failed_Dump__the_truck_7 b",
         {"Analytics: level_failed_Dump__the_truck_7 b"}},
        {"level failed, with world",
         [] { CustomAnalytics::logLevelFailed("Snow World", "Dump the truck", "7"); },
         "level_failed_Dump_the_truck_7",
         {"Analytics: level_failed_Dump_the_truck_7",
          "Analytics: logLevelFailed:Snow World:Dump the truck:7"}},
        {"level completed",
         [] { CustomAnalytics::logLevelCompleted(" Fill the dumper ", "6"); },
         "level_completed__Fill_the_dumper__6",
         {"Analytics: level_completed__Fill_the_dumper__6"}},
        {"level completed, with world",
         [] { CustomAnalytics::logLevelCompleted("Snow World", "Fill the dumper", "6"); },
         "level_completed_Fill_the_dumper_6",
         {"Analytics: level_completed_Fill_the_dumper_6"}},
        {"design event",
         [] { CustomAnalytics::logDesignEvent("Rate us tapped twice"); },
         "Rate_us_tapped_twice",
         {"Analytics: Rate_us_tapped_twice"}},
        {"notification opened, kept as given",
         [] { CustomAnalytics::logNotificationOpened("Winter Sale"); },
         "Open_Winter Sale",
         {"level  Winter Sale", "Analytics: Open_Winter Sale"}},
    };
    return cases;
}

class CustomAnalyticsTest : public testing_support::EngineTest {};

TEST_F(CustomAnalyticsTest, EachReportSendsOneEventAndWritesItsLines) {
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.label);
        // Drops the events of the case before, so that exactly one event can be expected each
        // time.
        eng::resetStatics();
        eng::Debug::sink().clear();
        c.report();
        EXPECT_THAT(Analytics::events(), ElementsAre(c.event));
        EXPECT_THAT(log().texts(), ElementsAreArray(c.lines));
        // The same lines again when filtered to Info, so no line was written at another level.
        EXPECT_THAT(log().texts(eng::LogLevel::Info), ElementsAreArray(c.lines));
    }
}

TEST_F(CustomAnalyticsTest, AFailingSdkLeavesOnlyTheGuardLine) {
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.label);
        eng::resetStatics();
        eng::Debug::sink().clear();
        // Makes the SDK throw on sending, with this text as the message the guard has to repeat.
        Analytics::setFailure("analytics offline");
        EXPECT_NO_THROW(c.report());
        EXPECT_THAT(Analytics::events(), IsEmpty());
        EXPECT_THAT(log().texts(eng::LogLevel::Info),
                    ElementsAre("Analytics: Error in Analytics: analytics offline"));
        // Only the guard's line exists, which shows that no report writes a line of its own before
        // its event is sent.
        EXPECT_EQ(log().entries().size(), 1u);
    }
}

// A missing text fails a report only where its spaces would be replaced;
// anywhere else it reads as empty and the event is sent.
TEST_F(CustomAnalyticsTest, AMissingTextFailsOnlyWhereItsSpacesAreReplaced) {
    // A default string_view has a null data pointer, which is how a missing text differs from one
    // of length zero.
    const std::string_view none;
    const struct {
        Report report;
        std::string event; // empty: the report fails and sends nothing
        // The parameter name expected in the guard's message, used only by cases that fail:
        // "level" for the level reports and "eventName" for the design event.
        std::string missing = {};
    } cases[] = {
        {[&] { CustomAnalytics::logLevelStarted(none, "MainMenu"); }, "level_started__MainMenu"},
        {[&] { CustomAnalytics::logLevelStarted("Play ", none); }, "level_started_Play _"},
        {[&] { CustomAnalytics::logLevelStarted(none, "Level 2", "1"); },
         "level_started_Level_2_1"},
        {[&] { CustomAnalytics::logLevelStarted("World", none, "1"); }, "", "level"},
        {[&] { CustomAnalytics::logLevelStarted("World", "Level", none); }, "level_started_Level_"},
        {[&] { CustomAnalytics::logLevelFailed(none, "1"); }, "", "level"},
        {[&] { CustomAnalytics::logLevelFailed("Level", none); }, "level_failed_Level_"},
        {[&] { CustomAnalytics::logLevelFailed(none, "Level", "1"); }, "level_failed_Level_1"},
        {[&] { CustomAnalytics::logLevelFailed("World", none, "1"); }, "", "level"},
        {[&] { CustomAnalytics::logLevelFailed("World", "Level", none); }, "level_failed_Level_"},
        {[&] { CustomAnalytics::logLevelCompleted(none, "1"); }, "", "level"},
        {[&] { CustomAnalytics::logLevelCompleted("Level", none); }, "level_completed_Level_"},
        {[&] { CustomAnalytics::logLevelCompleted(none, "Level", "1"); },
         "level_completed_Level_1"},
        {[&] { CustomAnalytics::logLevelCompleted("World", none, "1"); }, "", "level"},
        {[&] { CustomAnalytics::logLevelCompleted("World", "Level", none); },
         "level_completed_Level_"},
        {[&] { CustomAnalytics::logDesignEvent(none); }, "", "eventName"},
        {[&] { CustomAnalytics::logNotificationOpened(none); }, "Open_"},
    };
    // The cases have no label, so the trace gives the index, counted from 0 in table order.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        eng::resetStatics();
        eng::Debug::sink().clear();
        EXPECT_NO_THROW(cases[i].report());
        if (cases[i].event.empty()) {
            // The text is checked before sending, so a failing report leaves no event behind, only
            // the guard's line.
            EXPECT_THAT(Analytics::events(), IsEmpty());
            EXPECT_THAT(log().texts(),
                        ElementsAre("Analytics: Error in Analytics: no text given for " +
                                    cases[i].missing));
        } else {
            EXPECT_THAT(Analytics::events(), ElementsAre(cases[i].event));
            // Only the absence of a guard line matters here; the exact log lines of each report
            // are covered by the tests above.
            EXPECT_THAT(log().texts(), Each(Not(HasSubstr("Error in Analytics"))));
        }
    }
}

TEST_F(CustomAnalyticsTest, AnEmptyTextIsNotAMissingOne) {
    CustomAnalytics::logDesignEvent("");
    CustomAnalytics::logLevelStarted("", "");
    EXPECT_THAT(Analytics::events(), ElementsAre("", "level_started__"));
}

// A log line that fails part-way: the event is already sent, the lines after
// the failing one are not written, and the guard reports it.
TEST_F(CustomAnalyticsTest, AFailingLogLineIsCaughtByTheGuard) {
    eng::Debug::sink().setListener([](const eng::LogEntry& entry) {
        // Fails on this one line only, so the guard's own line can still be written afterwards.
        if (entry.text == "Analytics: level_failed_Dump_the_truck_7") {
            throw std::runtime_error("log disk full");
        }
    });
    EXPECT_NO_THROW(CustomAnalytics::logLevelFailed("Snow World", "Dump the truck", "7"));
    EXPECT_THAT(Analytics::events(), ElementsAre("level_failed_Dump_the_truck_7"));
    // The failing line is in the log all the same, so the sink stores an entry before it calls the
    // listener. The line with the world, which would come next, is missing.
    EXPECT_THAT(log().texts(), ElementsAre("Analytics: level_failed_Dump_the_truck_7",
                                           "Analytics: Error in Analytics: log disk full"));
}

TEST_F(CustomAnalyticsTest, TheCallerNeverSeesAFailureEvenWhenTheGuardLineFails) {
    // Now the guard's own line throws as well, so the exception has to be stopped outside the
    // guard's logging.
    eng::Debug::sink().setListener(
        [](const eng::LogEntry&) { throw std::runtime_error("every line fails"); });
    EXPECT_NO_THROW(CustomAnalytics::logNotificationOpened("Click"));
    // Takes the path with a missing text, while the call above uses a given one.
    EXPECT_NO_THROW(CustomAnalytics::logLevelStarted(std::string_view(), "x"));
}

// Starts an engine with an empty scene and runs one frame before each test, as these tests read
// and write preferences.
class ConsentValueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Empty", [](eng::Scene&) {});
        start(std::move(scenes)).runFrames(1);
    }
};

TEST_F(ConsentValueTest, BelowTwoIsReadAgainOnEveryCallThenKeptOnceTwoIsRead) {
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0); // key unset
    // Reading an unset key gives 0 without storing it.
    EXPECT_FALSE(eng::PlayerPrefs::hasKey("ConsentValue"));
    eng::PlayerPrefs::setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
    eng::PlayerPrefs::setInt("ConsentValue", 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    EXPECT_EQ(CustomAnalytics::ConsentValue, 2);
    eng::PlayerPrefs::setInt("ConsentValue", 0);
    // The stored value is now 0, but the cached 2 is final and preferences are no longer
    // consulted.
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    EXPECT_TRUE(log().entries().empty());
}

TEST_F(ConsentValueTest, ALowerStoredValueReplacesAHigherCachedOneBelowTwo) {
    eng::PlayerPrefs::setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
    eng::PlayerPrefs::deleteKey("ConsentValue");
    // A cached 1 is not kept: the key is read again and, being gone, gives 0. The cache therefore
    // does not hold the highest value seen.
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
}

TEST_F(ConsentValueTest, ResetStaticsForgetsTheCachedValue) {
    eng::PlayerPrefs::setInt("ConsentValue", 3);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 3);
    // Without this reset the cached 3 would hide the stored 1 below, as values from 2 up are kept.
    eng::resetStatics();
    EXPECT_EQ(CustomAnalytics::ConsentValue, 0);
    eng::PlayerPrefs::setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
}

} // namespace
