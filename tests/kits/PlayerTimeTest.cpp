// The player's hold on the global time scale, through real frames (1/60 s of
// real time each): the ease back to 1 after the bullet-follow camera leaves
// 0.2, never from a pause at 0, never while the game holds it, bullet-time
// for a number of real seconds, and the player's own pause.
#include "kits/fpskit/PlayerTime.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using kits::fpskit::PlayerTime;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::frameStep;

class PlayerTimeTest : public testing_support::EngineTest {
protected:
    using Setup = std::function<void(PlayerTime&)>;

    // The setup runs inside the scene's builder, so a test can change the component's settings
    // before the first frame reads them. An empty setup is skipped, since calling an empty
    // std::function throws.
    void load(Setup setup = {}) {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", [setup = std::move(setup)](eng::Scene& s) {
            auto& time = s.createObject("Player").addComponent<PlayerTime>();
            if (setup) {
                setup(time);
            }
        });
        // One frame runs here, so the tests that call load() count their own frames from a scene
        // that is already up.
        start(std::move(scenes)).frame();
    }
    // Dereferences what getComponent returns without a check, so load() has to come first.
    PlayerTime& player() { return *object("Player").getComponent<PlayerTime>(); }
    void setScale(float scale) { eng::Time::setTimeScale(scale); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

// The ease covers 0.8 at rate / 60 a frame: 0.8 * 60 = 48 frames at rate 1, 24 at rate 2 and 96 at
// rate 0.5. The counts in the table must be even, because the test steps through them in halves.
TEST_F(PlayerTimeTest, TheScaleLeftAtTwoTenthsEasesBackToExactlyOneAndStays) {
    struct Case {
        float rate;
        int framesToOne; // 0.8 of the way at rate / 60 a frame
    };
    for (const Case c : {Case{1.0f, 48}, Case{2.0f, 24}, Case{0.5f, 96}}) {
        SCOPED_TRACE(c.rate);
        load([rate = c.rate](PlayerTime& t) { t.easeBackRate = rate; });
        setScale(0.2f);
        frames(1);
        EXPECT_NEAR(timeScale(), 0.2f + c.rate * frameStep, 1e-5f);
        // With the frame already run this makes half the count: at rate 1, 24 frames give 0.2 + 24
        // / 60 = 0.6.
        frames(c.framesToOne / 2 - 1);
        EXPECT_NEAR(timeScale(), 0.6f, 1e-4f) << "half way, in real time";
        // This stops one frame short of the full count. At rate 1 that is 47 frames and a scale of
        // about 0.983, so the ease may not jump to 1 early.
        frames(c.framesToOne / 2 - 1);
        EXPECT_LT(timeScale(), 1.0f);
        // One frame more than the sum needs, to absorb rounding in the added steps. The exact
        // comparison that follows holds only if the last step is cut off at 1 rather than passing
        // it.
        frames(2);
        EXPECT_EQ(timeScale(), 1.0f);
        frames(30);
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

TEST_F(PlayerTimeTest, APauseAtZeroIsNeverEasedNorAScaleAboveOne) {
    load();
    // At the default rate of 1 an ease from 0 would arrive after 60 frames, so 120 frames would
    // show it. The comparison is exact because the scale must not be touched at all.
    for (const float held : {0.0f, 2.0f, 1.0f}) {
        setScale(held);
        frames(120);
        EXPECT_EQ(timeScale(), held);
    }
}

TEST_F(PlayerTimeTest, NothingIsEasedWhileTheGameHoldsTheScale) {
    load();
    // A bullet flight: near frozen, held; its end leaves 0.2 and lets go.
    PlayerTime::hold(true);
    setScale(0.00002f);
    frames(90);
    EXPECT_EQ(timeScale(), 0.00002f);
    // 0.2 is the very value that is eased when nobody holds the scale, so only the hold can keep
    // it there for these 30 frames.
    setScale(0.2f);
    frames(30);
    EXPECT_EQ(timeScale(), 0.2f) << "still held";
    PlayerTime::hold(false);
    EXPECT_FALSE(PlayerTime::held());
    frames(1);
    EXPECT_NEAR(timeScale(), 0.2f + frameStep, 1e-5f);
    // Together with the frame before, this is 49 frames, one more than the 48 the ease needs.
    frames(48);
    EXPECT_EQ(timeScale(), 1.0f);
}

// No scene is loaded: the hold belongs to the class and not to a component, so it can be set with
// no player present. That is also why it needs the statics reset, or it would carry over into
// whatever runs next.
TEST_F(PlayerTimeTest, TheHoldIsProcessWideAndResetWithTheStatics) {
    PlayerTime::hold(true);
    EXPECT_TRUE(PlayerTime::held());
    eng::resetStatics();
    EXPECT_FALSE(PlayerTime::held());
}

TEST_F(PlayerTimeTest, BulletTimeSlowsTheGameForThatManyRealSecondsThenEasesBack) {
    load();
    player().startBulletTime(0.9f);
    EXPECT_TRUE(player().inBulletTime());
    EXPECT_EQ(timeScale(), 0.3f) << "at once";
    // 0.9 s is 54 frames, so after 53 there is one frame left and the scale must still be 0.3.
    frames(53);
    EXPECT_EQ(timeScale(), 0.3f);
    EXPECT_NEAR(player().bulletTimeLeft(), 0.9f - 53 * frameStep, 1e-4f);
    frames(3);
    EXPECT_FALSE(player().inBulletTime());
    EXPECT_GT(timeScale(), 0.3f) << "easing back";
    // From 0.3 the ease needs 0.7 * 60 = 42 frames, and some of those have already run.
    frames(45);
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PlayerTimeTest, ALaterBulletTimeExtendsOneRunningButNeverShortensIt) {
    load();
    player().startBulletTime(1.0f);
    frames(30);
    player().startBulletTime(0.1f);
    EXPECT_NEAR(player().bulletTimeLeft(), 0.5f, 1e-4f) << "not shortened";
    // The longer of the two times wins and they are not added: with 0.5 s left, asking for 2 s
    // gives 2 and not 2.5.
    player().startBulletTime(2.0f);
    EXPECT_EQ(player().bulletTimeLeft(), 2.0f);
    // 2 s is 120 frames, so this checks the last frame but one, and the three after it pass the
    // end.
    frames(119);
    EXPECT_EQ(timeScale(), 0.3f);
    frames(3);
    EXPECT_GT(timeScale(), 0.3f);
}

TEST_F(PlayerTimeTest, BulletTimeWaitsOutAPauseAndLeavesAHeldScaleAlone) {
    load();
    player().startBulletTime(0.5f);
    frames(6);
    // Six frames have gone, so about 0.4 s is left. The 120 paused frames would use that up
    // several times over if they counted.
    const float left = player().bulletTimeLeft();
    setScale(0.0f); // a dialog
    frames(120);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(player().bulletTimeLeft(), left) << "no seconds pass while paused";
    setScale(1.0f);
    // Bullet-time sets its scale again on the next frame, overriding the 1 that the dialog's end
    // wrote. That frame also spends 1/60 s, which is why the sum below takes off six frames and
    // not five.
    frames(1);
    EXPECT_EQ(timeScale(), 0.3f) << "the rest of it";

    PlayerTime::hold(true);
    setScale(0.05f);
    frames(5);
    EXPECT_EQ(timeScale(), 0.05f);
    EXPECT_NEAR(player().bulletTimeLeft(), left - 6 * frameStep, 1e-4f)
        << "the seconds run on while held";
}

TEST_F(PlayerTimeTest, BulletTimeStartedDuringAPauseBeginsWhenTheGameGoesOn) {
    load();
    setScale(0.0f);
    // Outside a pause this call changes the scale at once. Here it may only note the time, and the
    // first frame after the pause applies 0.3.
    player().startBulletTime(0.5f);
    EXPECT_EQ(timeScale(), 0.0f) << "a pause is not broken";
    frames(10);
    setScale(1.0f);
    frames(1);
    EXPECT_EQ(timeScale(), 0.3f);
}

TEST_F(PlayerTimeTest, ThePlayersPauseStopsTheGameAndGivesBackTheScaleItStopped) {
    load();
    setScale(0.5f);
    player().setPaused(true);
    EXPECT_TRUE(player().paused());
    EXPECT_EQ(timeScale(), 0.0f);
    frames(60);
    EXPECT_EQ(timeScale(), 0.0f);
    // If the second call stored the scale again it would store 0, and the 0.5 to give back would
    // be lost.
    player().setPaused(true); // again: nothing new remembered
    player().setPaused(false);
    EXPECT_FALSE(player().paused());
    EXPECT_EQ(timeScale(), 0.5f);
    frames(1);
    EXPECT_NEAR(timeScale(), 0.5f + frameStep, 1e-5f) << "then it eases on";

    setScale(0.0f);
    player().setPaused(true);
    player().setPaused(false);
    // The scale found by this pause was 0. Giving that back would leave the game stopped, since
    // nothing eases away from 0.
    EXPECT_EQ(timeScale(), 1.0f) << "a pause over a pause gives back normal speed";
}

TEST_F(PlayerTimeTest, ABulletTimeLengthThatMakesNoSenseIsRefusedNamingThePlayer) {
    load();
    // NaN is tried as well as a negative length because it compares false with everything, so a
    // plain "less than 0" test would let it through.
    for (const float bad : {-0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        player().startBulletTime(bad);
    }
    EXPECT_FALSE(player().inBulletTime());
    EXPECT_EQ(timeScale(), 1.0f);
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 2u);
    for (const std::string& line : reported) {
        EXPECT_THAT(line, HasSubstr("PlayerTime on 'Player'"));
        EXPECT_THAT(line, HasSubstr("bullet-time"));
    }
    player().startBulletTime(0.0f);
    EXPECT_FALSE(player().inBulletTime()) << "0 seconds is no bullet-time, and no fault";
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(PlayerTimeTest, SettingsThatMakeNoSenseAreReportedAndNeverStopTheGame) {
    // The bad values are set in the builder, and both reports are already there when load()
    // returns, before any bullet-time is asked for.
    load([](PlayerTime& t) {
        t.bulletTimeScale = 0.0f;
        t.easeBackRate = -1.0f;
    });
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_THAT(reported[0], HasSubstr("bulletTimeScale"));
    EXPECT_THAT(reported[1], HasSubstr("easeBackRate"));

    player().startBulletTime(0.5f);
    frames(5);
    EXPECT_EQ(timeScale(), 1.0f) << "a scale of 0 would stop the game for good";

    // Together with the five frames before, this outlasts the 0.5 s asked for, so what follows
    // tests the ease alone.
    frames(60);
    setScale(0.2f);
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f) << "straight back";
    EXPECT_EQ(errors().size(), 2u) << "reported once, not every frame";
}

TEST_F(PlayerTimeTest, ThePlayersTimeIsFoundAndReachedByName) {
    load();
    EXPECT_EQ(PlayerTime::current(), &player());
    // The arguments travel as a list of eng::Value, and call() returns true when it found and ran
    // the method, so a renamed method fails here.
    ASSERT_TRUE(player().call("startBulletTime", std::vector<eng::Value>{eng::Value(0.5f)}));
    EXPECT_EQ(timeScale(), 0.3f);
    ASSERT_TRUE(player().call("setPaused", std::vector<eng::Value>{eng::Value(true)}));
    EXPECT_EQ(timeScale(), 0.0f);
}

} // namespace
