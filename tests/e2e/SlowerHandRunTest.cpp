// Every snow level's recorded win played by another hand: each step comes a
// little later than the one before it did (a player who takes his time, and
// more of it as the level goes on), at another frame time. The machines, the
// triggers and the digging must still bring the win, not the exact timing.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using Json = nlohmann::json;

struct Hand {
    const char* name;
    double lagPerStep; // seconds each step comes later than the one before it
    const char* dt;    // the run's frame time
};

struct SlowerHandCase {
    int level;
    Hand hand;
};

// The level's win script with step n moved `lag * n` seconds later, so the
// gaps between steps (the drives, the holds) grow by `lag` each.
std::string laggedWinScript(int level, double lag) {
    Json steps = Json::parse(
        TempDir::read(SNOWBOUND_SCRIPTS_DIR "/win_level_" + std::to_string(level) + ".json"));
    for (std::size_t n = 0; n < steps.size(); ++n) {
        steps[n]["at"] = steps[n]["at"].get<double>() + lag * static_cast<double>(n);
    }
    return steps.dump(2);
}

class SlowerHandRunTest : public ::testing::TestWithParam<SlowerHandCase> {};

TEST_P(SlowerHandRunTest, StillWinsTheLevel) {
    const SlowerHandCase c = GetParam();
    const TempDir dir;
    const std::string level = std::to_string(c.level);
    const Finished r = runSnowbound(
        {"run", "--scene", "Snow_GP", "--level", level, "--pref",
         "Tank1=" + std::to_string(c.level + 2), "--seconds", "60", "--dt", c.hand.dt, "--script",
         dir.write("script.json", laggedWinScript(c.level, c.hand.lagPerStep)), "--dump",
         dir.file("dump.json")},
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], true)
        << "level " << level << ", " << c.hand.name << "\n"
        << r.out;
    EXPECT_EQ(dump["prefs"]["Tank1"], c.level + 3);
}

constexpr Hand unhurried{"a quarter of a second more per step, 40 frames a second", 0.25, "0.025"};
constexpr Hand quick{"steps as recorded, 60 frames a second", 0.0, "0.0166667"};

std::vector<SlowerHandCase> everySnowLevel() {
    std::vector<SlowerHandCase> cases;
    for (int level = 0; level <= 8; ++level) {
        cases.push_back({level, unhurried});
        cases.push_back({level, quick});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, SlowerHandRunTest, ::testing::ValuesIn(everySnowLevel()),
                         [](const ::testing::TestParamInfo<SlowerHandCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.hand.lagPerStep > 0.0 ? "Unhurried" : "At60Fps");
                         });

} // namespace
