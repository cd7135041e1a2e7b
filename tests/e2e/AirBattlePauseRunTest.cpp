// The air battle's two pause screens, the level's pause panel and the HUD's
// own, open and close together whichever way the player pauses and resumes.
#include "tests/support/SnowboundProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::objectAt;
using e2e_support::runScripted;
using e2e_support::ScriptedRun;
using e2e_support::shown;
using PauseJson = nlohmann::json;

constexpr int HudPaused = 2;
constexpr int HudPlaying = 0;

struct PauseWay {
    std::string name;
    PauseJson steps; // at 2 s
};

struct ResumeWay {
    std::string name;
    PauseJson step; // at 3 s
};

const std::vector<PauseWay>& pauseWays() {
    static const std::vector<PauseWay> ways{
        {"the level's pause button", PauseJson::array({{{"at", 2}, {"click", "Canvas/PauseBtn"}}})},
        {"the P key", PauseJson::array({{{"at", 2}, {"key", "P"}, {"down", true}},
                                        {{"at", 2.1}, {"key", "P"}, {"down", false}}})},
    };
    return ways;
}

const std::vector<ResumeWay>& resumeWays() {
    static const std::vector<ResumeWay> ways{
        {"the pause panel's Resume", {{"at", 3}, {"click", "Canvas/pausedPanel/ResumeBtn"}}},
        {"the HUD's Resume", {{"at", 3}, {"gui", "Resume"}}},
    };
    return ways;
}

PauseJson withStep(PauseJson steps, const PauseJson& step) {
    steps.push_back(step);
    return steps;
}

// Play, the throttle held from 1.1 s on, then `steps`.
PauseJson flyingThen(const PauseJson& steps) {
    PauseJson all = PauseJson::array({e2e_support::buttonStep(1.1, "xbox y button", true)});
    for (const PauseJson& step : steps) {
        all.push_back(step);
    }
    return afterPlay(all);
}

std::vector<std::string> guiButtons(const PauseJson& dump) {
    std::vector<std::string> buttons;
    for (const PauseJson& draw : dump["gui"]) {
        if (draw["kind"] == "button") {
            buttons.push_back(draw["text"]);
        }
    }
    return buttons;
}

// How far the plane got from where it starts.
double flown(const PauseJson& dump) {
    return e2e_support::distanceBetween(PauseJson::array({203, 55, 180}),
                                        objectAt(dump, "DAVUVA PLANE")["position"]);
}

// Either way of pausing stops time, shows the level's pause panel and turns
// the HUD to its pause screen with "Resume" and "Main menu" drawn.
TEST(AirBattlePauseRunTest, EitherWayOfPausingShowsBothPauseScreens) {
    for (const PauseWay& pause : pauseWays()) {
        SCOPED_TRACE(pause.name);
        const ScriptedRun run = runScripted("AirCombat", 3, afterPlay(pause.steps));
        ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
        EXPECT_EQ(run.finished.err, "");
        EXPECT_EQ(run.dump["timeScale"], 0.0);
        EXPECT_EQ(run.dump["aircombat"]["Mode"], HudPaused);
        EXPECT_TRUE(shown(run.dump, "Canvas/pausedPanel"));
        EXPECT_FALSE(shown(run.dump, "Canvas/PauseBtn"));
        EXPECT_EQ(guiButtons(run.dump), (std::vector<std::string>{"Resume", "Main menu"}));
        const auto& events = run.dump["analytics"];
        EXPECT_EQ(std::count(events.begin(), events.end(), "level_started_GamePlay_Pause_8"), 1);
    }
}

// Every way of pausing with every way of resuming, the throttle held: time
// runs again, both pause screens are gone, the pause button is back and the
// plane flies on.
TEST(AirBattlePauseRunTest, EitherResumeEndsThePauseOpenedEitherWay) {
    for (const PauseWay& pause : pauseWays()) {
        for (const ResumeWay& resume : resumeWays()) {
            SCOPED_TRACE(pause.name + ", then " + resume.name);
            const PauseJson steps = withStep(pause.steps, resume.step);
            const ScriptedRun paused = runScripted("AirCombat", 3, flyingThen(pause.steps));
            const ScriptedRun resumed = runScripted("AirCombat", 4, flyingThen(steps));
            ASSERT_EQ(resumed.finished.exitCode, 0) << resumed.finished.err;
            EXPECT_EQ(resumed.finished.err, "") << "the step was taken";
            EXPECT_EQ(resumed.dump["timeScale"], 1.0);
            EXPECT_EQ(resumed.dump["aircombat"]["Mode"], HudPlaying);
            EXPECT_FALSE(shown(resumed.dump, "Canvas/pausedPanel"));
            EXPECT_TRUE(shown(resumed.dump, "Canvas/PauseBtn"));
            EXPECT_TRUE(guiButtons(resumed.dump).empty());
            EXPECT_GT(flown(resumed.dump), flown(paused.dump) + 1.0) << "it flies on";
        }
    }
}

// The pause panel's Restart reloads the battle, which freezes for its Play
// button and then runs: the HUD of the battle left behind holds no time at 0
// (the strict run would stop at a Play button that never shows).
TEST(AirBattlePauseRunTest, RestartFromThePauseStartsTheBattleAfresh) {
    const PauseJson steps = afterPlay(PauseJson::array({
        {{"at", 2}, {"click", "Canvas/PauseBtn"}},
        {{"at", 3}, {"click", "Canvas/pausedPanel/RestartBtn"}},
        {{"at", 5}, {"click", "Canvas/PlayButton"}},
    }));
    const ScriptedRun run = runScripted("AirCombat", 6, steps, {"--strict"});
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_EQ(run.dump["timeScale"], 1.0);
    EXPECT_EQ(run.dump["aircombat"]["Mode"], HudPlaying);
    EXPECT_FALSE(shown(run.dump, "Canvas/pausedPanel"));
    EXPECT_EQ(run.dump["analytics"], (PauseJson::array({"level_started_GamePlay_Pause_8",
                                                        "level_started_GamePlay_Restart_8"})));
}

// The HUD's "Main menu" on a pause opened by the level's pause button leaves
// for the main menu with time running.
TEST(AirBattlePauseRunTest, TheHudsMainMenuLeavesAPauseForTheMainMenu) {
    const PauseJson steps = afterPlay(PauseJson::array({
        {{"at", 2}, {"click", "Canvas/PauseBtn"}},
        {{"at", 3}, {"gui", "Main menu"}},
    }));
    const ScriptedRun run = runScripted("AirCombat", 4, steps, {"--strict"});
    ASSERT_EQ(run.finished.exitCode, 0) << run.finished.err;
    EXPECT_EQ(run.dump["scene"], "MainMenu_Snow");
    EXPECT_EQ(run.dump["timeScale"], 1.0);
}

} // namespace
