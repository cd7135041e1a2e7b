// The air battle flown through the runner with a player's own steps: the
// plane goes where its nose points and turns by its sticks and bumpers, a
// pause holds everything of the flight and the guns, and the battle is won
// and lost by other hands than the recorded ones.
#include "engine/core/Math.h"
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::objectAt;
using FlightJson = nlohmann::json;

constexpr const char* planePath = "DAVUVA PLANE";
constexpr const char* cameraPath = "davuva plane main camera parent object/Main Camera";
constexpr const char* throttleButton = "xbox y button";
constexpr double runnerFrame = 1.0 / 60.0; // the runner's frame time unless --dt says

FlightJson flightStep(double at, const FlightJson& what) {
    FlightJson step = what;
    step["at"] = at;
    return step;
}

FlightJson holdButton(double at, const char* button, bool down = true) {
    return flightStep(at, {{"button", button}, {"down", down}});
}

FlightJson setAxis(double at, const char* axis, double value) {
    return flightStep(at, {{"axis", axis}, {"value", value}, {"source", "input"}});
}

FlightJson clickAt(double at, const char* path) {
    return flightStep(at, {{"click", path}});
}

// Play, then the throttle held for the rest of the run.
FlightJson playAndThrottle() {
    return FlightJson::array({clickAt(1, "Canvas/PlayButton"), holdButton(1.2, throttleButton)});
}

eng::Vec3 vec3Of(const FlightJson& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Where a dumped object's own axis points in the world.
eng::Vec3 worldAxis(const FlightJson& object, eng::Vec3 axis) {
    return eng::math::fromEuler(vec3Of(object["rotation"])) * axis;
}

// Signed degrees of a dumped Euler angle, read back in [0, 360).
float signedDegrees(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class AirBattleFlightRunTest : public ::testing::Test {
protected:
    // Runs the air battle with these steps for `seconds` (at `dt` a frame
    // when given) and returns its dump; every step must have been taken.
    FlightJson flyFor(const FlightJson& steps, double seconds, const std::string& dt = "") {
        std::vector<std::string> args{"run",
                                      "--scene",
                                      "AirCombat",
                                      "--seconds",
                                      fmt::format("{:.9f}", seconds),
                                      "--script",
                                      dir.write("flight.json", steps.dump()),
                                      "--dump",
                                      dir.file("flight-dump.json")};
        if (!dt.empty()) {
            args.insert(args.end(), {"--dt", dt});
        }
        const e2e_support::Finished r = e2e_support::runSnowbound(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "") << "every step should have been taken";
        return FlightJson::parse(TempDir::read(dir.file("flight-dump.json")));
    }
    TempDir dir;
};

struct Handling {
    std::string name;
    std::vector<FlightJson> steps; // between 6 s and 8 s, the throttle held throughout
    eng::Vec3 turnedBy;            // Euler degrees once the steps are done
};

void PrintTo(const Handling& handling, std::ostream* out) {
    *out << handling.name;
}

class AirBattleHandlingRunTest : public AirBattleFlightRunTest,
                                 public ::testing::WithParamInterface<Handling> {};

// At top speed and past the drawing board, the plane turns at its per-frame
// rates (60 frames a second here) and, its controls let go, flies on along
// its own nose: -x of its rotation.
// With two flight models on it, the throttle used to slide it sideways and
// the roll stick to make it dive.
TEST_P(AirBattleHandlingRunTest, TurnsByItsControlsAndFliesOnAlongItsOwnNose) {
    FlightJson steps = playAndThrottle();
    for (const FlightJson& step : GetParam().steps) {
        steps.push_back(step);
    }
    const FlightJson before = flyFor(steps, 9);
    const FlightJson after = flyFor(steps, 11);
    const FlightJson plane = objectAt(after, planePath);

    const eng::Vec3 turned = vec3Of(plane["rotation"]);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(signedDegrees(turned[axis]), GetParam().turnedBy[axis], 0.5f)
            << "axis " << axis;
    }
    EXPECT_EQ(plane["rotation"], objectAt(before, planePath)["rotation"]) << "still turning";

    const eng::Vec3 nose = worldAxis(plane, eng::Vec3(-1, 0, 0));
    const eng::Vec3 travelled =
        vec3Of(plane["position"]) - vec3Of(objectAt(before, planePath)["position"]);
    EXPECT_NEAR(glm::length(travelled), 60.0f, 0.5f) << "two seconds at top speed";
    EXPECT_GT(glm::dot(glm::normalize(travelled), nose), 0.99999f)
        << "travelled " << travelled.x << ", " << travelled.y << ", " << travelled.z;

    // The camera sits behind the plane and looks the way it flies.
    const FlightJson camera = objectAt(after, cameraPath);
    EXPECT_LT(glm::dot(vec3Of(camera["position"]) - vec3Of(plane["position"]), nose), -10.0f);
    EXPECT_GT(glm::dot(worldAxis(camera, eng::Vec3(0, 0, 1)), nose), 0.99999f);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AirBattleHandlingRunTest,
    ::testing::Values(
        Handling{"ThrottleAlone", {}, {0, 0, 0}},
        // 0.2 degrees a frame for two seconds.
        Handling{"RightBumper",
                 {holdButton(6, "xbox right bumper"), holdButton(8, "xbox right bumper", false)},
                 {0, 24, 0}},
        Handling{"LeftBumper",
                 {holdButton(6, "xbox left bumper"), holdButton(8, "xbox left bumper", false)},
                 {0, -24, 0}},
        // The stick's value in degrees a frame, about the plane's z.
        Handling{"VerticalStickPitches",
                 {setAxis(6, "Vertical", 0.25), setAxis(8, "Vertical", 0)},
                 {0, 0, 30}},
        Handling{"VerticalStickBackPitches",
                 {setAxis(6, "Vertical", -0.125), setAxis(8, "Vertical", 0)},
                 {0, 0, -15}},
        // Twice the stick's value a frame about the nose: the plane rolls
        // and keeps its line.
        Handling{"HorizontalStickRolls",
                 {setAxis(6, "Horizontal", 0.25), setAxis(8, "Horizontal", 0)},
                 {60, 0, 0}}),
    [](const ::testing::TestParamInfo<Handling>& info) { return info.param.name; });

// A pause from `pauseAt` to `resumeAt`: how it is asked for, what the player
// does under it, and a time after the resume to look at the battle.
struct PauseCase {
    std::string name;
    std::vector<FlightJson> before; // the player's steps before the pause
    double pauseAt;
    bool byKey; // the P key, else the pause button
    std::vector<FlightJson> during;
    double resumeAt;
    double lookAt; // in the run without the pause
};

void PrintTo(const PauseCase& pause, std::ostream* out) {
    *out << pause.name;
}

class AirBattlePauseRunTest : public AirBattleFlightRunTest,
                              public ::testing::WithParamInterface<PauseCase> {
protected:
    FlightJson unpaused() const {
        FlightJson steps = playAndThrottle();
        for (const FlightJson& step : GetParam().before) {
            steps.push_back(step);
        }
        return steps;
    }
    FlightJson paused() const {
        const PauseCase& c = GetParam();
        FlightJson steps = unpaused();
        if (c.byKey) {
            steps.push_back(flightStep(c.pauseAt, {{"key", "P"}, {"down", true}}));
            steps.push_back(flightStep(c.pauseAt + 0.1, {{"key", "P"}, {"down", false}}));
        } else {
            steps.push_back(clickAt(c.pauseAt, "Canvas/PauseBtn"));
        }
        for (const FlightJson& step : c.during) {
            steps.push_back(step);
        }
        steps.push_back(clickAt(c.resumeAt, "Canvas/pausedPanel/ResumeBtn"));
        return steps;
    }
};

// A pause is a stretch in which nothing of the battle happens: the run
// paused for a while is, that while later, where the unpaused run is. The
// speed used to drain away under the pause (0.5 a frame before it, 0.08
// after), and the player's presses and the enemies' guns fired at time
// scale 0.
TEST_P(AirBattlePauseRunTest, NothingOfTheFlightOrTheGunsChangesUnderIt) {
    const PauseCase& c = GetParam();
    // The key is read in the HUD's pass, after that frame's flight: its
    // pause holds a frame less than the button's.
    const double pauseLength = c.resumeAt - c.pauseAt - (c.byKey ? runnerFrame : 0.0);
    const FlightJson expected = flyFor(unpaused(), c.lookAt);
    const FlightJson actual = flyFor(paused(), c.lookAt + pauseLength);

    ASSERT_EQ(actual["timeScale"], 1.0) << "the pause was resumed";
    const eng::Vec3 flown = vec3Of(objectAt(expected, planePath)["position"]);
    const eng::Vec3 pausedFlown = vec3Of(objectAt(actual, planePath)["position"]);
    EXPECT_NEAR(glm::distance(pausedFlown, flown), 0.0f, 1e-3f)
        << "paused run at " << pausedFlown.x << ", unpaused at " << flown.x;
    EXPECT_EQ(objectAt(actual, planePath)["rotation"], objectAt(expected, planePath)["rotation"]);
    for (const char* text : {"Canvas/ammotext", "Canvas/healthtext", "Canvas/killedtext"}) {
        EXPECT_EQ(objectAt(actual, text)["text"], objectAt(expected, text)["text"]) << text;
    }
    for (int icon = 0; icon < 4; ++icon) {
        const std::string path = "Canvas/WeaponIcons/Icon" + std::to_string(icon);
        EXPECT_EQ(objectAt(actual, path)["active"], objectAt(expected, path)["active"]) << path;
    }
    for (int enemy = 1; enemy <= 4; ++enemy) {
        const std::string path = "EnemyPlane" + std::to_string(enemy);
        EXPECT_NEAR(glm::distance(vec3Of(objectAt(actual, path)["position"]),
                                  vec3Of(objectAt(expected, path)["position"])),
                    0.0f, 1e-2f)
            << path;
    }
    EXPECT_EQ(actual["aircombat"], expected["aircombat"]);
}

std::vector<FlightJson> firePresses(double from, double until) {
    std::vector<FlightJson> presses;
    for (double at = from; at < until; at += 0.25) {
        presses.push_back(holdButton(at, "Flight Fire"));
    }
    return presses;
}

// The gun and switch buttons, the throttle and the brake, the sticks: all
// given under the pause and let go before the resume.
std::vector<FlightJson> everyControlUnder(double from, double until) {
    std::vector<FlightJson> steps = firePresses(from, until);
    steps.push_back(holdButton(from, "Flight Switch Weapon"));
    steps.push_back(holdButton(from, "xbox a button"));
    steps.push_back(holdButton(from, "xbox x button"));
    steps.push_back(holdButton(from, "xbox right bumper"));
    steps.push_back(setAxis(from, "Vertical", 1));
    steps.push_back(setAxis(from, "Horizontal", -1));
    for (const char* button : {"xbox a button", "xbox x button", "xbox right bumper"}) {
        steps.push_back(holdButton(until, button, false));
    }
    steps.push_back(setAxis(until, "Vertical", 0));
    steps.push_back(setAxis(until, "Horizontal", 0));
    return steps;
}

std::vector<FlightJson> coastingFrom(double at) {
    return {holdButton(at, throttleButton, false)};
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, AirBattlePauseRunTest,
    ::testing::Values(
        PauseCase{"ThrottleHeldThroughIt", {}, 3, false, everyControlUnder(3.5, 5.5), 6, 10},
        PauseCase{"CoastingAtTopSpeed", coastingFrom(6), 8, false, everyControlUnder(8.5, 12.5), 13,
                  16},
        PauseCase{"ByTheKey", coastingFrom(6), 8, true, firePresses(8.5, 10), 11, 14},
        // The enemies are firing at the plane as it comes down their line.
        PauseCase{"UnderTheEnemiesFire", {}, 28.5, false, {}, 31, 30.5}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

// Other hands than the recorded ones: another weapon, a slower hand, another
// frame time. The plane's rates are per frame, so at 30 frames a second it
// flies half as fast and the battle takes longer.
struct BattleHand {
    std::string name;
    std::vector<FlightJson> steps; // after Play at 1 s
    double seconds;
    std::string dt;
    bool won;
};

void PrintTo(const BattleHand& hand, std::ostream* out) {
    *out << hand.name;
}

class AirBattleHandRunTest : public AirBattleFlightRunTest,
                             public ::testing::WithParamInterface<BattleHand> {};

TEST_P(AirBattleHandRunTest, WinsWhenItFiresAndIsShotDownWhenItDoesNot) {
    const BattleHand& hand = GetParam();
    FlightJson steps = FlightJson::array({clickAt(1, "Canvas/PlayButton")});
    for (const FlightJson& step : hand.steps) {
        steps.push_back(step);
    }
    const FlightJson d = flyFor(steps, hand.seconds, hand.dt);
    if (hand.won) {
        EXPECT_EQ(d["aircombat"], FlightJson({{"Score", 1000}, {"Killed", 4}, {"Mode", 0}}));
        EXPECT_EQ(objectAt(d, "Canvas/killedtext")["text"], "4/4");
        EXPECT_EQ(objectAt(d, "Canvas/failedPanel")["activeInHierarchy"], false);
    } else {
        EXPECT_EQ(d["aircombat"], FlightJson({{"Score", 0}, {"Killed", 0}, {"Mode", 1}}));
        EXPECT_EQ(objectAt(d, "Canvas/failedPanel")["activeInHierarchy"], true);
        EXPECT_EQ(d["timeScale"], 0.0);
    }
}

std::vector<FlightJson> withPresses(std::vector<FlightJson> steps, double from, double until,
                                    double every) {
    for (double at = from; at < until; at += every) {
        steps.push_back(holdButton(at, "Flight Fire"));
    }
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Hands, AirBattleHandRunTest,
    ::testing::Values(
        BattleHand{"FirstWeaponFastPresses",
                   withPresses({holdButton(1.2, throttleButton)}, 1.5, 40, 0.3), 40, "", true},
        BattleHand{
            "SlowHand",
            withPresses({holdButton(2, "Flight Switch Weapon"), holdButton(3, throttleButton),
                         holdButton(8, throttleButton, false)},
                        5, 40, 0.7),
            40, "", true},
        BattleHand{
            "ThirtyFramesASecond",
            withPresses({holdButton(1.2, "Flight Switch Weapon"), holdButton(1.2, throttleButton)},
                        1.5, 40, 0.5),
            40, "0.0333333", true},
        BattleHand{"LateThrottleNeverFires", {holdButton(4, throttleButton)}, 60, "", false},
        BattleHand{"ThrottleLetGoNeverFires",
                   {holdButton(2, throttleButton), holdButton(5.5, throttleButton, false)},
                   60,
                   "",
                   false},
        BattleHand{"ThirtyFramesASecondNeverFires",
                   {holdButton(1.2, throttleButton)},
                   90,
                   "0.0333333",
                   false}),
    [](const ::testing::TestParamInfo<BattleHand>& info) { return info.param.name; });

} // namespace
