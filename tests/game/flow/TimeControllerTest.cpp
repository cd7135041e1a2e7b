/*
 * Runs a level timer in the gameplay scene and compares its text with the seconds played. Each
 * level takes its limit from a table by index; when it runs out, the timer shows its caption and
 * asks the level controller for a failure, whose dialog follows five seconds later. The time-out,
 * pause and attack-mode flags are static, so tests read and set them without the object. The timer
 * already runs during the half second before the level freezes for Play, and that time counts
 * against the limit.
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/ui/Text.h"
#include "game/flow/TimeController.h"

#include <limits>
#include <vector>

namespace {

using testing_support::LevelSceneTest;

class TimeControllerTest : public LevelSceneTest {
protected:
    // A timer with its countdown line, and its caption in a hidden panel
    // holding a continue button that grants the extra time.
    Build timer(std::vector<int> limits) {
        return [limits](eng::Scene& scene, eng::GameObject& canvas) {
            auto& counter = scene.createObject("TimerText", &canvas).addComponent<eng::Text>();
            eng::GameObject& captionPanel = panel(scene, canvas, "TimeUpPanel");
            auto& caption =
                scene.createObject("TimeUpText", &captionPanel).addComponent<eng::Text>();
            auto& controller = scene.createObject("Timer").addComponent<TimeController>();
            controller.timecounterText = &counter;
            controller.TimeUptext = &caption;
            controller.timeToCompleteLevels = limits;
            button<&TimeController::starton_failtime>(scene, captionPanel, "MoreTimeBtn",
                                                      controller);
        };
    }
    std::string shown() { return object("Canvas/TimerText").getComponent<eng::Text>()->text; }
    std::string caption() {
        return object("Canvas/TimeUpPanel/TimeUpText").getComponent<eng::Text>()->text;
    }
    // Plays frame by frame until the timer has handled a time-out.
    void playUntilTimeOut(double atMost) {
        // At 60 frames per second, 1.5 s allows at most 90 frames.
        for (int frame = 0; frame < atMost * 60 && !TimeController::isTimeOver; ++frame) {
            frames(1);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(TimeController::isTimeOver) << "no time-out within " << atMost << " s";
    }
};

struct Shown {
    int limit;
    double played; // seconds of play after Play; negative: the first frame only
    std::string text;
};
class TimerDisplay : public TimeControllerTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(TimerDisplay, ShowsMinutesAndSecondsWithALeadingZero) {
    const Shown& c = GetParam();
    // startScene alone lands one frame, so the text still shows the whole limit.
    if (c.played < 0) {
        startScene(0, timer({c.limit}));
    } else {
        startPlaying(0, timer({c.limit}));
        seconds(c.played);
    }
    EXPECT_EQ(shown(), c.text);
}
// Minutes get a leading zero at any size, so 600 s reads "010:00"; seconds get one only below ten.
// For the largest limit, single precision rounds the value to 2147483648. Divided by 60 that is
// about 35791394.1, and floats of that size are four apart, giving 35791396; the remainder is 8.
INSTANTIATE_TEST_SUITE_P(
    Limits, TimerDisplay,
    ::testing::Values(Shown{75, -1, "01:15"}, Shown{600, -1, "010:00"}, Shown{125, -1, "02:05"},
                      Shown{59, -1, "00:59"}, Shown{0, -1, "00:00"},
                      // Frozen for Play after 0.5 s: 9.5 s left.
                      Shown{10, 0, "00:09"}, Shown{75, 80, "00:00"},
                      // The largest limit still shows, without overflowing; its minutes
                      // come from a 32-bit division.
                      Shown{std::numeric_limits<int>::max(), -1, "035791396:08"}));

TEST_F(TimeControllerTest, CountsOnlyWhileTimeRunsAndTheGameIsNotPaused) {
    startScene(0, timer({60}));
    seconds(0.5);
    ASSERT_EQ(timeScale(), 0.0f);
    const std::string frozen = shown();
    // 59.5 s are left, and the fraction is dropped rather than rounded.
    EXPECT_EQ(frozen, "00:59");
    seconds(20);
    EXPECT_EQ(shown(), frozen) << "stands still while the level waits for Play";

    click("Canvas/PlayButton");
    seconds(2);
    EXPECT_EQ(shown(), "00:57");
    // Sets the flag alone; the time scale stays at 1, so it is the flag that stops the countdown.
    TimeController::isGamePaused = true;
    seconds(5);
    EXPECT_EQ(shown(), "00:57") << "no countdown while paused";
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(TimeController::isTimeOver);
}

TEST_F(TimeControllerTest, AttackModeBeginsOnceTenSecondsOfTheLimitHaveGone) {
    // Set before loading, so the check below shows that starting the timer clears it.
    TimeController::isAttackMode = true;
    startPlaying(0, timer({30}));
    EXPECT_FALSE(TimeController::isAttackMode) << "cleared when the timer starts";
    // With the half second before Play, 9.8 s have gone here and 10.1 s after the next step.
    seconds(9.3);
    EXPECT_FALSE(TimeController::isAttackMode);
    seconds(0.3);
    EXPECT_TRUE(TimeController::isAttackMode);
}

TEST_F(TimeControllerTest, TimeUpShowsTheCaptionAndTheFailureDialogFiveSecondsLater) {
    // Level index 1 takes the second limit, 3 s; 2.5 s of it have gone after the wait below.
    startPlaying(1, timer({40, 3}));
    seconds(2);
    EXPECT_FALSE(active("Canvas/TimeUpPanel"));
    playUntilTimeOut(1.5);
    EXPECT_TRUE(active("Canvas/TimeUpPanel"));
    EXPECT_EQ(caption(), "Time's Up You Are Late ");
    EXPECT_EQ(shown(), "00:00");

    // 4.9 s and 5.05 s bracket the delay of the failure dialog, which then stops time.
    seconds(4.9);
    EXPECT_FALSE(active("Canvas/failedPanel"));
    seconds(0.15);
    EXPECT_TRUE(active("Canvas/failedPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(shown(), "00:00");
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(TimeControllerTest, TimeUpAfterTheLevelSucceededOpensNoFailureDialog) {
    startPlaying(0, timer({2}));
    playUntilTimeOut(3);
    // The failure is already scheduled when the level succeeds; once due, it has to leave the
    // success panel alone.
    ASSERT_TRUE(failurePending());
    manager().OnSuccess();
    ASSERT_TRUE(active("Canvas/successPanel"));
    eng::Time::setTimeScale(1.0f); // time runs again (the Next button), the failure comes due
    seconds(6);
    EXPECT_FALSE(failurePending());
    EXPECT_FALSE(active("Canvas/failedPanel"));
    EXPECT_TRUE(active("Canvas/successPanel"));
}

TEST_F(TimeControllerTest, MoreTimeGrantsTenSecondsAndASecondTimeOut) {
    startPlaying(0, timer({2}));
    playUntilTimeOut(3);
    seconds(5.1);
    ASSERT_TRUE(active("Canvas/failedPanel"));

    click("Canvas/TimeUpPanel/MoreTimeBtn");
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_TRUE(active("Canvas/TimeUpPanel")) << "the caption stays up";
    eng::Time::setTimeScale(1.0f); // the player goes on
    frames(1);
    EXPECT_EQ(shown(), "00:10");
    // Emptied so that the second time-out has to write the caption again.
    object("Canvas/TimeUpPanel/TimeUpText").getComponent<eng::Text>()->text.clear();

    // Stays just under the ten granted seconds; the loop below then finds the exact frame.
    seconds(9.5);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(failurePending());
    playUntilTimeOut(1);
    EXPECT_EQ(caption(), "Time's Up You Are Late ");
    EXPECT_TRUE(failurePending()) << "a second failure is requested";
}

// `error` is the text expected after the component and object name.
struct BadTable {
    int level;
    std::vector<int> limits;
    std::string error;
};
class UntimedLevel : public TimeControllerTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(UntimedLevel, IsReportedAndShowsNoCountdown) {
    const BadTable& c = GetParam();
    startPlaying(c.level, timer(c.limits));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "TimeController on 'Timer': " + c.error)) << c.error;
    seconds(3);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(failurePending());

    // There is no countdown to extend, so the request brings a warning and leaves the error count
    // at one.
    object("Timer").getComponent<TimeController>()->starton_failtime();
    seconds(11);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "has no countdown to extend"));
    EXPECT_EQ(errorCount(), 1u) << "reported once";
}
// Covers an index past the end, an empty table, a negative index and a negative limit.
INSTANTIATE_TEST_SUITE_P(
    Tables, UntimedLevel,
    ::testing::Values(
        BadTable{5, {60, 60, 60}, "level index 5 has no entry in timeToCompleteLevels (length 3)"},
        BadTable{0, {}, "level index 0 has no entry in timeToCompleteLevels (length 0)"},
        BadTable{-1, {60}, "level index -1 has no entry in timeToCompleteLevels (length 1)"},
        BadTable{1, {60, -4}, "timeToCompleteLevels[1] is -4 s"}));

TEST_F(TimeControllerTest, TimeUpWithoutALevelControllerIsReported) {
    startScene(0, timer({1}), /*withController=*/false);
    playUntilTimeOut(2);
    EXPECT_TRUE(active("Canvas/TimeUpPanel"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "no GameManager1"));
    // Another second of frames checks that the missing controller is reported only once.
    seconds(1);
    EXPECT_EQ(errorCount(), 1u);
}

} // namespace
