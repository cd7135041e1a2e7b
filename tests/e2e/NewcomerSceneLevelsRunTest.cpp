// `--level` is checked against the levels the start scene has content for:
// one it lacks is refused before the first frame with the levels it has.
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
using ::testing::HasSubstr;

struct LevelAsked {
    std::string scene;
    int level;
    std::string refusal; // empty: the run plays that level
};

// The snow missions have levels 0 to 10 (the nine missions, free roam and the
// free battle); the hunts 10 to 14 and the rule's 20 to 39; the air battle
// and the menus take any level, which they only carry on to the next scene.
TEST(NewcomerSceneLevelsRunTest, ALevelTheSceneHasNoContentForIsRefusedWithTheLevelsItHas) {
    const std::string snowLevels = "it has levels 0 to 10";
    const std::string huntLevels = "it has levels 10 to 14 and 20 to 39";
    const std::vector<LevelAsked> cases{
        {"Snow_GP", 0, ""},
        {"Snow_GP", 8, ""},
        {"Snow_GP", 9, ""},
        {"Snow_GP", 10, ""},
        {"Snow_GP", 11, "--level 11: Snow_GP has no level 11; " + snowLevels},
        {"Snow_GP", 99, "--level 99: Snow_GP has no level 99; " + snowLevels},
        {"GamePlay", 10, ""},
        {"GamePlay", 14, ""},
        {"GamePlay", 20, ""},
        {"GamePlay", 39, ""},
        {"GamePlay", 9, "--level 9: GamePlay has no level 9; " + huntLevels},
        {"GamePlay", 15, "--level 15: GamePlay has no level 15; " + huntLevels},
        {"GamePlay", 19, "--level 19: GamePlay has no level 19; " + huntLevels},
        {"GamePlay", 40, "--level 40: GamePlay has no level 40; " + huntLevels},
        {"AirCombat", 99, ""},
        {"LevelSelection", 99, ""},
    };
    for (const LevelAsked& c : cases) {
        SCOPED_TRACE(c.scene + " level " + std::to_string(c.level));
        const TempDir dir;
        const Finished r =
            runSnowbound({"run", "--scene", c.scene, "--level", std::to_string(c.level), "--frames",
                          "2", "--dump", dir.file("dump.json")},
                         dir);
        if (c.refusal.empty()) {
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const auto dump = nlohmann::json::parse(TempDir::read(dir.file("dump.json")));
            EXPECT_EQ(dump["scene"], c.scene);
            EXPECT_EQ(dump["globals"]["CurrLevelIndex"], c.level);
            continue;
        }
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "snowbound run: " + c.refusal + "\n");
        EXPECT_EQ(r.out, "") << "refused before the first frame";
        EXPECT_EQ(TempDir::read(dir.file("dump.json")), "");
    }
}

// Free roam and the free battle have a content root and a time limit of
// their own, as the listed levels promise.
TEST(NewcomerSceneLevelsRunTest, TheFreeRoamLevelsHaveTheirLevelContent) {
    for (const char* level : {"9", "10"}) {
        SCOPED_TRACE(level);
        const TempDir dir;
        const Finished r =
            runSnowbound({"run", "--scene", "Snow_GP", "--level", level, "--seconds", "1"}, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("has no entry"))) << r.out;
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("no level content shown"))) << r.out;
    }
}

} // namespace
