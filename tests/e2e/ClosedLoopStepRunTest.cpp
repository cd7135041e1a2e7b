// The script steps that close the loop, in the assembled snow scene: an axis
// held until a rig's angle is reached or an object comes up, within a bound,
// and a click that waits for its button. The steps after one wait for it.
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using e2e_support::objectAt;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using e2e_support::shown;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

// The snow scene at `level`, with `steps` (a JSON list) as its script.
ScriptedRun playLoop(int level, double seconds, const std::string& steps,
                     std::vector<std::string> more = {}) {
    more.insert(more.begin(), {"--level", std::to_string(level)});
    return runScripted("Snow_GP", seconds, Json::parse(steps), more);
}

// The excavator's arm at level 2 (which starts in the arm mode), lowered
// until its rig's tilt reaches a bound, then the Drive button, which ends the
// arm mode (its controls hide): pressed at once it would stop the arm short.
std::string armUntil(double value, const std::string& bound, double within = 8) {
    return R"([{"at": 1, "click": "Canvas/PlayButton"},
               {"at": 2, "axis": "Joystick Move Y", "value": )" +
           std::to_string(value) + R"(, "within": )" + std::to_string(within) + R"(,
                "until": {"rig": "MachineRigs/ArmRig", "angle": "tilt", )" +
           bound + R"(}},
               {"at": 2.1, "click": "Canvas/DrivoUIbtn"}])";
}

// The dump's angles come back from the rotation, a little off the rig's own.
constexpr double angleSlack = 0.01;

double armTilt(const Json& dump) {
    return objectAt(dump, "MachineRigs/ArmRig/Pivot")["rotation"][0].get<double>();
}

struct ArmHand {
    const char* name;
    double value;
    const char* dt;
    const char* bound;
    double from; // where the tilt ends, at least...
    double to;   // ...and at most: within one frame's turn past the bound
};

void PrintTo(const ArmHand& hand, std::ostream* out) {
    *out << hand.name;
}

class ArmHeldUntilRunTest : public ::testing::TestWithParam<ArmHand> {};

TEST_P(ArmHeldUntilRunTest, LetsGoWhereTheRigReachesItsBoundAndOnlyThenGoesOn) {
    const ArmHand& hand = GetParam();
    const ScriptedRun run = playLoop(2, 8, armUntil(hand.value, hand.bound), {"--dt", hand.dt});
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_THAT(run.finished.err, Not(HasSubstr("warning:")));
    EXPECT_GE(armTilt(run.dump), hand.from - angleSlack);
    EXPECT_LE(armTilt(run.dump), hand.to + angleSlack);
    EXPECT_FALSE(shown(run.dump, "Canvas/ExcavatorControls")) << "the Drive button came after";
}

// The rig turns 1.5 degrees a frame at full deflection.
INSTANTIATE_TEST_SUITE_P(
    Hands, ArmHeldUntilRunTest,
    ::testing::Values(
        ArmHand{"FullDeflection", 1.0, "0.0166667", R"("atLeast": 60)", 60.0, 61.5},
        ArmHand{"APartDragAtThirtyFrames", 0.4, "0.0333333", R"("atLeast": 60)", 60.0, 60.6},
        ArmHand{"UpToTheStop", 0.8, "0.025", R"("atLeast": 75)", 75.0, 75.0},
        ArmHand{"InABand", 1.0, "0.0166667", R"("atLeast": 30, "atMost": 31)", 30.0, 31.0},
        ArmHand{"AlreadyThere", 1.0, "0.0166667", R"("atMost": 0)", 0.0, 0.0}),
    [](const ::testing::TestParamInfo<ArmHand>& info) { return info.param.name; });

TEST(ClosedLoopStepRunTest, AHoldWhoseBoundPassesIsLetGoWithAWarningAndTheScriptGoesOn) {
    // The arm stops at 75 degrees: 80 never comes.
    const ScriptedRun run = playLoop(2, 8, armUntil(1.0, R"("atLeast": 80)", 2.0));
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_THAT(run.finished.err,
                HasSubstr("warning: step 1 (at 2): held \"Joystick Move Y\" at 1 for 2 s but the "
                          "tilt of MachineRigs/ArmRig at least 80 did not come about (it is "
                          "75.0); let go at 4.0"));
    EXPECT_NEAR(armTilt(run.dump), 75.0, angleSlack);
    EXPECT_FALSE(shown(run.dump, "Canvas/ExcavatorControls")) << "the step after it was played";

    const ScriptedRun strict = playLoop(2, 8, armUntil(1.0, R"("atLeast": 80)", 2.0), {"--strict"});
    EXPECT_EQ(strict.finished.exitCode, 2);
    EXPECT_THAT(strict.finished.err, HasSubstr("did not come about (it is 75.0); let go at 4.0"));
    EXPECT_THAT(strict.finished.err, HasSubstr("(refused under --strict)"));
    EXPECT_TRUE(shown(strict.dump, "Canvas/ExcavatorControls")) << "the run stopped at the step";
}

TEST(ClosedLoopStepRunTest, AHoldTheRunEndsInIsReportedWithWhatItWaitedFor) {
    const ScriptedRun run = playLoop(2, 5, armUntil(1.0, R"("atLeast": 80)", 100.0));
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_THAT(run.finished.err,
                HasSubstr("warning: step 1 (at 2): not done: the run ended at 5.000 s while it "
                          "waited for the tilt of MachineRigs/ArmRig at least 80"));
    EXPECT_THAT(run.finished.err,
                HasSubstr("warning: step 2 (at 2.1): not applied: the run ended at 5.000 s"));
}

// Level 3: the throttle held until the arrival at the site brings up the bed
// controls, then the bed raised until it tips.
TEST(ClosedLoopStepRunTest, ADriveHeldUntilTheBedControlsComeUpThenTheBedRaisedWinsTheDump) {
    const ScriptedRun run = playLoop(3, 40, R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 4, "axis": "Drive Throttle", "value": 0.3, "within": 60,
         "until": {"active": "Canvas/TruckControls"}},
        {"at": 4, "axis": "Joystick Move Y", "value": -0.5, "within": 10,
         "until": {"rig": "MachineRigs/BedRig", "angle": "tilt", "atMost": -40}}
    ])");
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_THAT(run.finished.err, Not(HasSubstr("warning:"))) << "both axes were read";
    EXPECT_TRUE(shown(run.dump, "Canvas/successPanel"));
}

struct WaitingClick {
    const char* name;
    const char* click; // the step clicking the success dialog's Next
    const char* scene; // where the run ends
    const char* warning;
};

void PrintTo(const WaitingClick& c, std::ostream* out) {
    *out << c.name;
}

class WaitingClickRunTest : public ::testing::TestWithParam<WaitingClick> {};

// Level 0 won by its drive: the success dialog shows about 14 s in.
TEST_P(WaitingClickRunTest, IsPressedOnceItsButtonComesUpOrRefusedWhenItsWaitIsOver) {
    const WaitingClick& c = GetParam();
    const ScriptedRun run = playLoop(0, 20,
                                     std::string(R"([{"at": 1, "click": "Canvas/PlayButton"},
                                                 {"at": 4, "axis": "Drive Throttle", "value": 1},
                                                 )") +
                                         c.click + "]");
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_EQ(run.dump["scene"], c.scene);
    if (*c.warning == '\0') {
        EXPECT_THAT(run.finished.err, Not(HasSubstr("warning:")));
    } else {
        EXPECT_THAT(run.finished.err, HasSubstr(c.warning));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, WaitingClickRunTest,
    ::testing::Values(
        WaitingClick{"WaitsForTheDialog",
                     R"({"at": 5, "click": "Canvas/successPanel/ContinueBtn", "waits": 30})",
                     "LevelSelection", ""},
        WaitingClick{"GivesUpAfterItsWait",
                     R"({"at": 5, "click": "Canvas/successPanel/ContinueBtn", "waits": 2})",
                     "Snow_GP",
                     "warning: step 2 (at 5): button Canvas/successPanel/ContinueBtn is not "
                     "active (after waiting 2 s)"},
        WaitingClick{"APlainClickDoesNotWait",
                     R"({"at": 5, "click": "Canvas/successPanel/ContinueBtn"})", "Snow_GP",
                     "warning: step 2 (at 5): button Canvas/successPanel/ContinueBtn is not "
                     "active\n"}),
    [](const ::testing::TestParamInfo<WaitingClick>& info) { return info.param.name; });

// A condition naming what the scene lacks is the script's fault: the run
// stops at the step.
TEST(ClosedLoopStepRunTest, AConditionOnWhatTheSceneLacksStopsTheRunNamingIt) {
    const struct {
        const char* until;
        const char* expected;
    } cases[] = {
        {R"({"rig": "MachineRigs/NoSuchRig", "angle": "tilt", "atLeast": 1})",
         "no object at MachineRigs/NoSuchRig in scene Snow_GP"},
        {R"({"rig": "Canvas", "angle": "tilt", "atLeast": 1})", "Canvas has no rig"},
        {R"({"rig": "MachineRigs/CabRig", "angle": "bucket", "atLeast": 1})",
         "the rig at MachineRigs/CabRig turns no bucket"},
        {R"({"active": "Canvas/NoSuchPanel"})", "no object at Canvas/NoSuchPanel in scene Snow_GP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until);
        const ScriptedRun run = playLoop(2, 4,
                                         std::string(R"([{"at": 1, "click": "Canvas/PlayButton"},
                                     {"at": 2, "axis": "Mouse X", "value": 1, "within": 1,
                                      "until": )") +
                                             c.until + "}]");
        EXPECT_EQ(run.finished.exitCode, 2);
        EXPECT_THAT(run.finished.err,
                    HasSubstr(std::string("script.json\": step 1 (at 2): ") + c.expected))
            << run.finished.err;
    }
}

} // namespace
