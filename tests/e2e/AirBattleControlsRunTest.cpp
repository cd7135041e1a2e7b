// The plane's own controls played from a script as a player writes it: a
// plain `axis` or `button` step with the name the plane reads reaches it,
// and what it changes shows in the dump.
#include "tests/support/SnowboundProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::buttonStep;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using PlaneJson = nlohmann::json;

constexpr const char* ThePlane = "DAVUVA PLANE";
constexpr const char* TheCameraRig = "davuva plane main camera parent object";
constexpr const char* TheCannon = "DAVUVA PLANE/DAVUVA CANNON ANIMATED";
constexpr const char* TheOtherCannon = "DAVUVA PLANE/DAVUVA CANNON ANIMATED (1)";

// The current value of an animator's parameter, or null when it was never set.
PlaneJson parameterOf(const PlaneJson& dump, const std::string& path, const std::string& name) {
    for (const PlaneJson& animator : dump["animators"]) {
        if (animator["path"] == path) {
            return animator["parameters"].value(name, PlaneJson());
        }
    }
    return PlaneJson();
}

// The largest gap between two Euler angle triples, in degrees, across the
// 360 wrap.
double turnedBy(const PlaneJson& from, const PlaneJson& to) {
    double widest = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double gap = std::fmod(std::fabs(to[i].get<double>() - from[i].get<double>()), 360.0);
        widest = std::max(widest, std::min(gap, 360.0 - gap));
    }
    return widest;
}

PlaneJson rotationOf(const ScriptedRun& run, const std::string& path) {
    return e2e_support::objectAt(run.dump, path)["rotation"];
}

// How far the plane got from where it starts.
double flownBy(const ScriptedRun& run) {
    return e2e_support::distanceBetween(PlaneJson::array({203, 55, 180}),
                                        e2e_support::objectAt(run.dump, ThePlane)["position"]);
}

struct ParameterShown {
    std::string path;
    std::string name;
    PlaneJson value;
};

// The camera rig's Euler angle `about` (1: y, 2: z) ahead of the plane's.
struct RigOffset {
    int about;
    double degrees;
};

struct ControlCase {
    std::string control;
    PlaneJson steps;                                 // after Play
    std::vector<ParameterShown> shown = {};          // the animators' parameters it sets
    std::optional<std::string> turns = std::nullopt; // an object it turns, against a run without it
    std::optional<RigOffset> rig = std::nullopt;
    bool fliesFurther = false; // than without it
};

// Each axis and button the plane reads, each by a plain step: it reaches the
// plane, the change shows in the dump, and the runner warns of nothing.
TEST(AirBattleControlsRunTest, EachControlOfThePlaneReachesItFromAPlainStep) {
    constexpr double Seconds = 5.0;
    const std::vector<ControlCase> cases{
        {"Horizontal",
         PlaneJson::array({axisStep(1.5, "Horizontal", 1)}),
         {{ThePlane, "DAVUVA PLANE ROLL FLOAT", 1.0}},
         ThePlane},
        {"Vertical",
         PlaneJson::array({axisStep(1.5, "Vertical", -1)}),
         {{ThePlane, "DAVUVA PLANE PITCH FLOAT", -1.0}},
         ThePlane},
        {"Horizontal right stick",
         PlaneJson::array({axisStep(1.5, "Horizontal right stick", 0.5)}),
         {},
         TheCameraRig,
         RigOffset{1, 89.5}},
        {"Vertical right stick",
         PlaneJson::array({axisStep(1.5, "Vertical right stick", 0.5)}),
         {},
         TheCameraRig,
         RigOffset{2, 89.5}},
        {"Dpad down button, pressed once",
         PlaneJson::array(
             {axisStep(1.5, "Dpad down button", -1), axisStep(1.6, "Dpad down button", 0)}),
         {{ThePlane, "DAVUVA PLANE WHEELS BOOL", false}}},
        {"Dpad down button, pressed again after the lock-out",
         PlaneJson::array(
             {axisStep(1.5, "Dpad down button", -1), axisStep(1.6, "Dpad down button", 0),
              axisStep(3.0, "Dpad down button", -1), axisStep(3.1, "Dpad down button", 0)}),
         {{ThePlane, "DAVUVA PLANE WHEELS BOOL", true}}},
        {"xbox x button",
         PlaneJson::array({buttonStep(1.5, "xbox x button", true)}),
         {{ThePlane, "DAVUVA PLANE WEAPONS DOOR BOOL", true},
          {TheCannon, "DAVUVA CANNON BOOL", true},
          {TheOtherCannon, "DAVUVA CANNON BOOL", true}}},
        {"xbox y button",
         PlaneJson::array({buttonStep(1.5, "xbox y button", true)}),
         {{ThePlane, "DAVUVA PLANE EXAUST BOOL", true},
          {ThePlane, "DAVUVA PLANE IF FLYING FAST", true}},
         std::nullopt,
         std::nullopt,
         true},
        {"xbox left bumper",
         PlaneJson::array({buttonStep(1.5, "xbox left bumper", true)}),
         {{ThePlane, "DAVUVA PLANE YAW LEFT BOOL", true}},
         ThePlane},
        {"xbox right bumper",
         PlaneJson::array({buttonStep(1.5, "xbox right bumper", true)}),
         {{ThePlane, "DAVUVA PLANE YAW RIGHT BOOL", true}},
         ThePlane},
    };
    const ScriptedRun untouched = runScripted("AirCombat", Seconds, afterPlay(PlaneJson::array()));
    ASSERT_EQ(untouched.finished.exitCode, 0) << untouched.finished.err;
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.control);
        const ScriptedRun run = runScripted("AirCombat", Seconds, afterPlay(c.steps));
        ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
        EXPECT_EQ(run.finished.err, "");
        for (const ParameterShown& p : c.shown) {
            EXPECT_EQ(parameterOf(run.dump, p.path, p.name), p.value) << p.path << ": " << p.name;
        }
        if (c.turns) {
            EXPECT_GT(turnedBy(rotationOf(untouched, *c.turns), rotationOf(run, *c.turns)), 1.0)
                << *c.turns;
        }
        if (c.rig) {
            const PlaneJson plane = rotationOf(run, ThePlane);
            const PlaneJson rig = rotationOf(run, TheCameraRig);
            EXPECT_NEAR(rig[c.rig->about].get<double>() - plane[c.rig->about].get<double>(),
                        c.rig->degrees, 1e-3);
        }
        if (c.fliesFurther) {
            EXPECT_GT(flownBy(run), flownBy(untouched) + 1.0);
        }
    }
}

// The brake takes effect on a plane in flight: after the same throttle and a
// moment's coasting, a plane that brakes ends nearer its start than one that
// coasts on.
TEST(AirBattleControlsRunTest, BrakingAfterTheThrottleShortensTheFlight) {
    const PlaneJson throttle = PlaneJson::array(
        {buttonStep(1.5, "xbox y button", true), buttonStep(4.0, "xbox y button", false)});
    PlaneJson braking = throttle;
    braking.push_back(buttonStep(4.5, "xbox a button", true));
    const ScriptedRun coasted = runScripted("AirCombat", 8, afterPlay(throttle));
    const ScriptedRun braked = runScripted("AirCombat", 8, afterPlay(braking));
    ASSERT_EQ(coasted.finished.exitCode, 0) << coasted.finished.err;
    ASSERT_EQ(braked.finished.exitCode, 0) << braked.finished.err;
    EXPECT_LT(flownBy(braked) + 1.0, flownBy(coasted));
}

} // namespace
