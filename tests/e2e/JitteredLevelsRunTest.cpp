// Every snow level's recording played by other hands (`run --jitter SEED`):
// times shifted, holds and drags longer or shorter, the stick pushed harder or
// softer. The recordings close the loop where it matters (the drags go until
// the angle is reached, the drive until the arrival), so each still wins.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using e2e_support::shown;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

struct Recording {
    const char* name; // win_level_<name>.json
    int level;
};

void PrintTo(const Recording& recording, std::ostream* out) {
    *out << "win_level_" << recording.name;
}

Finished playJittered(const TempDir& dir, const Recording& recording, const std::string& seed) {
    return runSnowbound(
        {"run", "--scene", "Snow_GP", "--level", std::to_string(recording.level), "--pref",
         "Tank1=" + std::to_string(recording.level + 2), "--seconds", "45", "--script",
         std::string(SNOWBOUND_SCRIPTS_DIR) + "/win_level_" + recording.name + ".json", "--jitter",
         seed, "--dump", dir.file("dump.json")},
        dir);
}

class JitteredLevelsRunTest : public ::testing::TestWithParam<Recording> {};

// The seeds were chosen before any was tried: the first five.
TEST_P(JitteredLevelsRunTest, WinsUnderEachOfTheFirstFiveSeeds) {
    const Recording recording = GetParam();
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TempDir dir;
        const Finished r = playJittered(dir, recording, std::to_string(seed));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(r.err, Not(HasSubstr("warning:")));
        const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
        EXPECT_TRUE(shown(dump, "Canvas/successPanel")) << r.out;
        EXPECT_EQ(dump["prefs"]["Tank1"], recording.level + 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, JitteredLevelsRunTest,
                         ::testing::Values(Recording{"0", 0}, Recording{"1", 1}, Recording{"2", 2},
                                           Recording{"2_drags", 2}, Recording{"3", 3},
                                           Recording{"4", 4}, Recording{"5", 5}, Recording{"6", 6},
                                           Recording{"6_drags", 6}, Recording{"7", 7},
                                           Recording{"8", 8}),
                         [](const ::testing::TestParamInfo<Recording>& info) {
                             return "WinLevel" + std::string(info.param.name);
                         });

// One seed is one hand: the run repeats exactly, line for line; another seed
// plays it otherwise (the bucket reaches the fill angle at other times).
TEST(JitteredRunTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const Recording drags{"6_drags", 6};
    const auto logOf = [&](const char* seed) {
        const TempDir dir;
        const Finished r = playJittered(dir, drags, seed);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string first = logOf("11");
    EXPECT_THAT(first, HasSubstr("Enter Filling angle"));
    EXPECT_EQ(logOf("11"), first);
    EXPECT_NE(logOf("12"), first);
}

TEST(JitteredRunTest, ASeedThatIsNoWholeNumberIsRefused) {
    for (const char* seed : {"-1", "x", "1.5", "", "18446744073709551616"}) {
        SCOPED_TRACE(seed);
        const TempDir dir;
        const Finished r = runSnowbound({"run", "--scene", "Snow_GP", "--jitter", seed}, dir);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, HasSubstr("--jitter must be a whole number from 0 to "
                                     "18446744073709551615"));
    }
}

} // namespace
