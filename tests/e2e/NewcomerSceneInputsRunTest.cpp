// An `axis` or `button` step naming an input the scene never reads is warned
// of once, with the names the scene reads (a strict run stops there).
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::buttonStep;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using ::testing::HasSubstr;
using NameJson = nlohmann::json;

int warningLines(const std::string& err) {
    int count = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        count += line.starts_with("warning: ") ? 1 : 0;
    }
    return count;
}

struct MisnamedStep {
    std::string name;
    std::string scene;
    std::string level;
    NameJson steps;      // after Play
    std::string warning; // the whole warning, after "warning: "
};

// One warning each, not a second one for the value going unread; under
// --strict the run stops with the same message.
TEST(NewcomerSceneInputsRunTest, AStepNamingWhatTheSceneNeverReadsIsWarnedOfWithItsNames) {
    const std::vector<MisnamedStep> cases{
        {"the throttle with a small t", "Snow_GP", "0",
         NameJson::array({axisStep(2, "Drive throttle", 1)}),
         "step 1 (at 2): scene Snow_GP reads no axis \"Drive throttle\"; its axes are: \"Drive "
         "Brake\", \"Drive Steer\", \"Drive Throttle\", \"Horizontal\", \"Joystick Move X\", "
         "\"Joystick Move Y\", \"Mouse X\", \"Mouse Y\""},
        {"the plane's throttle with a capital Y", "AirCombat", "0",
         NameJson::array({buttonStep(2, "xbox Y button", true)}),
         "step 1 (at 2): scene AirCombat reads no button \"xbox Y button\"; its buttons are: "
         "\"Flight Fire\", \"Flight Switch Weapon\", \"xbox a button\", \"xbox left bumper\", "
         "\"xbox right bumper\", \"xbox x button\", \"xbox y button\"; its keys: \"Mouse0\", "
         "\"P\""},
        {"a misspelt release leaves the real button held", "AirCombat", "0",
         NameJson::array(
             {buttonStep(2, "xbox y button", true), buttonStep(2.5, "xbox y buton", false)}),
         "step 2 (at 2.5): scene AirCombat reads no button \"xbox y buton\"; its buttons are: "
         "\"Flight Fire\""},
        {"a fire button the hunt lacks", "GamePlay", "10",
         NameJson::array({buttonStep(2, "Fire3", true)}),
         "step 1 (at 2): scene GamePlay reads no button \"Fire3\"; its buttons are: \"Fire1\", "
         "\"Fire2\", \"Jump\"; its keys: none"},
        {"a button in a scene that reads none", "Snow_GP", "0",
         NameJson::array({buttonStep(2, "Jump", true)}),
         "step 1 (at 2): scene Snow_GP reads no button \"Jump\"; its buttons are: none; its "
         "keys: none"},
    };
    for (const MisnamedStep& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedRun plain = runScripted(c.scene, 3, afterPlay(c.steps), {"--level", c.level});
        EXPECT_EQ(plain.finished.exitCode, 0) << plain.finished.err;
        EXPECT_THAT(plain.finished.err, HasSubstr("warning: " + c.warning));
        EXPECT_EQ(warningLines(plain.finished.err), 1) << plain.finished.err;
        const ScriptedRun strict =
            runScripted(c.scene, 3, afterPlay(c.steps), {"--level", c.level, "--strict"});
        EXPECT_EQ(strict.finished.exitCode, 2);
        EXPECT_THAT(strict.finished.err, HasSubstr(c.warning));
        EXPECT_THAT(strict.finished.err, HasSubstr("(refused under --strict)"));
    }
}

// A step is checked in the scene it lands in: held as Home is pressed, the
// throttle meets the main menu, which reads no axis; held a moment before,
// under the pause, it meets the mission, which reads it (but not while paused).
TEST(NewcomerSceneInputsRunTest, AStepIsCheckedAgainstTheSceneItLandsIn) {
    const auto throttleAt = [](double at) {
        return afterPlay(NameJson::array({axisStep(2, "Drive Throttle", 1),
                                          {{"at", 2.5}, {"click", "Canvas/PauseBtn"}},
                                          {{"at", 3}, {"click", "Canvas/pausedPanel/HomeBtn"}},
                                          axisStep(at, "Drive Throttle", 0.5)}));
    };
    const ScriptedRun withHome = runScripted("Snow_GP", 4, throttleAt(3), {"--level", "0"});
    EXPECT_EQ(withHome.dump["scene"], "MainMenu_Snow");
    EXPECT_THAT(withHome.finished.err,
                HasSubstr("warning: step 4 (at 3): scene MainMenu_Snow reads no axis \"Drive "
                          "Throttle\"; its axes are: none"));
    const ScriptedRun beforeHome = runScripted("Snow_GP", 4, throttleAt(2.9), {"--level", "0"});
    EXPECT_THAT(beforeHome.finished.err,
                HasSubstr("warning: step 4 (at 2.9): nothing read the axis \"Drive Throttle\" "
                          "while this step held it at 0.5 (scene Snow_GP"));
}

// The hunt's fire button is a `button` step too: one press, one shot.
TEST(NewcomerSceneInputsRunTest, TheHuntsFireButtonIsPressedByAButtonStep) {
    const ScriptedRun idle =
        runScripted("GamePlay", 3, afterPlay(NameJson::array()), {"--level", "10", "--strict"});
    const ScriptedRun firing =
        runScripted("GamePlay", 3, afterPlay(NameJson::array({buttonStep(2, "Fire1", true)})),
                    {"--level", "10", "--strict"});
    ASSERT_EQ(firing.finished.exitCode, 0) << firing.finished.err;
    EXPECT_EQ(firing.dump["hunting"]["bulletCount"].get<int>(),
              idle.dump["hunting"]["bulletCount"].get<int>() - 1);
}

} // namespace
