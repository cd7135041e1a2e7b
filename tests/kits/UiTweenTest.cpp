// The UI tweens on real banners: each show plays (scale from nothing, slide
// in from an offset) in real time whatever the time scale, a hide mid-play
// leaves the rest pose, the game's enable-then-hide arms the next show, and
// each play is recorded.
#include "kits/uitween/UiTween.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "tests/engine/support/Near.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using kits::uitween::ScaleTween;
using kits::uitween::TransformTween;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::frameStep;

using engine_tests::expectNear;

// "Canvas/headshot": a hidden banner at (0, 200, 0), scale 2, with both
// tweens over 0.5 s, sliding in from 100 below.
class UiTweenTest : public testing_support::EngineTest {
protected:
    void load() {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", [](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("Canvas");
            eng::GameObject& banner = s.createObject("headshot", &canvas);
            banner.transform().setLocalPosition({0, 200, 0});
            banner.transform().setLocalScale({2, 2, 2});
            banner.addComponent<ScaleTween>();
            banner.addComponent<TransformTween>();
            // Hidden within the builder, before the first frame, so that loading counts as no
            // play: the first show in a test reads plays() as 1.
            banner.setActive(false);
        });
        start(std::move(scenes)).frame();
    }
    eng::GameObject& banner() { return object("Canvas/headshot"); }
    // Looks the component up on every call, so it still finds the right one after a test loads the
    // scene again.
    ScaleTween& scale() { return *banner().getComponent<ScaleTween>(); }
    TransformTween& slide() { return *banner().getComponent<TransformTween>(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(UiTweenTest, ShowingTheBannerPlaysBothTweensToItsRestPoseInRealTime) {
    // The same frame counts must hold at all three scales. At 0 a tween that ran on game time
    // would never leave its first pose.
    for (const float timeScale : {1.0f, 0.2f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        load();
        eng::Time::setTimeScale(timeScale);
        banner().setActive(true);
        // No frame has run since the show, so the starting pose must be set by the activation
        // itself, or the banner would appear at full size first.
        expectNear(banner().transform().localScale(), {0, 0, 0});
        expectNear(banner().transform().localPosition(), {0, 100, 0});
        EXPECT_TRUE(scale().playing());
        EXPECT_EQ(scale().plays(), 1);
        EXPECT_EQ(slide().plays(), 1);

        frames(15); // a quarter second of real time: half way
        expectNear(banner().transform().localScale(), {1, 1, 1}, 1e-3f);
        // The slide goes from 100 to 200, so half way is 150. It covers far larger numbers than
        // the scale does, hence the wider tolerance.
        expectNear(banner().transform().localPosition(), {0, 150, 0}, 0.1f);
        EXPECT_NEAR(scale().progress(), 0.5f, 1e-3f);

        frames(15);
        expectNear(banner().transform().localScale(), {2, 2, 2});
        expectNear(banner().transform().localPosition(), {0, 200, 0});
        EXPECT_FALSE(scale().playing());
        EXPECT_EQ(scale().completedPlays(), 1);
        EXPECT_EQ(slide().completedPlays(), 1);
        frames(30);
        expectNear(banner().transform().localScale(), {2, 2, 2});
        EXPECT_EQ(scale().plays(), 1) << "one show, one play";
    }
}

TEST_F(UiTweenTest, EveryShowPlaysAgainAndAHideMidPlayLeavesTheRestPose) {
    load();
    banner().setActive(true);
    // A third of the 30 frames a play takes, so both tweens are cut off on the way.
    frames(10);
    banner().setActive(false);
    expectNear(banner().transform().localScale(), {2, 2, 2});
    expectNear(banner().transform().localPosition(), {0, 200, 0});
    // A play that is cut off counts in plays() but not in completedPlays().
    EXPECT_EQ(scale().completedPlays(), 0);

    banner().setActive(true);
    EXPECT_EQ(scale().plays(), 2);
    EXPECT_EQ(scale().lastPlayFrame(), eng::Time::frameCount());
    expectNear(banner().transform().localScale(), {0, 0, 0}); // from nothing again
    // One frame more than a play needs, to allow for rounding. The rest scale must still be 2: a
    // value picked up in mid-play would be smaller.
    frames(31);
    EXPECT_EQ(scale().completedPlays(), 1);
    expectNear(scale().restScale(), {2, 2, 2});
}

TEST_F(UiTweenTest, TheGamesEnableThenHideArmsTheNextShow) {
    load();
    // The bullet camera's end: enable the tweens, then hide the banner.
    scale().setEnabled(false);
    slide().setEnabled(false);
    banner().setActive(true);
    EXPECT_EQ(scale().plays(), 0) << "disabled tweens do not play";
    banner().setActive(false);

    scale().setEnabled(true);
    slide().setEnabled(true);
    EXPECT_EQ(scale().plays(), 0) << "enabled while hidden: nothing yet";
    banner().setActive(true);
    EXPECT_EQ(scale().plays(), 1);
    EXPECT_EQ(slide().plays(), 1);
}

TEST_F(UiTweenTest, WithDisableWhenDoneATweenPlaysOnceUntilEnabledAgain) {
    load();
    // When the play ends the tween disables itself, and hiding and showing the banner does not
    // enable it again. Only setEnabled(true) does.
    scale().disableWhenDone = true;
    banner().setActive(true);
    frames(32);
    EXPECT_FALSE(scale().enabled());
    expectNear(banner().transform().localScale(), {2, 2, 2});

    banner().setActive(false);
    banner().setActive(true);
    EXPECT_EQ(scale().plays(), 1) << "shown again, not re-armed";
    EXPECT_EQ(slide().plays(), 2) << "the slide has no such setting";
    scale().setEnabled(true);
    EXPECT_EQ(scale().plays(), 2) << "enabled on a shown banner: plays now";
}

TEST_F(UiTweenTest, AZeroDurationShowsTheRestPoseAtOnceAndABadOneIsReportedAndPlaysAsZero) {
    load();
    scale().duration = 0.0f;
    slide().duration = -1.0f;
    banner().setActive(true);
    // No frame has run: a play of no length finishes within the show and counts as completed.
    expectNear(banner().transform().localScale(), {2, 2, 2});
    expectNear(banner().transform().localPosition(), {0, 200, 0});
    EXPECT_EQ(scale().completedPlays(), 1);
    EXPECT_EQ(slide().completedPlays(), 1);
    const auto reported = errors();
    // Only the negative duration is reported. Zero is a valid setting.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], HasSubstr("TransformTween on 'Canvas/headshot'"));
    EXPECT_THAT(reported[0], HasSubstr("duration"));

    slide().duration = std::numeric_limits<float>::quiet_NaN();
    banner().setActive(false);
    banner().setActive(true);
    // The duration is checked at each show, so the second bad value adds a second report.
    EXPECT_EQ(errors().size(), 2u);
    expectNear(banner().transform().localPosition(), {0, 200, 0});
}

TEST_F(UiTweenTest, AScaleTweenFromAFractionGrowsFromThatFraction) {
    load();
    // The start is a fraction of the rest scale, axis by axis, and not a scale of its own: 2 *
    // (0.5, 1, 0) = (1, 2, 0).
    scale().from = {0.5f, 1.0f, 0.0f};
    scale().duration = 1.0f;
    banner().setActive(true);
    expectNear(banner().transform().localScale(), {1, 2, 0});
    frames(30);
    // Half of the 1 s has passed, so each axis is midway to 2: x from 1 to 1.5, z from 0 to 1,
    // while y starts at rest and does not move.
    expectNear(banner().transform().localScale(), {1.5f, 2, 1}, 1e-3f);
    EXPECT_NEAR(scale().progress(), 30 * frameStep, 1e-4f);
}

} // namespace
