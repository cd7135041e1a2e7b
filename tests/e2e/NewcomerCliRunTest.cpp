// What a newcomer met at the command line, through the real executable: a
// bare `snowbound`, `--version`, how many frames a length in seconds plays,
// the closing summary's two clocks, and a GUI click on a label nobody drew.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runScripted;
using e2e_support::runSnowbound;
using e2e_support::ScriptedRun;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

// Typing nothing did nothing: the help on stdout, where a reader pipes it,
// and exit 2 with a line on stderr, so a script that lost its command word
// stops.
TEST(NewcomerCliRunTest, BareSnowboundPrintsTheHelpAndExitsWithTwo) {
    const TempDir dir;
    const Finished bare = runSnowbound({}, dir);
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_THAT(bare.out, StartsWith("Snowbound, headless"));
    EXPECT_THAT(bare.out, HasSubstr("Usage: snowbound [OPTIONS] COMMAND"));
    EXPECT_THAT(bare.out, HasSubstr("Exit status: 0 done"));
    EXPECT_EQ(bare.err, "snowbound: no command given; the commands are: run, scenes, autoplay, "
                        "play, fleet-report\n");
}

// The version CMake's project() gives, as the build was configured.
std::string newcomerProjectVersion() {
    const auto lists = std::filesystem::path(__FILE__).parent_path() / "../../CMakeLists.txt";
    const std::string text = TempDir::read(lists.string());
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(R"(project\(snowbound VERSION ([0-9.]+))"))) {
        return "(none in CMakeLists.txt)";
    }
    return found[1];
}

TEST(NewcomerCliRunTest, VersionIsTheProjectVersion) {
    const TempDir dir;
    const Finished version = runSnowbound({"--version"}, dir);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_THAT(version.out, StartsWith("snowbound " + newcomerProjectVersion()));
    EXPECT_THAT(version.out,
                ::testing::MatchesRegex("snowbound [0-9.]+( \\(commit [0-9a-f]+\\))?\n"));
}

// A length in seconds plays the whole number of frames nearest to it,
// whatever the step: float steps that add up to a hair under the length
// played one frame too many at 0.02 s and 0.01 s.
struct LengthInFrames {
    const char* seconds;
    const char* dt;
    int frames;
};

class NewcomerFrameCountRunTest : public ::testing::TestWithParam<LengthInFrames> {};

TEST_P(NewcomerFrameCountRunTest, SecondsPlayTheNearestWholeNumberOfFrames) {
    const LengthInFrames& c = GetParam();
    const TempDir dir;
    std::vector<std::string> args{"run",     "--scene", "MainMenu_Snow",      "--seconds",
                                  c.seconds, "--dump",  dir.file("dump.json")};
    if (c.dt[0] != '\0') {
        args.insert(args.end(), {"--dt", c.dt});
    }
    const Finished run = runSnowbound(args, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(" at frame " + std::to_string(c.frames) + ","));
    EXPECT_EQ(Json::parse(TempDir::read(dir.file("dump.json")))["frame"], c.frames);
}

// 0.5 s of 0.3 s steps is nearer 2 frames than 1; 0.004 s of 1/60 s nearer no
// frame than one, so not even the loading frame runs.
INSTANTIATE_TEST_SUITE_P(
    Steps, NewcomerFrameCountRunTest,
    ::testing::Values(LengthInFrames{"1", "0.02", 50}, LengthInFrames{"1", "0.01", 100},
                      LengthInFrames{"3", "0.03", 100}, LengthInFrames{"45", "0.0333333", 1350},
                      LengthInFrames{"2", "", 120}, LengthInFrames{"0.5", "0.3", 2},
                      LengthInFrames{"0.004", "", 0}));

// Behind the Play button the game's clock stands still while the run's goes
// on: the summary shows both, and the dump's `time` and `unscaledTime` agree.
TEST(NewcomerCliRunTest, TheSummaryShowsTheGameClockAndTheUnscaledOne) {
    const ScriptedRun run = runScripted("Snow_GP", 2.0, Json::array(), {"--level", "0"});
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    const std::regex end(R"(-- end: scene Snow_GP at frame 120, time (0\.5[0-9]{2}), )"
                         R"(unscaled time 2\.000, time scale 0\n)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.finished.out, found, end)) << run.finished.out;
    EXPECT_NEAR(run.dump["time"].get<double>(), std::stod(found[1]), 5e-4);
    EXPECT_NEAR(run.dump["unscaledTime"].get<double>(), 2.0, 1e-6);
}

// A GUI click on a label no button of its frame carried is the script's
// mistake, as a click on a path without a button is: the run stops there
// with exit 2, and the message lists what that frame drew. The air battle's
// pause screen draws "Pause" as a label and the buttons "Resume" and "Main
// menu".
struct MissedGuiClick {
    std::string name;
    Json steps;
    std::string expected;
};

Json pausedAirBattleThen(const Json& step) {
    return Json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}},
                        {{"at", 2}, {"key", "P"}, {"down", true}},
                        {{"at", 2.2}, {"key", "P"}, {"down", false}},
                        step});
}

class NewcomerGuiClickRunTest : public ::testing::TestWithParam<MissedGuiClick> {};

TEST_P(NewcomerGuiClickRunTest, StopsTheRunListingTheButtonsDrawn) {
    const MissedGuiClick& c = GetParam();
    const ScriptedRun run = runScripted("AirCombat", 4.0, c.steps);
    EXPECT_EQ(run.finished.exitCode, 2);
    EXPECT_THAT(run.finished.err, HasSubstr(c.expected));
    EXPECT_THAT(run.finished.out, HasSubstr("-- end: scene AirCombat")) << "the summary still";
    EXPECT_FALSE(run.dump.is_null()) << "the dump still, at that step";
}

INSTANTIATE_TEST_SUITE_P(
    Labels, NewcomerGuiClickRunTest,
    ::testing::Values(
        MissedGuiClick{"ALabelInAnotherCase", pausedAirBattleThen({{"at", 3}, {"gui", "resume"}}),
                       "step 3 (at 3): no GUI button \"resume\" was drawn; the buttons drawn in "
                       "that frame's last pass: \"Resume\", \"Main menu\"\n"},
        MissedGuiClick{"ALabelThatIsNoButton", pausedAirBattleThen({{"at", 3}, {"gui", "Pause"}}),
                       "\"Resume\", \"Main menu\" (that text was drawn as a label, which takes "
                       "no click)"},
        MissedGuiClick{"AFrameWithNoButton", Json::array({{{"at", 1}, {"gui", "Resume"}}}),
                       "step 0 (at 1): no GUI button \"Resume\" was drawn; that frame drew no GUI "
                       "button"},
        // Applied before the run's last frame: checked as the run ends.
        MissedGuiClick{"OneInTheLastFrame", pausedAirBattleThen({{"at", 3.98}, {"gui", "Resum"}}),
                       "no GUI button \"Resum\" was drawn"}),
    [](const auto& info) { return info.param.name; });

// The right label still goes through, so the refusal is about the label.
TEST(NewcomerCliRunTest, AGuiClickOnADrawnButtonResumes) {
    const ScriptedRun run =
        runScripted("AirCombat", 4.0, pausedAirBattleThen({{"at", 3}, {"gui", "Resume"}}));
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_EQ(run.dump["aircombat"]["Mode"], 0) << "playing again";
    EXPECT_EQ(run.dump["timeScale"], 1.0);
}

} // namespace
