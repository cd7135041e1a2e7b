/*
 * Checks a static event log that keeps names in memory in call order and, once a file is set, also
 * appends each one to it as a JSON object on its own line. A typical test points the log at a file
 * in its own temporary directory, logs events, then reads the raw lines back and parses them. The
 * recorded events, the failure and the file are shared static state, so tests that call
 * eng::resetStatics check that it drops them. Only the test of frame numbers and scaled time
 * starts an engine.
 */
#include "kits/analytics_sdk/Analytics.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kits::analytics_sdk::Analytics;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode keeps a stray carriage return visible. A blank line counts as an entry and so does a
// last line without a newline, so size checks notice extra line breaks. A file that cannot be
// opened gives an empty vector, the same as an empty file.
std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and test name together keep tests that run in parallel processes out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("analytics_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, and the events file is appended to, so leftovers from a run that
        // died would add lines to the counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir_);
    }
    fs::path file(const std::string& name) const { return dir_ / name; }

    // An engine over one empty scene, `frames` frames in.
    void runEmptyScene(int frames) {
        eng::SceneRegistry scenes;
        scenes.add("Empty", [](eng::Scene&) {});
        start(std::move(scenes)).runFrames(frames);
    }

private:
    fs::path dir_;
};

TEST_F(AnalyticsTest, RecordsEventsInOrderAndResetForgetsThem) {
    Analytics::logEvent("first");
    Analytics::logEvent("second");
    // The repeated name shows that duplicates are kept as separate entries.
    Analytics::logEvent("first");
    EXPECT_THAT(Analytics::events(), ElementsAre("first", "second", "first"));

    eng::resetStatics();
    EXPECT_THAT(Analytics::events(), IsEmpty());
}

TEST_F(AnalyticsTest, AFailureThrowsItsMessageAndRecordsNothingUntilCleared) {
    Analytics::logEvent("before");
    Analytics::setFailure("no network");
    // A try block rather than EXPECT_THROW, because the message is checked too. FAIL() leaves the
    // test if nothing is thrown.
    try {
        Analytics::logEvent("during");
        FAIL() << "logEvent did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no network");
    }
    Analytics::setFailure(std::nullopt);
    Analytics::logEvent("after");
    // "during" is absent, so a call that throws leaves no entry behind.
    EXPECT_THAT(Analytics::events(), ElementsAre("before", "after"));
}

TEST_F(AnalyticsTest, ResetClearsTheFailure) {
    Analytics::setFailure("no network");
    eng::resetStatics();
    EXPECT_NO_THROW(Analytics::logEvent("ok"));
}

TEST_F(AnalyticsTest, EventsFileHoldsOneJsonObjectPerLineWithFrameAndScaledTime) {
    runEmptyScene(3);
    eng::Time::setTimeScale(0.5f);
    engine().runFrames(2); // 3 frames at 1/60 s, then 2 at half speed
    Analytics::setEventsFile(file("events.jsonl").string());
    // Read with no frame run before the logEvent call, so the logged time must equal it.
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the file has to carry enough
    // digits to restore the double.
    const double firstTime = eng::Time::timeAsDouble();
    Analytics::logEvent("level_started_Play _MainMenu");
    engine().runFrames(1);
    const double secondTime = eng::Time::timeAsDouble();
    Analytics::logEvent("Open_Click");

    // Flushed line by line: readable while the file is still in use.
    const std::vector<std::string> lines = readLines(file("events.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 returns 0 only if the line starts with this text. That pins key order
    // and spacing, which parsing would not notice.
    EXPECT_EQ(lines[0].rfind("{\"event\": \"level_started_Play _MainMenu\", \"frame\": 5, ", 0), 0u)
        << lines[0];
    const auto first = nlohmann::json::parse(lines[0]);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["event"], "level_started_Play _MainMenu");
    EXPECT_EQ(first["frame"], 5);
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), firstTime);
    // Three full frames give 0.05 s and two at half speed add about 0.0167 s, so about 0.0667 s in
    // all.
    EXPECT_NEAR(firstTime, 3.0 / 60 + 2 * 0.5 / 60, 1e-6);
    EXPECT_EQ(second["event"], "Open_Click");
    EXPECT_EQ(second["frame"], 6);
    EXPECT_DOUBLE_EQ(second["time"].get<double>(), secondTime);
    // The extra half-speed frame brings the total to 0.05 + 0.025 = 0.075 s.
    EXPECT_NEAR(secondTime, 3.0 / 60 + 3 * 0.5 / 60, 1e-6);
}

TEST_F(AnalyticsTest, EventsFileKeepsEveryNameOnOneValidLine) {
    // The explicit length 8 keeps the whole "nul\0byte" (3 + 1 + 4 characters); built from the
    // bare literal, the string would end at the NUL.
    const std::vector<std::string> names = {"quote \" and \\ backslash", "new\nline\r\ttab",
                                            std::string("nul\0byte", 8), "bad utf8 \xff\xfe", ""};
    Analytics::setEventsFile(file("events.jsonl").string());
    for (const std::string& name : names) {
        Analytics::logEvent(name);
    }
    const std::vector<std::string> lines = readLines(file("events.jsonl"));
    // A newline written unescaped from a name would split its event and make more lines than
    // names.
    ASSERT_EQ(lines.size(), names.size());
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const auto event = nlohmann::json::parse(lines[i]);
        // The first three names are valid UTF-8 and must come back unchanged. In the fourth, the
        // two invalid bytes each become U+FFFD (EF BF BD), since the parser rejects invalid UTF-8.
        if (i < 3) {
            EXPECT_EQ(event["event"], names[i]);
        } else {
            EXPECT_EQ(event["event"], "bad utf8 \xEF\xBF\xBD\xEF\xBF\xBD");
        }
    }
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "");
    // Without an engine the frame and time read 0.
    EXPECT_EQ(nlohmann::json::parse(lines.back())["frame"], 0);
}

TEST_F(AnalyticsTest, EventsFileIsAppendedToNotReplaced) {
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before setEventsFile opens it.
        std::ofstream(file("events.jsonl"))
            << "{\"event\": \"earlier run\", \"frame\": 1, \"time\": 0}\n";
    }
    Analytics::setEventsFile(file("events.jsonl").string());
    Analytics::logEvent("this run");
    const std::vector<std::string> lines = readLines(file("events.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "earlier run");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "this run");
}

// A run killed mid-line left half an event; this run's events stay whole.
TEST_F(AnalyticsTest, AppendingAfterALineCutShortStartsOnANewLine) {
    {
        std::ofstream(file("events.jsonl")) << "{\"event\": \"whole\", \"frame\": 1, \"time\": 0}\n"
                                            << "{\"event\": \"cut";
    }
    Analytics::setEventsFile(file("events.jsonl").string());
    Analytics::logEvent("this run");
    const std::vector<std::string> lines = readLines(file("events.jsonl"));
    // The whole line, the cut one and the new event: the missing line break is added before the
    // event, and the fragment itself is left as it was.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"event\": \"cut");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "this run");
}

TEST_F(AnalyticsTest, EmptyPathOrResetStopsWritingButEventsAreStillRecorded) {
    Analytics::setEventsFile(file("a.jsonl").string());
    EXPECT_EQ(Analytics::eventsFile(), file("a.jsonl").string());
    Analytics::logEvent("one");
    Analytics::setEventsFile("");
    EXPECT_EQ(Analytics::eventsFile(), "");
    Analytics::logEvent("two");

    Analytics::setEventsFile(file("b.jsonl").string());
    eng::resetStatics();
    Analytics::logEvent("three");

    // Only "one" is here, as "two" was logged after writing had stopped.
    EXPECT_EQ(readLines(file("a.jsonl")).size(), 1u);
    EXPECT_THAT(readLines(file("b.jsonl")), IsEmpty());
    // The reset also dropped "one" and "two" from memory, so only the event logged after it
    // remains.
    EXPECT_THAT(Analytics::events(), ElementsAre("three"));
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsNamedAndTheOldFileStays) {
    Analytics::setEventsFile(file("good.jsonl").string());
    // Opening a file for writing can create the file but not its parent folder, so this path
    // fails.
    const std::string bad = file("no such folder/events.jsonl").string();
    try {
        Analytics::setEventsFile(bad);
        FAIL() << "setEventsFile did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(bad));
    }
    Analytics::logEvent("still here");
    EXPECT_EQ(readLines(file("good.jsonl")).size(), 1u);
}

// /dev/full opens for writing and fails every write and flush.
TEST_F(AnalyticsTest, EventsTheFileCannotTakeAreStillSentAndCountedUntilANewFile) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    Analytics::setEventsFile("/dev/full");
    EXPECT_NO_THROW(Analytics::logEvent("lost"));
    EXPECT_NO_THROW(Analytics::logEvent("lost too"));
    EXPECT_THAT(Analytics::events(), ElementsAre("lost", "lost too"));
    // Each failed write adds one to the count, while logEvent itself does not throw.
    EXPECT_EQ(Analytics::eventsNotWritten(), 2u);

    Analytics::setEventsFile(file("events.jsonl").string());
    Analytics::logEvent("kept");
    EXPECT_EQ(Analytics::eventsNotWritten(), 0u);
    // Only "kept" is in the new file; the two lost events are not written again.
    EXPECT_EQ(readLines(file("events.jsonl")).size(), 1u);
}

} // namespace
