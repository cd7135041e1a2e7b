// A plain `axis` step reaches whichever controls the running scene reads; an
// axis the scene never reads is warned of with the axes it does read, and one
// it reads but not while a step holds it is warned of as unread (a strict run
// stops at either).
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using AxisJson = nlohmann::json;

// The hunt is played at its first level; the other scenes need no level.
std::vector<std::string> levelOf(const std::string& scene) {
    return scene == "GamePlay" ? std::vector<std::string>{"--level", "10"}
                               : std::vector<std::string>{};
}

struct UnreadAxisCase {
    std::string name;
    std::string scene;
    AxisJson steps;      // after Play
    std::string warning; // what the warning says; empty: none
};

// Whether a held axis was read depends on the running scene: the snow
// missions read no "Vertical" at all, the air battle's plane does, and so does
// the hunter's walk. A misspelt name is read nowhere, and the warning lists
// the scene's axes instead. An axis the scene reads in another mode (the
// loader's arm while the loader drives) goes unread; letting it go loses
// nothing; a value replaced before any frame read it is lost. Each case runs
// twice: plainly (the warning, exit 0) and with --strict (the run stops with
// exit 2, naming the step).
TEST(AxisStepRunTest, AnAxisNothingReadsIsWarnedOfAndStopsAStrictRun) {
    const std::vector<UnreadAxisCase> cases{
        {"the plane's pitch in the air battle", "AirCombat",
         AxisJson::array({axisStep(1.5, "Vertical", 1)}), ""},
        {"a misspelt axis in the air battle", "AirCombat",
         AxisJson::array({axisStep(1.5, "Vertcal", 1)}),
         "step 1 (at 1.5): scene AirCombat reads no axis \"Vertcal\"; its axes are: \"Dpad down "
         "button\", \"Horizontal\", \"Horizontal right stick\", \"Vertical\", \"Vertical right "
         "stick\""},
        {"the throttle pedal in the air battle", "AirCombat",
         AxisJson::array({axisStep(1.5, "Drive Throttle", 0.5)}),
         "scene AirCombat reads no axis \"Drive Throttle\""},
        {"the throttle pedal in a driving mission", "Snow_GP",
         AxisJson::array({axisStep(1.5, "Drive Throttle", 1)}), ""},
        {"the plane's pitch in a driving mission", "Snow_GP",
         AxisJson::array({axisStep(1.5, "Vertical", 1)}),
         "scene Snow_GP reads no axis \"Vertical\"; its axes are: \"Drive Brake\""},
        {"the loader's arm while the loader drives", "Snow_GP",
         AxisJson::array({axisStep(1.5, "Joystick Move Y", 1)}),
         "step 1 (at 1.5): nothing read the axis \"Joystick Move Y\" while this step held it at "
         "1 (scene Snow_GP, until the run ended at 3.000 s)"},
        {"the hunter's walk", "GamePlay", AxisJson::array({axisStep(1.5, "Vertical", 1)}), ""},
        {"the arm's drag in the hunt", "GamePlay",
         AxisJson::array({axisStep(1.5, "Joystick Move Y", -1)}),
         "scene GamePlay reads no axis \"Joystick Move Y\"; its axes are: \"Horizontal\", "
         "\"Mouse X\", \"Mouse Y\", \"Vertical\""},
        {"an axis let go that nothing reads", "Snow_GP",
         AxisJson::array({axisStep(1.5, "Joystick Move Y", 0)}), ""},
        {"a misspelt axis let go", "AirCombat", AxisJson::array({axisStep(1.5, "Vertcal", 0)}),
         "scene AirCombat reads no axis \"Vertcal\""},
        {"a value replaced before a frame read it", "AirCombat",
         AxisJson::array({axisStep(1.5, "Vertical", 1), axisStep(1.5, "Vertical", -1)}),
         "step 1 (at 1.5): nothing read the axis \"Vertical\" while this step held it at 1 "
         "(scene AirCombat, until step 2 set it again)"},
    };
    for (const UnreadAxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedRun plain = runScripted(c.scene, 3, afterPlay(c.steps), levelOf(c.scene));
        EXPECT_EQ(plain.finished.exitCode, 0) << plain.finished.err;
        std::vector<std::string> strictArgs = levelOf(c.scene);
        strictArgs.push_back("--strict");
        const ScriptedRun strict = runScripted(c.scene, 3, afterPlay(c.steps), strictArgs);
        if (c.warning.empty()) {
            EXPECT_EQ(plain.finished.err, "");
            EXPECT_EQ(strict.finished.exitCode, 0) << strict.finished.err;
            continue;
        }
        EXPECT_THAT(plain.finished.err, ::testing::StartsWith("warning: "));
        EXPECT_THAT(plain.finished.err, ::testing::HasSubstr(c.warning));
        EXPECT_EQ(strict.finished.exitCode, 2);
        EXPECT_THAT(strict.finished.err, ::testing::HasSubstr(c.warning));
        EXPECT_THAT(strict.finished.err, ::testing::HasSubstr("(refused under --strict)"));
        EXPECT_FALSE(strict.dump.is_null()) << "a stopped run still dumps its state";
    }
}

// In the hunt, a plain "Vertical" walks the hunter forward.
TEST(AxisStepRunTest, APlainVerticalWalksTheHunter) {
    const ScriptedRun standing =
        runScripted("GamePlay", 3, afterPlay(AxisJson::array()), levelOf("GamePlay"));
    const ScriptedRun walking =
        runScripted("GamePlay", 3, afterPlay(AxisJson::array({axisStep(1.5, "Vertical", 1)})),
                    levelOf("GamePlay"));
    ASSERT_EQ(walking.finished.exitCode, 0) << walking.finished.err;
    EXPECT_GT(
        e2e_support::distanceBetween(e2e_support::objectAt(standing.dump, "Player")["position"],
                                     e2e_support::objectAt(walking.dump, "Player")["position"]),
        1.0);
}

} // namespace
