// Hunting level 13 (ten deer in 600 s) played by a slow hand: the player
// stands where he starts and takes a head shot only every so often. A deer
// shot at once comes back in its next life hunting the player and walks
// right up to him; it must neither carry him off the map nor be out of reach
// of his rifle: he stays on the ground where he stood, a shot at a deer that
// stands in him kills it, and the level ends by its rules, won by the kills
// or lost when its time runs out. A hunter who walks on and on stops at the
// map's edge, on the ground.
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::objectAt;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using e2e_support::shown;
using ::testing::HasSubstr;
using ::testing::Not;
using HuntJson = nlohmann::json;

// The hunting terrain: 400 m square round the player's start, its surface
// at y = 0; the player's capsule is 0.4 m round its middle.
constexpr double mapHalfWidth = 200.0;
constexpr double capsuleRadius = 0.4;
constexpr double footing = 0.15;
constexpr const char* rescueWarning = "put back on the ground";

const HuntJson headAim = {{"nearest", "CharacterDamage"}, {"child", "STAG_ Head"}};
const HuntJson bodyAim = {{"nearest", "CharacterDamage"}, {"body", true}};

// Every `interval` seconds a shot at the nearest deer's head, aimed 3 s
// before; the shot at `bodyShotAt`, when given, is aimed at the body instead.
HuntJson slowHunterSteps(double interval, double bodyShotAt = -1.0) {
    HuntJson steps = HuntJson::array();
    for (double at = interval; at < 900.0; at += interval) {
        steps.push_back({{"at", at - 3.0}, {"aim", at == bodyShotAt ? bodyAim : headAim}});
        steps.push_back({{"at", at}, {"shoot", true}});
    }
    return steps;
}

ScriptedRun hunt(const std::string& level, double seconds, const HuntJson& steps) {
    ScriptedRun run =
        runScripted("GamePlay", seconds, afterPlay(steps), {"--level", level, "--pref", "Tank2=4"});
    EXPECT_EQ(run.finished.exitCode, 0) << run.finished.err;
    return run;
}

std::vector<double> positionOf(const HuntJson& dump, const std::string& path) {
    return objectAt(dump, path)["position"].get<std::vector<double>>();
}

void expectOnTheGroundInsideTheMap(const HuntJson& dump) {
    const std::vector<double> p = positionOf(dump, "Player");
    EXPECT_NEAR(p[1], 0.0, footing) << "on the ground at " << dump["time"] << " s";
    EXPECT_LE(std::abs(p[0]), mapHalfWidth - capsuleRadius + 0.01);
    EXPECT_LE(std::abs(p[2]), mapHalfWidth - capsuleRadius + 0.01);
}

void expectStandingWhereHeStarted(const HuntJson& dump) {
    expectOnTheGroundInsideTheMap(dump);
    const std::vector<double> p = positionOf(dump, "Player");
    EXPECT_NEAR(std::hypot(p[0], p[2]), 0.0, 0.01) << "no deer carried him along";
}

// The active deer within `reach` metres of the player, across.
std::vector<std::string> deerWithin(const HuntJson& dump, double reach) {
    const std::vector<double> player = positionOf(dump, "Player");
    std::vector<std::string> near;
    for (const HuntJson& object : dump["objects"]) {
        const std::string path = object["path"];
        if (path != "Deer1" && path != "Deer2") {
            continue; // the two kinds of deer, each made once its kind first comes
        }
        const auto p = object["position"].get<std::vector<double>>();
        if (object["active"] == true && std::hypot(p[0] - player[0], p[2] - player[2]) <= reach) {
            near.push_back(path);
        }
    }
    return near;
}

struct Outcome {
    const char* name;
    double interval; // seconds between shots
    const char* panel;
    const char* otherPanel;
    int tank2; // the saved counter of the hunting levels at the end
};

TEST(CloseRangeHuntRunTest, ASlowHunterStaysOnTheGroundAndTheLevelEndsByItsRules) {
    for (const Outcome& c : {Outcome{"a shot every 40 s: ten kills in time", 40,
                                     "Canvas/successPanel", "Canvas/failedPanel", 5},
                             Outcome{"a shot every 75 s: too few before the time is up", 75,
                                     "Canvas/failedPanel", "Canvas/successPanel", 4}}) {
        SCOPED_TRACE(c.name);
        const HuntJson steps = slowHunterSteps(c.interval);
        // Just before the third, sixth and ninth shots.
        bool walkedUp = false;
        for (const int shot : {3, 6, 9}) {
            const ScriptedRun run = hunt("13", shot * c.interval - 0.5, steps);
            expectStandingWhereHeStarted(run.dump);
            walkedUp = walkedUp || !deerWithin(run.dump, 1.0).empty();
        }
        EXPECT_TRUE(walkedUp) << "deer came right up to him on the way";

        const ScriptedRun end = hunt("13", 720, steps);
        expectStandingWhereHeStarted(end.dump);
        EXPECT_TRUE(shown(end.dump, c.panel));
        EXPECT_FALSE(shown(end.dump, c.otherPanel));
        EXPECT_EQ(end.dump["prefs"]["Tank2"], c.tank2);
        EXPECT_LT(end.dump["time"].get<double>(), 600.0 + 5.0 + 5.0)
            << "over by the time limit and the dialog's delay";
        EXPECT_THAT(end.finished.out, Not(HasSubstr(rescueWarning)))
            << "he never had to be brought back";
    }
}

// The fifth shot comes when a deer of a kind shot before has run up to the
// player and stands in him; the player aims at its body and fires.
TEST(CloseRangeHuntRunTest, AShotAtADeerStandingInThePlayerKillsIt) {
    const HuntJson steps = slowHunterSteps(40, 200);
    const ScriptedRun before = hunt("13", 199.5, steps);
    ASSERT_FALSE(deerWithin(before.dump, 1.0).empty()) << "a deer has walked up to the player";
    const HuntJson& was = before.dump["hunting"];

    const ScriptedRun after = hunt("13", 201, steps);
    const HuntJson& is = after.dump["hunting"];
    EXPECT_EQ(is["Enemies"], was["Enemies"].get<int>() - 1) << "one more deer down";
    EXPECT_EQ(is["bulletCount"], was["bulletCount"].get<int>() - 1);
    EXPECT_TRUE(deerWithin(after.dump, 1.0).empty()) << "its corpse lies where it stood";
    EXPECT_EQ(is["flight"], false) << "too close for the bullet camera";
    EXPECT_EQ(after.dump["timeScale"], 1.0);
    expectStandingWhereHeStarted(after.dump);
}

struct LongWalk {
    const char* name;
    const char* axis;
    double value;
    int across;  // the position's index that reaches the edge: 0 x, 2 z
    double edge; // where the player's middle stops on it
};

// Level 10, the stick held for 50 s from the middle of the map: far more than
// the 200 m to the edge at the walk's speed.
TEST(CloseRangeHuntRunTest, AHunterWalkingOnStopsAtTheMapsEdge) {
    for (const LongWalk& c :
         {LongWalk{"forward", "Vertical", 1, 2, mapHalfWidth - capsuleRadius},
          LongWalk{"to the left", "Horizontal", -1, 0, -(mapHalfWidth - capsuleRadius)}}) {
        SCOPED_TRACE(c.name);
        const ScriptedRun run = hunt("10", 52, HuntJson::array({axisStep(1.5, c.axis, c.value)}));
        expectOnTheGroundInsideTheMap(run.dump);
        EXPECT_NEAR(positionOf(run.dump, "Player")[c.across], c.edge, 0.05);
        EXPECT_THAT(run.finished.out, Not(HasSubstr(rescueWarning))) << "walking is no fault";
    }
}

} // namespace
