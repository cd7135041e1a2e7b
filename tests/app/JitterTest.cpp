// Another hand on the same script: the perturbation a seed gives, its bounds,
// and what it leaves alone.
#include "app/Jitter.h"
#include "app/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using app::jittered;
using app::ScriptStep;

// Going through the script parser gives the tests steps with the indexes and action types a script
// file would yield.
std::vector<ScriptStep> stepsOf(const std::string& json) {
    return app::Script::parse(json, "jitter.json").steps();
}

// std::get throws when the step holds another kind of action, so a wrong index fails the test
// instead of reading unrelated data.
const app::AxisAction& axisOf(const ScriptStep& step) {
    return std::get<app::AxisAction>(step.action);
}

// Steps far enough apart that no shift can carry one past another.
const char* spacedSteps = R"([
    {"at": 1, "click": "Canvas/PlayButton"},
    {"at": 2, "axis": "Mouse X", "value": -1},
    {"at": 3, "axis": "Mouse X", "value": 0},
    {"at": 4, "axis": "Joystick Move Y", "value": 0.5},
    {"at": 6, "axis": "Joystick Move Y", "value": 0},
    {"at": 7, "touch": [{"x": 100, "y": 100, "phase": "began"}]},
    {"at": 8, "touch": [{"x": 300, "y": 200, "phase": "moved"}]},
    {"at": 9, "touch": [{"x": 300, "y": 200, "phase": "ended"}]},
    {"at": 10, "pointer": {"x": 50, "y": 50}},
    {"at": 11, "pointer": {"x": 60, "y": 40, "down": true}},
    {"at": 12, "pointer": {"x": 160, "y": 240}},
    {"at": 13, "pointer": {"x": 260, "y": 40, "down": false}},
    {"at": 14, "pointer": {"x": 900, "y": 900}}
])";

// The same hand again: every time, value and position as before.
void expectSameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
    // The loop indexes b by a's length, so a difference in size has to end the helper here.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].index, b[i].index);
        // Exact equality on purpose: one seed must repeat the same number, not a close one.
        EXPECT_EQ(a[i].at, b[i].at) << "step " << i;
        // Each kind of action is compared by its own field; a click has none of these, so its
        // index and time are what is checked.
        if (const auto* axis = std::get_if<app::AxisAction>(&a[i].action)) {
            EXPECT_EQ(axis->value, axisOf(b[i]).value) << "step " << i;
        }
        if (const auto* touch = std::get_if<app::TouchAction>(&a[i].action)) {
            EXPECT_EQ(touch->touches.front().position,
                      std::get<app::TouchAction>(b[i].action).touches.front().position);
        }
        if (const auto* pointer = std::get_if<app::PointerAction>(&a[i].action)) {
            EXPECT_EQ(pointer->position, std::get<app::PointerAction>(b[i].action).position);
        }
    }
}

TEST(JitterTest, OneSeedIsOneHandAndAnotherSeedAnotherHand) {
    const std::vector<ScriptStep> steps = stepsOf(spacedSteps);
    expectSameSteps(jittered(steps, 7), jittered(steps, 7));
    const std::vector<ScriptStep> one = jittered(steps, 1);
    const std::vector<ScriptStep> two = jittered(steps, 2);
    // Counts the steps whose time differs between the two seeds. The total must equal the number
    // of steps, so a single time left unshifted, or shifted alike for both seeds, fails the test.
    int differ = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        differ += one[i].at != two[i].at ? 1 : 0;
    }
    EXPECT_EQ(differ, static_cast<int>(steps.size())) << "each step moves its own way per seed";
    EXPECT_NE(axisOf(one[1]).value, axisOf(two[1]).value);
}

// The numbers come from a generator whose algorithm the standard fixes and a
// mapping of our own, so every build on every machine plays seed 1 alike.
TEST(JitterTest, TheSameSeedGivesTheSameNumbersOnEveryBuild) {
    const std::vector<ScriptStep> hand = jittered(stepsOf(R"([
        {"at": 1, "axis": "Mouse X", "value": 0.5},
        {"at": 2, "axis": "Mouse X", "value": 0}
    ])"),
                                                  1);
    // The first step moves by about 0.0285 s, the value 0.5 is scaled by about 1.14, and the 1 s
    // hold shrinks to about 0.844 s. A change to the generator, to the mapping or to the order of
    // the draws would alter these figures, and with them what a known seed plays.
    EXPECT_NEAR(hand[0].at, 1.0285321581, 1e-9);
    // The value is a float, so its tolerance is wider than the one for the times, which are
    // doubles.
    EXPECT_NEAR(axisOf(hand[0]).value, 0.5700058, 1e-6);
    EXPECT_NEAR(hand[1].at - hand[0].at, 0.8436779339, 1e-9);
}

TEST(JitterTest, EveryPerturbationStaysWithinItsBound) {
    const std::vector<ScriptStep> recorded = stepsOf(spacedSteps);
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<ScriptStep> hand = jittered(recorded, seed);
        // Steps 2 and 4 are left out: they end the holds begun by steps 1 and 3, so their times
        // follow from a start plus a stretched length. The 2 s hold may change by 0.4 s on top of
        // its start's shift, so its length is checked instead.
        for (const std::size_t i : {0, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
            EXPECT_LE(std::abs(hand[i].at - recorded[i].at), app::maxShift + 1e-12) << i;
        }
        // The holds: 1 s and 2 s recorded.
        EXPECT_GE(hand[2].at - hand[1].at, 0.8 - 1e-12);
        EXPECT_LE(hand[2].at - hand[1].at, 1.2 + 1e-12);
        // Recorded from 4 to 6, so 2 s times 0.8 gives 1.6 and times 1.2 gives 2.4.
        EXPECT_GE(hand[4].at - hand[3].at, 1.6 - 1e-12);
        EXPECT_LE(hand[4].at - hand[3].at, 2.4 + 1e-12);
        // Recorded as -1. A factor of 1.2 would give -1.2, which must be held at -1, while 0.8
        // gives the weakest value, -0.8.
        const float full = axisOf(hand[1]).value;
        EXPECT_GE(full, -1.0f) << "no stick goes past its end";
        EXPECT_LE(full, -0.8f);
        // Recorded as 0.5, so the range is 0.5 times 0.8 to 0.5 times 1.2.
        EXPECT_GE(axisOf(hand[3]).value, 0.4f);
        EXPECT_LE(axisOf(hand[3]).value, 0.6f);
        // Exactly zero, because a small remainder would leave the axis pushed after the let-go.
        EXPECT_EQ(axisOf(hand[2]).value, 0.0f) << "a let-go stays a let-go";
        // The touch moved (200, 100) from where it began, the pointer (100,
        // 200) and then (200, 0) from its press; both reach 0.8 to 1.2 as far.
        const eng::Vec2 began = std::get<app::TouchAction>(hand[5].action).touches[0].position;
        const eng::Vec2 moved = std::get<app::TouchAction>(hand[6].action).touches[0].position;
        const eng::Vec2 ended = std::get<app::TouchAction>(hand[7].action).touches[0].position;
        EXPECT_EQ(began, eng::Vec2(100.0f, 100.0f)) << "the finger comes down where it did";
        // Recovers the factor from x and then requires the same one for y. With 1.1 the finger
        // would go to (320, 210): 220 / 200 and 110 / 100 both give 1.1, so the drag keeps its
        // direction.
        const float touchReach = (moved.x - 100.0f) / 200.0f;
        EXPECT_GE(touchReach, 0.8f);
        EXPECT_LE(touchReach, 1.2f);
        EXPECT_FLOAT_EQ((moved.y - 100.0f) / 100.0f, touchReach) << "along the same line";
        // Both were recorded at (300, 200). They stay equal only if one factor serves the whole
        // gesture, not a fresh one for each step.
        EXPECT_EQ(ended, moved) << "it lifts where it moved to";
        const auto pointerAt = [&](std::size_t i) {
            return std::get<app::PointerAction>(hand[i].action).position;
        };
        EXPECT_EQ(pointerAt(8), eng::Vec2(50.0f, 50.0f)) << "a move with the button up";
        EXPECT_EQ(pointerAt(9), eng::Vec2(60.0f, 40.0f));
        // Measured from the press at (60, 40): the recorded move to (160, 240) is an offset of
        // (100, 200), so dividing by these gives the factor on either axis.
        const float pointerReach = (pointerAt(10).x - 60.0f) / 100.0f;
        EXPECT_GE(pointerReach, 0.8f);
        EXPECT_LE(pointerReach, 1.2f);
        EXPECT_FLOAT_EQ((pointerAt(10).y - 40.0f) / 200.0f, pointerReach);
        // The release was recorded at (260, 40), 200 to the right of the press, and must share the
        // factor of the move before it.
        EXPECT_FLOAT_EQ((pointerAt(11).x - 60.0f) / 200.0f, pointerReach) << "up to the release";
        EXPECT_EQ(pointerAt(12), eng::Vec2(900.0f, 900.0f)) << "after the release, as recorded";
    }
}

// Close steps: a click, a short drag a tenth of a second after it, a step at
// 0.1 s, and steps written out of time order.
TEST(JitterTest, StepsKeepTheOrderOfTheirTimesAndNoneMovesBeforeZero) {
    const std::vector<ScriptStep> recorded = stepsOf(R"([
        {"at": 0.1, "key": "P", "down": true},
        {"at": 2, "click": "Canvas/LoaderUIbtn"},
        {"at": 2.1, "axis": "Joystick Move Y", "value": 1},
        {"at": 2.15, "axis": "Joystick Move Y", "value": 0},
        {"at": 2.2, "click": "Canvas/DrivoUIbtn"},
        {"at": 5, "button": "xbox y button", "down": false},
        {"at": 4.9, "button": "xbox y button", "down": true}
    ])");
    // Positions in the file sorted by recorded time: step 6 at 4.9 comes before step 5 at 5.
    const std::vector<std::size_t> timeOrder{0, 1, 2, 3, 4, 6, 5};
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<ScriptStep> hand = jittered(recorded, seed);
        // Recorded at 0.1, so an unchecked shift back by more than that would make the time
        // negative.
        EXPECT_GE(hand[0].at, 0.0);
        for (std::size_t k = 1; k < timeOrder.size(); ++k) {
            // Equal times are allowed: a step may be pushed up against its neighbour but not past
            // it.
            EXPECT_GE(hand[timeOrder[k]].at, hand[timeOrder[k - 1]].at)
                << "step " << timeOrder[k] << " after step " << timeOrder[k - 1];
        }
        // Strictly later, unlike the check above: with equal times the recorded 0.05 s push would
        // have no length left.
        EXPECT_GT(hand[3].at, hand[2].at) << "the drag keeps a length";
        // The result keeps file order even where that is not time order, so positions in the
        // jittered list still match those in the recorded one.
        EXPECT_EQ(hand[6].index, 6u) << "the steps stay where the file has them";
    }
}

TEST(JitterTest, WhatAClosedLoopStepWaitsForIsLeftAsRecorded) {
    const std::vector<ScriptStep> recorded = stepsOf(R"([
        {"at": 2, "click": "Canvas/LoaderUIbtn", "waits": 5},
        {"at": 3, "axis": "Joystick Move Y", "value": -0.5, "within": 10,
         "until": {"rig": "MachineRigs/BedRig", "angle": "tilt", "atMost": -40}},
        {"at": 20, "axis": "Joystick Move Y", "value": 1}
    ])");
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<ScriptStep> hand = jittered(recorded, seed);
        EXPECT_EQ(std::get<app::ClickAction>(hand[0].action).waits, 5.0);
        const app::AxisAction& held = axisOf(hand[1]);
        // Must stop the test here, since reading an empty optional below is undefined.
        ASSERT_TRUE(held.until.has_value());
        EXPECT_DOUBLE_EQ(held.until->within, 10.0);
        const auto& tilt = std::get<app::RigAngleCondition>(held.until->condition);
        EXPECT_EQ(tilt.rig, "MachineRigs/BedRig");
        EXPECT_EQ(tilt.atMost, -40.0f);
        // Recorded as -0.5, so the factors 1.2 and 0.8 give -0.6 and -0.4.
        EXPECT_GE(held.value, -0.6f) << "the hand's strength is still its own";
        EXPECT_LE(held.value, -0.4f);
        // If the step at 3 were paired with this one as a 17 s hold, a stretch of 0.2 could move
        // it by 3.4 s. It must move by no more than an ordinary shift.
        EXPECT_LE(std::abs(hand[2].at - 20.0), app::maxShift + 1e-12)
            << "a hold that lets go by itself has no end step to stretch";
    }
}

TEST(JitterTest, AnEmptyScriptStaysEmpty) {
    // With no steps there is no first time or gesture to start from, and the result must simply be
    // empty.
    EXPECT_TRUE(jittered({}, 3).empty());
}

} // namespace
