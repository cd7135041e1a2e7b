// Hunting level 13 (ten deer in 600 s, one at a time) played by hands that
// keep to the ground. A slow hunter stands where he starts and takes a head
// shot only every so often: no deer carries him off, he never needs to be
// put back, and the level ends by its rules, won by the kills or lost when
// its time runs out. A hunter who walks up to a deer until its body is round
// his view, and fires there, kills it. A hunter who walks on and on stops at
// the map's edge, on the ground.
#include "tests/support/Sanitizers.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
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

// Every `interval` seconds of the run a shot at the nearest deer's head,
// aimed 3 s before.
HuntJson slowHunterSteps(double interval) {
    HuntJson steps = HuntJson::array();
    for (double at = interval; at < 900.0; at += interval) {
        steps.push_back({{"at", at - 3.0}, {"aim", headAim}});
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

// A deer's body: a box 0.8 m wide, 1.4 m high and 1.8 m long, its middle
// 0.9 m above the deer's feet, turned with the deer about the vertical.
constexpr double deerHalfWidth = 0.4;
constexpr double deerHalfHeight = 0.7;
constexpr double deerHalfLength = 0.9;
constexpr double deerBodyMiddle = 0.9;

// The active deer whose body holds the player's view (where a shot starts),
// if any.
std::optional<std::string> deerRoundTheView(const HuntJson& dump) {
    const std::vector<double> view = positionOf(dump, "Player/Main Camera");
    for (const HuntJson& object : dump["objects"]) {
        const std::string path = object["path"];
        if ((path != "Deer1" && path != "Deer2") || object["active"] != true) {
            continue;
        }
        const auto p = object["position"].get<std::vector<double>>();
        const double yaw = object["rotation"][1].get<double>() * std::acos(-1.0) / 180.0;
        const double dx = view[0] - p[0];
        const double dz = view[2] - p[2];
        const double across = dx * std::cos(yaw) - dz * std::sin(yaw);
        const double along = dx * std::sin(yaw) + dz * std::cos(yaw);
        const double up = view[1] - (p[1] + deerBodyMiddle);
        if (std::abs(across) <= deerHalfWidth && std::abs(up) <= deerHalfHeight &&
            std::abs(along) <= deerHalfLength) {
            return path;
        }
    }
    return std::nullopt;
}

struct Outcome {
    const char* name;
    double interval; // seconds of the run between shots
    const char* panel;
    const char* otherPanel;
    int tank2; // the saved counter of the hunting levels at the end
};

// Each kill from afar is followed by the bullet camera, which takes up to
// about 35 s of the run while the hunt's own clock all but stands still, and
// the next deer comes no sooner than 20 s of the hunt's clock after the last
// one came: a shot every 50 s of the run finds a deer at each aim (the deer
// is there 15 s or more before it), and the ten kills take about 250 s of
// the hunt's 600. A shot every 120 s leaves four deer when the time is up.
TEST(CloseRangeHuntRunTest, ASlowHunterStaysOnTheGroundAndTheLevelEndsByItsRules) {
    constexpr double endOfRun = 800.0; // past the level's end on either clock
    for (const Outcome& c : {Outcome{"a shot every 50 s: ten kills in time", 50,
                                     "Canvas/successPanel", "Canvas/failedPanel", 5},
                             Outcome{"a shot every 120 s: too few before the time is up", 120,
                                     "Canvas/failedPanel", "Canvas/successPanel", 4}}) {
        SCOPED_TRACE(c.name);
        const HuntJson steps = slowHunterSteps(c.interval);
        // Just before the third, sixth and ninth shots, those of them that
        // come before the end of the run. Each replays the hunt from its start,
        // minutes under the sanitizers, whose build checks the whole run below.
        for (const int shot : {3, 6, 9}) {
            if (shot * c.interval >= endOfRun || testing_support::underSanitizers) {
                continue;
            }
            const ScriptedRun run = hunt("13", shot * c.interval - 0.5, steps);
            expectStandingWhereHeStarted(run.dump);
        }

        const ScriptedRun end = hunt("13", endOfRun, steps);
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

// The level's first deer walks its round towards the player. He turns onto
// its body and walks at it, steps aside onto its line as it comes close and
// stops; the deer walks on into him until its body is round his view, and
// he fires there (the times are taken from a run of this script).
HuntJson pointBlankSteps() {
    return HuntJson::array({{{"at", 3}, {"aim", bodyAim}},
                            axisStep(4.0, "Vertical", 1),
                            axisStep(6.8, "Horizontal", -1),
                            axisStep(7.0, "Vertical", 0),
                            axisStep(7.0, "Horizontal", 0),
                            {{"at", 7.3}, {"shoot", true}}});
}

TEST(CloseRangeHuntRunTest, AShotAtADeerStandingInThePlayerKillsIt) {
    const HuntJson steps = pointBlankSteps();
    const ScriptedRun before = hunt("13", 7.28, steps);
    ASSERT_TRUE(deerRoundTheView(before.dump).has_value())
        << "a deer's body is round the player's view";
    expectOnTheGroundInsideTheMap(before.dump);
    const HuntJson& was = before.dump["hunting"];

    const ScriptedRun after = hunt("13", 8.5, steps);
    const HuntJson& is = after.dump["hunting"];
    EXPECT_EQ(is["Enemies"], was["Enemies"].get<int>() - 1) << "one more deer down";
    EXPECT_EQ(is["bulletCount"], was["bulletCount"].get<int>() - 1) << "with one bullet";
    EXPECT_TRUE(deerWithin(after.dump, 1.0).empty()) << "the shot deer is out of play";
    EXPECT_EQ(is["flight"], false) << "too close for the bullet camera";
    EXPECT_EQ(after.dump["timeScale"], 1.0);
    expectOnTheGroundInsideTheMap(after.dump);
    const std::vector<double> stood = positionOf(before.dump, "Player");
    const std::vector<double> stands = positionOf(after.dump, "Player");
    EXPECT_NEAR(std::hypot(stands[0] - stood[0], stands[2] - stood[2]), 0.0, 0.01)
        << "the deer did not carry him along";
    EXPECT_THAT(after.finished.out, Not(HasSubstr(rescueWarning)));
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
