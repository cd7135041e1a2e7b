// The debug log: level, frame and scaled time of every line, and its listener.
#include "tests/engine/support/SceneTest.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;

// Puts these tests under a name of their own; the log is reached through the base fixture.
class DebugLog : public SceneTest {};

TEST_F(DebugLog, LinesCarryTheirLevelFrameAndScaledTime) {
    load([](eng::Scene& s) {
        probe(s.createObject("Talker"), "talker").then["update"] = [](Probe& self) {
            // `total` counts the updates. The load's own frame is the first, so the lines are
            // written in the second frame the test runs.
            if (++self.total == 3) {
                eng::Debug::log("rateShow");
                eng::Debug::logWarning("slow frame");
                eng::Debug::logError("lost the truck");
            }
        };
    });
    std::vector<std::string> heard;
    // Set after loading, so it hears only lines logged from here on. It gets each entry as it is
    // written, in order.
    eng::Debug::sink().setListener([&heard](const eng::LogEntry& e) {
        heard.push_back(std::string(eng::toString(e.level)) + " " + e.text);
    });
    // Changed after the first frame, so that frame counts in full and the next two at half speed.
    eng::Time::setTimeScale(0.5f);
    engine().frame();
    engine().frame();
    const auto& entries = log().entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const eng::LogEntry& e : entries) {
        EXPECT_EQ(e.frame, 3u);
        // One full step plus two halves: 1/60 + 2 * 0.5/60 = 2/60, about 0.0333 seconds. Unscaled
        // time would give 0.05. The tolerance allows for rounding as steps are added up.
        EXPECT_NEAR(e.time, 1.0 / 60.0 + 2 * 0.5 / 60.0, 1e-7);
    }
    EXPECT_THAT(heard, ElementsAre("info rateShow", "warning slow frame", "error lost the truck"));
    // Asking for a level gives the lines of that level alone, so the info and error lines are left
    // out.
    EXPECT_THAT(log().texts(eng::LogLevel::Warning), ElementsAre("slow frame"));
    EXPECT_TRUE(log().contains("rateShow"));
    EXPECT_EQ(log().count("rateShow"), 1u);
}

} // namespace
} // namespace engine_tests
