/*
 * Follows a snow level from loading through the freeze, Play, pause and outcome to the scene
 * change it leads to, checking panels, time scale, saved preferences, sent events and sounds along
 * the way. Outcomes are triggered on the manager or straight on the dialogs, while player input
 * goes through clicks on the canvas buttons. Delayed steps count game time, so they advance only
 * while the time scale is above zero. Scene loads land on a later frame, after which manager() and
 * dialogs() refer to the new scene's objects and older references are empty.
 */
#include "tests/game/flow/LevelFlowFixture.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/state/TerrainReset.h"
#include "kits/fpskit/Crosshair.h"

#include <limits>

namespace {

using testing_support::LevelFlowTest;

// Stands in for the terrain deformer: counts the resets it is asked for.
class CountingTerrain : public eng::BehaviourOf<CountingTerrain>, public TerrainReset {
public:
    void ResetTerrain() override { ++resets; }
    // Grows over the whole test, so the tests compare running totals.
    int resets = 0;
};

TEST_F(LevelFlowTest, LevelFreezesHalfASecondAfterLoadUntilPlayIsPressed) {
    startLevel();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(active("Canvas/DrivoCanvas"));
    EXPECT_FALSE(active("Canvas/PlayButton"));

    // The two waits add up to the half second: 0.45 s must still find time running, and the
    // further 0.05 s must find it frozen.
    seconds(0.45);
    EXPECT_EQ(timeScale(), 1.0f) << "still running just before 0.5 s";
    seconds(0.05);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(active("Canvas/PlayButton"));
    EXPECT_TRUE(active("Canvas/PauseBtn"));
    EXPECT_FALSE(active("Canvas/DrivoCanvas"));

    seconds(3);
    EXPECT_EQ(timeScale(), 0.0f) << "frozen until Play";
    // Cleared by hand because it is static; finding it true afterwards shows that Play turned it
    // on.
    kits::fpskit::Crosshair::drawCrosshair = false;
    click("Canvas/PlayButton");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(active("Canvas/DrivoCanvas"));
    EXPECT_TRUE(active("Canvas/PauseBtn"));
    EXPECT_FALSE(active("Canvas/PlayButton"));
    EXPECT_TRUE(kits::fpskit::Crosshair::drawCrosshair);
    EXPECT_TRUE(manager().gamePlayed());
    EXPECT_EQ(sounds(), std::vector<std::string>{"ButtonClick"});
}

TEST_F(LevelFlowTest, SuccessOpensItsDialogFiveSecondsLaterAndUnlocksTheNextLevel) {
    setPref("Tank1", 1);
    // Starts at 1 so that the 0 expected once the dialog opens is a visible write.
    setPref("InventoryStoredToLoad", 1);
    startPlaying(8);
    // The pause button goes at once, but the panel, the frozen time and the counters wait for the
    // dialog five seconds later.
    manager().OnSuccessAfter();
    EXPECT_FALSE(active("Canvas/PauseBtn"));

    seconds(4.95);
    EXPECT_FALSE(active("Canvas/successPanel"));
    seconds(0.05);
    EXPECT_TRUE(active("Canvas/successPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(pref("Tank1"), 2);
    EXPECT_EQ(pref("InventoryStoredToLoad"), 0);
    EXPECT_TRUE(GameDialogs::isGameOver);
    EXPECT_FALSE(active("Canvas/GameControls"));
    EXPECT_FALSE(kits::fpskit::Crosshair::drawCrosshair);
    EXPECT_EQ(events().back(), "level_started_GamePlay_Success_8");
    EXPECT_EQ(sounds().back(), "LevelComplete");
}

TEST_F(LevelFlowTest, AnOutcomeScheduledWhileFrozenWaitsForTimeToRun) {
    startFrozenLevel();
    manager().OnFailAfter(5);
    // Ten seconds of frames with the time scale at zero add nothing to the five-second delay; it
    // starts to count once Play is pressed.
    seconds(10);
    EXPECT_FALSE(active("Canvas/failedPanel"));
    click("Canvas/PlayButton");
    seconds(5);
    EXPECT_TRUE(active("Canvas/failedPanel"));
}

TEST_F(LevelFlowTest, TheFirstDialogOfTheSceneWins) {
    setPref("Tank1", 1);
    startPlaying(8);
    manager().OnFail();
    ASSERT_TRUE(active("Canvas/failedPanel"));
    // Set after the failure, so the 0 read below can only have been written by the success call
    // that follows.
    setPref("InventoryStoredToLoad", 7);

    // The second dialog of a scene still clears this preference, but stops short of the panel, the
    // level counter and the event.
    dialogs().Dia_Success();
    EXPECT_EQ(pref("InventoryStoredToLoad"), 0) << "still written on a repeated call";
    EXPECT_FALSE(active("Canvas/successPanel"));
    EXPECT_EQ(pref("Tank1"), 1) << "counters not advanced";
    EXPECT_FALSE(sent("level_started_GamePlay_Success_8"));
}

TEST_F(LevelFlowTest, AFailureAfterSuccessOnlyStopsTheMusicAndResetsTheTerrain) {
    startPlaying();
    auto& terrain = object("LevelController").addComponent<CountingTerrain>();
    // The controller object doubles as the terrain holder, so the dialogs find the counting
    // component on it.
    dialogs().ExcavatorManager = &object("LevelController");
    dialogs().Dia_Success();
    ASSERT_EQ(terrain.resets, 1);
    // Taken after the success, to show that the late failure leaves the failure counter alone.
    const int onfailBefore = pref("onfail");
    auto* music = object("Main Camera").getComponent<eng::AudioSource>();
    ASSERT_TRUE(music->isPlaying());

    // Music was still playing after the success. This call stops it and resets the terrain a
    // second time, with no panel, count or event.
    dialogs().Dia_Failed();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(terrain.resets, 2);
    EXPECT_FALSE(active("Canvas/failedPanel"));
    EXPECT_EQ(pref("onfail"), onfailBefore);
    EXPECT_FALSE(sent("level_started_GamePlay_Fail_8"));
}

TEST_F(LevelFlowTest, FailureDialogShowsEvenWithoutMusicOnTheMainCamera) {
    startPlaying(3);
    eng::destroy(*object("Main Camera").getComponent<eng::AudioSource>());
    // Gives the destroy a frame to finish, so the failure runs with no audio source on the camera.
    frames(1);
    manager().OnFail();
    EXPECT_TRUE(active("Canvas/failedPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    EXPECT_EQ(events().back(), "level_started_GamePlay_Fail_3");
    EXPECT_EQ(sounds().back(), "LevelFail");
}

// The saved failure counter before and after a single failure.
struct FailureCount {
    int stored;
    int after;
};
class FailureCounter : public LevelFlowTest, public ::testing::WithParamInterface<FailureCount> {};

// The counter goes up by one and returns to 0 from 4 upwards: 3 becomes 4, while 4 and an
// out-of-range 9 both become 0. A negative value simply counts up, so -3 becomes -2.
TEST_P(FailureCounter, CyclesThroughFiveValues) {
    setPref("onfail", GetParam().stored);
    startPlaying();
    manager().OnFail();
    EXPECT_EQ(pref("onfail"), GetParam().after);
}
INSTANTIATE_TEST_SUITE_P(Values, FailureCounter,
                         ::testing::Values(FailureCount{0, 1}, FailureCount{3, 4},
                                           FailureCount{4, 0}, FailureCount{9, 0},
                                           FailureCount{-3, -2}));

// The counter is a saved preference, so it survives the reloads between failures and runs 1, 2, 3,
// 4, 0.
TEST_F(LevelFlowTest, FiveFailuresInARowBringTheCounterBackToZero) {
    startPlaying();
    for (int failure = 1; failure <= 5; ++failure) {
        manager().OnFail();
        // A scene counts only its first dialog, so a restart has to come between failures. The
        // last one needs none, as the counter is read straight away.
        if (failure < 5) {
            click("Canvas/failedPanel/RestartBtn");
            frames(2); // the reload lands
        }
    }
    EXPECT_EQ(pref("onfail"), 0);
}

TEST_F(LevelFlowTest, PauseThenResumeLeavesTimeRunningAndThePauseButtonVisible) {
    startPlaying(4);
    click("Canvas/PauseBtn");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(active("Canvas/pausedPanel"));
    EXPECT_FALSE(active("Canvas/GameControls"));
    EXPECT_FALSE(active("Canvas/PauseBtn"));
    EXPECT_EQ(events().back(), "level_started_GamePlay_Pause_4");

    click("Canvas/pausedPanel/ResumeBtn");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(active("Canvas/PauseBtn"));
    EXPECT_FALSE(active("Canvas/pausedPanel"));
    EXPECT_FALSE(active("Canvas/GameControls")) << "resume does not bring the controls back";
}

TEST_F(LevelFlowTest, RestartPressedTwiceInOneFrameReloadsOnce) {
    startPlaying();
    click("Canvas/PauseBtn");
    // The reference turns empty when its object is destroyed, which is how the reload is detected
    // below.
    eng::Ref<GameManager1> before = &manager();
    click("Canvas/pausedPanel/RestartBtn");
    // Pressed again before any frame has run, while the old scene is still there; the event must
    // not be sent twice.
    click("Canvas/pausedPanel/RestartBtn");
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(std::count(events().begin(), events().end(), "level_started_GamePlay_Restart_8"), 1);

    frames(1);
    EXPECT_FALSE(before) << "the scene was reloaded";
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, "Snow_GP");
    EXPECT_FALSE(active("Canvas/pausedPanel"));
    // Half a second in the new scene brings the same freeze as a first load.
    seconds(0.5);
    EXPECT_EQ(timeScale(), 0.0f) << "the reloaded level freezes for Play again";
}

// The dialogs' restart reaches the level controller without knowing its
// class: play starts at once in the scene that is leaving, and the reload
// lands the next frame. With no controller in the scene it is a missing
// reference, as any unassigned one.
TEST_F(LevelFlowTest, ResetLevelStartsPlayThroughTheLevelControllerAndReloads) {
    // Left frozen without pressing Play, so gamePlayed() can only become true through
    // resetLevel().
    startFrozenLevel();
    eng::Ref<GameManager1> before = &manager();
    dialogs().resetLevel();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(active("Canvas/DrivoCanvas"));
    EXPECT_TRUE(manager().gamePlayed());
    frames(1);
    EXPECT_FALSE(before) << "the scene was reloaded";
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, "Snow_GP");

    // Removes the controller of the reloaded scene and keeps its dialogs, which then have nothing
    // to start play through.
    eng::destroy(manager());
    frames(1);
    EXPECT_THROW(dialogs().resetLevel(), eng::MissingReferenceError);
}

// The level index and tweenCheck before and after Continue. Rows that leave out the tween values
// expect 3 to become 4.
struct NextLevel {
    int from;
    int to;
    int tweenBefore = 3;
    int tweenAfter = 4;
};
class NextButton : public LevelFlowTest, public ::testing::WithParamInterface<NextLevel> {};

TEST_P(NextButton, AdvancesTheLevelAndReturnsToTheLevelList) {
    startPlaying(GetParam().from);
    GlobalScripts::tweenCheck = GetParam().tweenBefore;
    // Opens the dialog without the five-second delay, so Continue can be clicked at once.
    manager().OnSuccess();
    click("Canvas/successPanel/ContinueBtn");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, GetParam().to);
    EXPECT_EQ(GlobalScripts::tweenCheck, GetParam().tweenAfter);
    EXPECT_EQ(timeScale(), 1.0f);
    // The event carries the level just finished, not the one advanced to.
    EXPECT_EQ(events().back(), "level_started_GamePlay_Next_" + std::to_string(GetParam().from));
    frames(1);
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, "LevelSelection");
}
constexpr int Largest = std::numeric_limits<int>::max();
constexpr int Smallest = std::numeric_limits<int>::min();
// Levels below 8 go up by one, and 8 or more return to 0, so 7 gives 8 and 12 gives 0. At the
// largest int tweenCheck stays where it is instead of adding one; the smallest level index just
// goes up by one.
INSTANTIATE_TEST_SUITE_P(Levels, NextButton,
                         ::testing::Values(NextLevel{7, 8}, NextLevel{8, 0}, NextLevel{0, 1},
                                           NextLevel{12, 0},
                                           // the extremes neither wrap nor overflow
                                           NextLevel{Largest, 0, Largest, Largest},
                                           NextLevel{Smallest, Smallest + 1, -1, 0}));

TEST_F(LevelFlowTest, HomeReportsAndLoadsTheMainMenu) {
    startPlaying(2);
    click("Canvas/PauseBtn");
    click("Canvas/pausedPanel/HomeBtn");
    // The event goes out with the click, while the main menu becomes the active scene on the next
    // frame.
    EXPECT_EQ(events().back(), "level_started_GamePlay_Home_2");
    frames(1);
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, "MainMenu_Snow");
}

TEST_F(LevelFlowTest, TimeUpStopsOnlyTheDialogsRoutines) {
    startLevel(5);
    // Stops short of the half-second freeze, so the controller's level start is still waiting when
    // time runs out.
    seconds(0.2);
    setPref("InventoryStoredToLoad", 1);
    dialogs().Dia_TimesUp();
    EXPECT_TRUE(active("Canvas/failedPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(pref("InventoryStoredToLoad"), 0);
    EXPECT_EQ(events().back(), "level_started_GamePlay_TimeUp_5");

    // The dialog stopped time, so it is set running by hand. 0.2 s and 0.4 s together pass the 0.5
    // s mark, and the Play button appears because only the dialogs' own routines were stopped.
    eng::Time::setTimeScale(1.0f);
    seconds(0.4);
    EXPECT_TRUE(active("Canvas/PlayButton")) << "the controller's level start still ran";
}

TEST_F(LevelFlowTest, SuccessWithoutNextHidesTheContinueButton) {
    startPlaying();
    // Passing true hides the mobile controls at once and leaves the success panel without its
    // Continue button.
    manager().OnSuccessAfter(true);
    EXPECT_FALSE(active("Canvas/mobileControls"));
    seconds(5);
    EXPECT_TRUE(active("Canvas/successPanel"));
    EXPECT_FALSE(active("Canvas/successPanel/ContinueBtn"));
}

TEST_F(LevelFlowTest, EndingALevelResetsTheTerrainThroughItsDeformer) {
    startPlaying();
    auto& holder = scene().createObject("ExcavatorManager");
    auto& terrain = holder.addComponent<CountingTerrain>();
    dialogs().ExcavatorManager = &holder;
    // Both calls come before a frame runs, so the same scene and holder serve both, and each adds
    // one reset.
    dialogs().Btn_Main();
    dialogs().Btn_Restart();
    EXPECT_EQ(terrain.resets, 2);

    // A holder without the component is the failing case: the dialogs log it by object name and
    // still open the failure panel.
    dialogs().ExcavatorManager = &scene().createObject("NoDeformer");
    dialogs().Dia_Failed();
    EXPECT_TRUE(active("Canvas/failedPanel"))
        << "a holder without a deformer is reported, not fatal";
    EXPECT_TRUE(log().contains("GameDialogs: 'NoDeformer' carries no terrain deformer"));
}

TEST_F(LevelFlowTest, QuittingFromALevelMarksTheInventory) {
    startPlaying();
    // Cleared after the start so that the 1 read below comes from quitting.
    setPref("InventoryStoredToLoad", 0);
    eng::Application::quit();
    frames(1);
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(pref("InventoryStoredToLoad"), 1);
}

TEST_F(LevelFlowTest, CommercialBreakClosesBackToTheMobileControls) {
    startPlaying();
    GameDialogs::rateUsFlag = true;
    dialogs().Dia_CommercialBreak();
    EXPECT_TRUE(active("Canvas/commercialpanel"));
    EXPECT_FALSE(GameDialogs::rateUsFlag);
    // Hides the controls and stops time by hand, so that closing the panel has something to
    // restore.
    object("Canvas/mobileControls").setActive(false);
    eng::Time::setTimeScale(0.0f);

    click("Canvas/commercialpanel/CloseBtn");
    EXPECT_FALSE(active("Canvas/commercialpanel"));
    EXPECT_TRUE(active("Canvas/mobileControls"));
    EXPECT_TRUE(active("Canvas/PauseBtn"));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(LevelFlowTest, ResumeButtonRestartsTheMusic) {
    startPlaying();
    // The failure stops the music and freezes time, which gives the resume call both to bring
    // back.
    manager().OnFail();
    dialogs().Btn_Resume();
    // The log text is matched letter for letter as the dialogs write it.
    EXPECT_TRUE(log().contains("btn_resue"));
    EXPECT_TRUE(object("Main Camera").getComponent<eng::AudioSource>()->isPlaying());
    EXPECT_EQ(timeScale(), 1.0f);
}

} // namespace
