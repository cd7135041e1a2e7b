// The closed-loop step forms as the script reader takes them: an axis held
// "until" a rig's angle or an object's state, "within" a bound, and a click
// that "waits" for its button; and each way of getting them wrong.
#include "app/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using app::Script;
using ::testing::HasSubstr;

// Takes step i as an axis action. Both at() and std::get throw when the step is missing or holds
// another kind of action, so a misread script fails the test instead of yielding a stray
// reference. Callers keep the script in a local of their own while they use the result.
const app::AxisAction& heldAxis(const Script& script, std::size_t i) {
    return std::get<app::AxisAction>(script.steps().at(i).action);
}

// The six steps cover an upper bound alone, both bounds, a lower bound alone, an object shown, an
// object hidden, and a hold with no condition. Indexes count from 0 while "at" counts from 1, so
// heldAxis(script, 2) is the step at 3.
TEST(ClosedLoopStepTest, ReadsAnAxisHeldUntilARigAngleOrAnObjectsState) {
    const Script script = Script::parse(R"([
        {"at": 1, "axis": "Joystick Move Y", "value": -0.5, "within": 4,
         "until": {"rig": "MachineRigs/BedRig", "angle": "tilt", "atMost": -40}},
        {"at": 2, "axis": "Mouse X", "value": 1, "source": "controls", "within": 0.5,
         "until": {"rig": "MachineRigs/CabRig", "angle": "look", "atLeast": -10, "atMost": 10}},
        {"at": 3, "axis": "Horizontal", "value": 1, "within": 2,
         "until": {"rig": "MachineRigs/ArmRig", "angle": "bucket", "atLeast": -1e3}},
        {"at": 4, "axis": "Drive Throttle", "value": 1, "within": 60,
         "until": {"active": "Canvas/TruckControls"}},
        {"at": 5, "axis": "Drive Throttle", "value": 1, "within": 60,
         "until": {"inactive": "Canvas/DrivoCanvas"}},
        {"at": 6, "axis": "Drive Throttle", "value": 1}
    ])",
                                        "s.json");
    const app::AxisAction& bed = heldAxis(script, 0);
    EXPECT_EQ(bed.value, -0.5f);
    ASSERT_TRUE(bed.until.has_value());
    // The time bound is kept inside the condition's optional, not on the axis action, so a hold
    // without "until" has nowhere to carry one.
    EXPECT_DOUBLE_EQ(bed.until->within, 4.0);
    const auto& tilt = std::get<app::RigAngleCondition>(bed.until->condition);
    EXPECT_EQ(tilt.rig, "MachineRigs/BedRig");
    EXPECT_EQ(tilt.angle, app::RigAngleCondition::Angle::Tilt);
    // A bound left out stays empty and is not read as 0. A lower bound of 0 beside an upper bound
    // of -40 would be a range no angle can meet.
    EXPECT_FALSE(tilt.atLeast.has_value());
    // Comparing an optional with a plain number is true only when it holds that number, so this
    // also proves the bound was given.
    EXPECT_EQ(tilt.atMost, -40.0f);

    const app::AxisAction& cab = heldAxis(script, 1);
    EXPECT_EQ(cab.source, app::AxisAction::Source::Controls);
    // With both bounds given the condition is a band, here from -10 to 10 degrees.
    const auto& band = std::get<app::RigAngleCondition>(cab.until->condition);
    EXPECT_EQ(band.angle, app::RigAngleCondition::Angle::Look);
    EXPECT_EQ(band.atLeast, -10.0f);
    EXPECT_EQ(band.atMost, 10.0f);

    // Its lower bound is written -1e3: exponent form is read as a number, and -1000 lies within
    // the ±100000 degrees allowed.
    EXPECT_EQ(std::get<app::RigAngleCondition>(heldAxis(script, 2).until->condition).angle,
              app::RigAngleCondition::Angle::Bucket);

    // "active" and "inactive" are read into the same condition type and differ only in its flag,
    // so each case must check the flag as well as the path.
    const auto& shown = std::get<app::ActiveCondition>(heldAxis(script, 3).until->condition);
    EXPECT_EQ(shown.path, "Canvas/TruckControls");
    EXPECT_TRUE(shown.active);
    const auto& hidden = std::get<app::ActiveCondition>(heldAxis(script, 4).until->condition);
    EXPECT_EQ(hidden.path, "Canvas/DrivoCanvas");
    EXPECT_FALSE(hidden.active);

    EXPECT_FALSE(heldAxis(script, 5).until.has_value()) << "a plain hold, as before";
}

TEST(ClosedLoopStepTest, ReadsAClickThatWaitsForItsButton) {
    const Script script = Script::parse(R"([
        {"at": 2, "click": "Canvas/LoaderUIbtn", "waits": 5},
        {"at": 3, "click": "Canvas/DrivoUIbtn"}
    ])",
                                        "s.json");
    // The wait is an optional number of seconds. Left out, it is empty, which is distinct from 0,
    // a value the reader refuses when it is written.
    EXPECT_EQ(std::get<app::ClickAction>(script.steps()[0].action).waits, 5.0);
    EXPECT_FALSE(std::get<app::ClickAction>(script.steps()[1].action).waits.has_value())
        << "a plain click is pressed at its time or refused";
}

// One faulty step and a part of the message it must bring. The expected text is matched as a
// substring, so a case may quote only the words that matter to it.
struct BadClosedLoopStep {
    std::string step; // one step, without the brackets of the list
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failing case show its step as JSON.
void PrintTo(const BadClosedLoopStep& c, std::ostream* out) {
    *out << c.step;
}

class BadClosedLoopStepTest : public ::testing::TestWithParam<BadClosedLoopStep> {};

// Wraps the step in a list, parses it and examines the error. FAIL() stands straight after the
// parse, so a step that is accepted is reported with its text; an exception of another type is not
// caught here and fails the test as well.
TEST_P(BadClosedLoopStepTest, IsRefusedNamingTheStepAndTheFault) {
    try {
        Script::parse("[" + GetParam().step + "]", "loop.json");
        FAIL() << "accepted: " << GetParam().step;
    } catch (const Script::Error& error) {
        // The position counts from 0 and the time is the step's own "at". Each case is a lone step
        // at time 1, so this prefix fits them all; a new case must keep "at": 1.
        EXPECT_THAT(error.what(), HasSubstr("script \"loop.json\": step 0 (at 1): "));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().expected));
    }
}

// Only the inner keys, without braces, so that a case can append its bounds before closing the
// object.
constexpr const char* bedRig = R"("rig": "MachineRigs/BedRig", "angle": "tilt")";

// Builds a step around a condition given as raw JSON; the second argument follows it inside the
// step and supplies "within" unless replaced. For example heldUntil("true") ends in "until": true,
// "within": 5}, and passing "" leaves the time bound out.
std::string heldUntil(const std::string& until, const std::string& more = R"(, "within": 5)") {
    return R"({"at": 1, "axis": "Joystick Move Y", "value": -1, "until": )" + until + more + "}";
}

// Faults inside the condition itself: its shape, its paths, the angle's name, the bounds and stray
// keys. The last case puts "within" inside the condition and none on the step, which makes two
// faults; the expected text shows that the condition's own fault is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Until, BadClosedLoopStepTest,
    ::testing::Values(
        BadClosedLoopStep{heldUntil("true"), "\"until\" must be {\"rig\": PATH"},
        BadClosedLoopStep{heldUntil(R"({"flag": "bucketfilled"})"),
                          "{\"active\": PATH} or {\"inactive\": PATH}, found an object"},
        BadClosedLoopStep{heldUntil(R"({"rig": "", "angle": "tilt", "atMost": 1})"),
                          "until \"rig\" must be the path of an object with a rig, found \"\""},
        BadClosedLoopStep{heldUntil(R"({"rig": 3, "angle": "tilt", "atMost": 1})"),
                          "until \"rig\" must be the path of an object with a rig, found 3"},
        BadClosedLoopStep{heldUntil(R"({"rig": "R", "atMost": 1})"),
                          "until \"angle\" must be look, tilt or bucket, found nothing"},
        BadClosedLoopStep{heldUntil(R"({"rig": "R", "angle": "swing", "atMost": 1})"),
                          "until \"angle\" must be look, tilt or bucket, found \"swing\""},
        BadClosedLoopStep{heldUntil("{" + std::string(bedRig) + "}"),
                          "until a rig's angle needs \"atLeast\", \"atMost\" or both"},
        BadClosedLoopStep{heldUntil("{" + std::string(bedRig) + R"(, "atMost": "-40"})"),
                          "until \"atMost\" must be a number of degrees within ±100000, found "
                          "\"-40\""},
        BadClosedLoopStep{heldUntil("{" + std::string(bedRig) + R"(, "atLeast": 1e6})"),
                          "until \"atLeast\" must be a number of degrees within ±100000, found "
                          "1000000.0"},
        BadClosedLoopStep{heldUntil("{" + std::string(bedRig) + R"(, "atLeast": 5, "atMost": 4})"),
                          "until \"atLeast\" 5 is above \"atMost\" 4: no angle is both"},
        BadClosedLoopStep{heldUntil("{" + std::string(bedRig) + R"(, "atMost": 1, "by": 2})"),
                          "unknown key \"by\" in \"until\" (expected rig, angle, atLeast, atMost)"},
        BadClosedLoopStep{heldUntil(R"({"active": ""})"),
                          "until \"active\" must be an object's path, found \"\""},
        BadClosedLoopStep{heldUntil(R"({"inactive": null})"),
                          "until \"inactive\" must be an object's path, found null"},
        BadClosedLoopStep{heldUntil(R"({"active": "A", "inactive": "B"})"),
                          "until \"active\" or \"inactive\" names one object and nothing else"},
        BadClosedLoopStep{heldUntil(R"({"active": "A", "within": 5})", ""),
                          "names one object and nothing else"}));

// Faults between the condition and the rest of the step. "until" and "within" must come together,
// the bound must be a number above 0, and the held value may not be 0. A click takes no "until" at
// all, so there it is an unknown key.
INSTANTIATE_TEST_SUITE_P(
    Within, BadClosedLoopStepTest,
    ::testing::Values(
        BadClosedLoopStep{heldUntil(R"({"active": "A"})", ""),
                          "an axis held \"until\" a condition needs \"within\": the most seconds "
                          "to hold it"},
        BadClosedLoopStep{heldUntil(R"({"active": "A"})", R"(, "within": 0)"),
                          "\"within\" must be a number of seconds above 0 (the longest hold), "
                          "found 0"},
        BadClosedLoopStep{heldUntil(R"({"active": "A"})", R"(, "within": -2)"), "found -2"},
        BadClosedLoopStep{heldUntil(R"({"active": "A"})", R"(, "within": "5")"), "found \"5\""},
        BadClosedLoopStep{R"({"at": 1, "axis": "Mouse X", "value": 1, "within": 5})",
                          "\"within\" bounds an \"until\"; give both or neither"},
        BadClosedLoopStep{
            R"({"at": 1, "axis": "Mouse X", "value": 0, "until": {"active": "A"}, "within": 5})",
            "an axis held \"until\" a condition needs a \"value\" other than 0"},
        BadClosedLoopStep{R"({"at": 1, "click": "A", "until": {"active": "A"}})",
                          "unknown key \"until\" in a click step"}));

// The wait follows the rule of "within", a number above 0, and belongs to click steps alone: a gui
// step refuses it as an unknown key.
INSTANTIATE_TEST_SUITE_P(
    Waits, BadClosedLoopStepTest,
    ::testing::Values(BadClosedLoopStep{R"({"at": 1, "click": "A", "waits": 0})",
                                        "\"waits\" must be a number of seconds above 0 (the "
                                        "longest wait for the button), found 0"},
                      BadClosedLoopStep{R"({"at": 1, "click": "A", "waits": true})", "found true"},
                      BadClosedLoopStep{R"({"at": 1, "gui": "Resume", "waits": 2})",
                                        "unknown key \"waits\" in a gui step"}));

} // namespace
