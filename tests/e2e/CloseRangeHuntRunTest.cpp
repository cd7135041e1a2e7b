// Hunting level 13 (ten deer in 600 s) played by a slow hand: the player
// stands where he starts and takes a head shot only every so often. A deer
// shot at once comes back in its next life hunting the player and walks
// right up to him; it must neither carry him off the map nor be out of reach
// of his rifle: he stays on the ground where he stood, a shot at a deer that
// stands in him kills it, and the level ends by its rules, won by the kills
// or lost when its time runs out.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

// The hunting terrain: 400 m square round the player's start, its surface
// at y = 0.
constexpr double mapHalfWidth = 200.0;
constexpr double footing = 0.15;

const Json headAim = {{"nearest", "CharacterDamage"}, {"child", "STAG_ Head"}};
const Json bodyAim = {{"nearest", "CharacterDamage"}, {"body", true}};

// Play, then every `interval` seconds a shot at the nearest deer's head,
// aimed 3 s before; `bodyShotAt`, when given, is aimed at the body instead.
std::string slowHunterScript(double interval, double bodyShotAt = -1.0) {
    Json steps = Json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}}});
    for (double at = interval; at < 900.0; at += interval) {
        steps.push_back({{"at", at - 3.0}, {"aim", at == bodyShotAt ? bodyAim : headAim}});
        steps.push_back({{"at", at}, {"shoot", true}});
    }
    return steps.dump(1);
}

struct HuntRun {
    Json dump;
    std::string out;
};

class CloseRangeHuntRunTest : public ::testing::Test {
protected:
    HuntRun play(double seconds, const std::string& script) {
        const e2e_support::Finished r =
            runSnowbound({"run", "--scene", "GamePlay", "--level", "13", "--pref", "Tank2=4",
                          "--seconds", std::to_string(seconds), "--script",
                          dir.write("script.json", script), "--dump", dir.file("dump.json")},
                         dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return {Json::parse(TempDir::read(dir.file("dump.json"))), r.out};
    }

    static std::vector<double> positionOf(const Json& dump, const std::string& path) {
        return objectAt(dump, path)["position"].get<std::vector<double>>();
    }
    static void expectStandingWhereHeStarted(const Json& dump) {
        const std::vector<double> p = positionOf(dump, "Player");
        EXPECT_NEAR(p[1], 0.0, footing) << "on the ground at " << dump["time"] << " s";
        EXPECT_LT(std::abs(p[0]), mapHalfWidth);
        EXPECT_LT(std::abs(p[2]), mapHalfWidth);
        EXPECT_NEAR(std::hypot(p[0], p[2]), 0.0, 0.01) << "no deer carried him along";
    }
    // The active deer within `reach` metres of the player, across.
    static std::vector<std::string> deerWithin(const Json& dump, double reach) {
        const std::vector<double> player = positionOf(dump, "Player");
        std::vector<std::string> near;
        for (const Json& object : dump["objects"]) {
            const std::string path = object["path"];
            if (path != "Deer1" && path != "Deer2") {
                continue; // the two kinds of deer, each made once its kind first comes
            }
            const auto p = object["position"].get<std::vector<double>>();
            if (object["active"] == true &&
                std::hypot(p[0] - player[0], p[2] - player[2]) <= reach) {
                near.push_back(path);
            }
        }
        return near;
    }
    TempDir dir;
};

struct Outcome {
    const char* name;
    double interval; // seconds between shots
    const char* panel;
    const char* otherPanel;
    int tank2; // the saved counter of the hunting levels at the end
};

TEST_F(CloseRangeHuntRunTest, ASlowHunterStaysOnTheGroundAndTheLevelEndsByItsRules) {
    for (const Outcome& c : {Outcome{"a shot every 40 s: ten kills in time", 40,
                                     "Canvas/successPanel", "Canvas/failedPanel", 5},
                             Outcome{"a shot every 75 s: too few before the time is up", 75,
                                     "Canvas/failedPanel", "Canvas/successPanel", 4}}) {
        SCOPED_TRACE(c.name);
        const std::string script = slowHunterScript(c.interval);
        // Just before the third, sixth and ninth shots.
        bool walkedUp = false;
        for (const int shot : {3, 6, 9}) {
            const HuntRun run = play(shot * c.interval - 0.5, script);
            expectStandingWhereHeStarted(run.dump);
            walkedUp = walkedUp || !deerWithin(run.dump, 1.0).empty();
        }
        EXPECT_TRUE(walkedUp) << "deer came right up to him on the way";

        const HuntRun end = play(720, script);
        expectStandingWhereHeStarted(end.dump);
        EXPECT_EQ(objectAt(end.dump, c.panel)["activeInHierarchy"], true);
        EXPECT_EQ(objectAt(end.dump, c.otherPanel)["activeInHierarchy"], false);
        EXPECT_EQ(end.dump["prefs"]["Tank2"], c.tank2);
        EXPECT_LT(end.dump["time"].get<double>(), 600.0 + 5.0 + 5.0)
            << "over by the time limit and the dialog's delay";
        EXPECT_THAT(end.out, Not(HasSubstr("put back on the ground")))
            << "he never had to be brought back";
    }
}

// The fifth shot comes when a deer of a kind shot before has run up to the
// player and stands in him; the player looks down at its body and fires.
TEST_F(CloseRangeHuntRunTest, AShotAtADeerStandingInThePlayerKillsIt) {
    const std::string script = slowHunterScript(40, 200);
    const HuntRun before = play(199.5, script);
    ASSERT_FALSE(deerWithin(before.dump, 1.0).empty()) << "a deer has walked up to the player";
    const int enemiesLeft = before.dump["hunting"]["Enemies"].get<int>();

    const HuntRun after = play(201, script);
    EXPECT_EQ(after.dump["hunting"]["Enemies"], enemiesLeft - 1) << "one more deer down";
    EXPECT_TRUE(deerWithin(after.dump, 1.0).empty()) << "its corpse lies where it stood";
    EXPECT_EQ(after.dump["hunting"]["bulletCount"],
              before.dump["hunting"]["bulletCount"].get<int>() - 1);
    EXPECT_EQ(after.dump["hunting"]["flight"], false) << "too close for the bullet camera";
    EXPECT_EQ(after.dump["timeScale"], 1.0);
    expectStandingWhereHeStarted(after.dump);
}

} // namespace
