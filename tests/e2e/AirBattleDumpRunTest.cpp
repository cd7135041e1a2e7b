// What the dump says of the air battle's animators and HUD texts: each
// parameter's value now, however long ago it was set, and whether each text
// is shown.
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::buttonStep;
using e2e_support::objectAt;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using DumpJson = nlohmann::json;

DumpJson animatorAt(const DumpJson& dump, const std::string& path) {
    for (const DumpJson& animator : dump["animators"]) {
        if (animator["path"] == path) {
            return animator;
        }
    }
    return DumpJson();
}

// The wheels are toggled once, early; the plane's animator is then given
// several parameters every frame for many seconds, long past any bounded
// history of calls. The dump still lists the wheels' value, and the values
// the plane keeps setting as they are now.
TEST(AirBattleDumpRunTest, AnimatorsListEveryParameterWithItsValueNow) {
    const ScriptedRun run = runScripted(
        "AirCombat", 12,
        afterPlay(DumpJson::array(
            {axisStep(1.5, "Dpad down button", -1), axisStep(1.6, "Dpad down button", 0),
             buttonStep(1.5, "xbox x button", true), buttonStep(1.7, "xbox x button", false),
             buttonStep(2.0, "xbox left bumper", true),
             buttonStep(3.0, "xbox left bumper", false)})));
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    const DumpJson plane = animatorAt(run.dump, "DAVUVA PLANE")["parameters"];
    EXPECT_EQ(plane.value("DAVUVA PLANE WHEELS BOOL", DumpJson()), false);
    EXPECT_EQ(plane.value("DAVUVA PLANE WEAPONS DOOR BOOL", DumpJson()), true);
    EXPECT_EQ(plane.value("DAVUVA PLANE YAW LEFT BOOL", DumpJson()), false) << "let go since";
    EXPECT_EQ(plane.value("DAVUVA PLANE PITCH FLOAT", DumpJson()), 0.0);
    const DumpJson cannon =
        animatorAt(run.dump, "DAVUVA PLANE/DAVUVA CANNON ANIMATED (1)")["parameters"];
    EXPECT_EQ(cannon, (DumpJson{{"DAVUVA CANNON BOOL", true}}));
}

// The HUD shows the rounds of the weapon in hand and hides the reload text:
// the dump says which text is enabled, and the run's summary leaves the
// hidden one off the screen.
TEST(AirBattleDumpRunTest, TextsListWhetherTheHudShowsThem) {
    const ScriptedRun run = runScripted("AirCombat", 3, afterPlay(DumpJson::array()));
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_EQ(objectAt(run.dump, "Canvas/ammotext")["text"], "60");
    EXPECT_EQ(objectAt(run.dump, "Canvas/ammotext")["textEnabled"], true);
    EXPECT_EQ(objectAt(run.dump, "Canvas/Reloadingtext")["textEnabled"], false);
    EXPECT_EQ(objectAt(run.dump, "Canvas/Reloadingtext")["activeInHierarchy"], true);
    EXPECT_THAT(run.finished.out, ::testing::HasSubstr("Canvas/ammotext"));
    EXPECT_THAT(run.finished.out, ::testing::Not(::testing::HasSubstr("Canvas/Reloadingtext")));
}

} // namespace
