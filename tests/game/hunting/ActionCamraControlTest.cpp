// The bullet-follow camera in a live hunting level: no flight under 8 units,
// the flights of 30 and 100 units (the yaw swing, the near-impact slow-down,
// the impact with its banner and effect), the hand-back with the time scale
// eased to 1 by the player, the kit's kill shot starting a flight, and the
// faults: bullet copies and effects left behind, a bullet gone before
// impact, the camera taken away mid-flight, a kill or a flight under the
// pause.
#include "tests/game/hunting/CreatureSceneFixture.h"

#include "engine/core/Runtime.h"
#include "game/hunting/ActionCamraControl.h"
#include "game/hunting/ViewCamera.h"
#include "kits/actioncam/ActionCamBullet.h"
#include "kits/fpskit/WeaponHit.h"
#include "kits/uitween/UiTween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using creature_tests::CreatureSceneTest;
using kits::fpskit::PlayerTime;

// Both tweens start disabled and the object inactive, so a test that later finds a tween enabled
// or a banner showing knows that the control under test switched it.
eng::GameObject& banner(eng::Scene& scene, eng::GameObject& canvas, const std::string& name) {
    eng::GameObject& b = scene.createObject(name, &canvas);
    b.addComponent<kits::uitween::ScaleTween>().setEnabled(false);
    b.addComponent<kits::uitween::TransformTween>().setEnabled(false);
    b.setActive(false);
    return b;
}

// The light hangs below the template's root and pointLight refers to it; lightOn() on a copy is
// read after impact, so the wiring has to be in place here.
void bulletTemplate(eng::GameObject& root) {
    eng::GameObject& light = root.scene().createObject("Light", &root);
    root.addComponent<kits::actioncam::ActionCamBullet>().pointLight = &light;
}

class ActionCamraControlTest : public CreatureSceneTest {
protected:
    void SetUp() override {
        CreatureSceneTest::SetUp();
        // open() starts the engine and also runs the level's first frame, so every test body
        // begins with the control already awake and its cameras looked up.
        open(
            [](eng::Scene& scene) {
                // The control is given neither camera. This one carries the tag and the other sits
                // on the control's own object; the first test checks that both were found.
                eng::GameObject& main = scene.createObject("MainCamera");
                main.tag = "MainCamera";
                main.addComponent<ViewCamera>();
                eng::GameObject& canvas = scene.createObject("Canvas");
                eng::GameObject& cam = scene.createObject("ActionCam");
                cam.addComponent<ViewCamera>();
                auto& control = cam.addComponent<ActionCamraControl>();
                // These two names must match the templates handed to open() below, which are
                // registered before the first frame runs.
                control.bullets = {"Bullet"};
                control.Partical = "Impact";
                control.headshot = &banner(scene, canvas, "HeadShot");
                control.bodyshot = &banner(scene, canvas, "BodyShot");
            },
            {{"Bullet", bulletTemplate}, {"Impact", [](eng::GameObject&) {
                                          }}});
    }
    // Looked up by name on each call, so no pointer to the control is kept across a scene load.
    ActionCamraControl& camera() { return *object("ActionCam").getComponent<ActionCamraControl>(); }
    ViewCamera& actionView() { return *object("ActionCam").getComponent<ViewCamera>(); }

    // The shot leaves the origin along +z, so `length` is at once the hit point's z and the length
    // of the flight. No frame is run here: whatever a test reads straight after fire() was set by
    // setbullet itself.
    void fire(float length, bool head = false, eng::Vec3 direction = eng::Vec3(0.0f)) {
        eng::RaycastHit hit;
        hit.point = {0.0f, 0.0f, length};
        camera().setbullet(nullptr, eng::Vec3(0.0f), hit, direction, head);
    }
    // Frames until the impact is staged (or `limit` frames pass); each
    // frame's yaw offset is noted when it changes.
    void flyToImpact(int limit = 5000) {
        for (int i = 0; i < limit && camera().impactPending(); ++i) {
            frame();
            // Only a change from the last noted value is added, so a yaw that comes back later is
            // listed again. The value set by fire() is missing unless it outlives the first frame:
            // a 100-unit shot starts at 80 but its list opens with 60.
            if (yaws.empty() || yaws.back() != camera().X) {
                yaws.push_back(camera().X);
            }
        }
    }
    float horizontalGap(const eng::Transform& followed) {
        eng::Vec3 gap = transform(camera()).position() - followed.position();
        // The follow height is left out, because it would lengthen the measured gap: 0.3 across
        // and 0.03 up give about 0.3015, already outside the 1e-3 tolerance the tests use.
        gap.y = 0.0f;
        return glm::length(gap);
    }
    static eng::Transform& transform(ActionCamraControl& c) { return c.transform(); }

    // Not emptied between flights, so it describes a single flight only in tests that call
    // flyToImpact() once.
    std::vector<float> yaws;
};

TEST_F(ActionCamraControlTest, BeforeItsFirstFrameItFindsItsCamerasAndPlacesAMarker) {
    EXPECT_EQ(camera().Maincam.get(), object("MainCamera").getComponent<ViewCamera>());
    EXPECT_EQ(camera().Actioncam.get(), &actionView());
    EXPECT_FALSE(actionView().enabled());
    EXPECT_NE(camera().marker(), nullptr);
    EXPECT_EQ(kits::fpskit::KillShot::current(), &camera());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ActionCamraControlTest, AKillFromUnderEightUnitsShowsNoFlightButClearsTheFlag) {
    // Raised by hand, as a kill that asks for a flight would leave it; without this the check that
    // the flag was cleared would pass for nothing.
    CharacterDamage::actioncam = true;
    fire(7.9f);
    frame();
    EXPECT_FALSE(camera().shoot);
    EXPECT_FALSE(CharacterDamage::actioncam);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(camera().bullet.get(), nullptr);
    EXPECT_FALSE(actionView().enabled());
}

TEST_F(ActionCamraControlTest, AThirtyUnitFlightFollowsTheBulletThenWatchesTheImpact) {
    fire(30.0f);
    EXPECT_TRUE(camera().shoot);
    EXPECT_TRUE(CharacterDamage::actioncam);
    // Read before any frame has run, so the slow time, the small physics step and the camera
    // change all have to come from setbullet.
    EXPECT_FLOAT_EQ(timeScale(), 0.00002f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.0000001f);
    EXPECT_TRUE(actionView().enabled());
    EXPECT_FLOAT_EQ(camera().flightLength(), 30.0f);
    EXPECT_FLOAT_EQ(camera().distance, 0.3f);
    EXPECT_FLOAT_EQ(camera().height, 0.03f);
    EXPECT_FLOAT_EQ(camera().X, 0.0f);
    EXPECT_EQ(count(eng::LogLevel::Info, " Hit Point(0.00, 0.00, 30.00)"), 1);

    // Two hundred frames let the camera settle at its 0.3 distance, and the check on remaining()
    // shows that the bullet is still well short of its target when the gap is measured.
    frames(200);
    eng::Transform& shot = camera().bullet->transform();
    EXPECT_NEAR(horizontalGap(shot), 0.3f, 1e-3f);
    EXPECT_GT(camera().remaining(), 7.0f);

    flyToImpact();
    ASSERT_FALSE(camera().impactPending());
    // A 30-unit flight has no opening swing: the yaw stays at 0 and changes once, to 40, before
    // the impact.
    EXPECT_THAT(yaws, testing::ElementsAre(0.0f, 40.0f));
    EXPECT_FALSE(camera().nearImpactPending());
    // From the impact on, the camera follows the marker and no longer the bullet, which is why the
    // last gap below is measured from the marker and against the new distance of 6.
    EXPECT_EQ(camera().target.get(), &camera().marker()->transform());
    EXPECT_FLOAT_EQ(camera().distance, 6.0f);
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
    EXPECT_TRUE(active("Canvas/BodyShot"));
    EXPECT_FALSE(active("Canvas/HeadShot"));
    ASSERT_NE(camera().impactEffect(), nullptr);
    EXPECT_EQ(camera().impactEffect()->transform().position(), eng::Vec3(0.0f, 0.0f, 30.0f));
    EXPECT_FALSE(camera().bullet->getComponent<kits::actioncam::ActionCamBullet>()->lightOn());
    // This test spawns no corpse, whose recycler would take the request in its update and lower
    // the flag, so the flag can still be read here.
    EXPECT_TRUE(DestroyObject1::Playcheck);
    frames(2);
    EXPECT_NEAR(horizontalGap(camera().marker()->transform()), 6.0f, 1e-3f);
}

TEST_F(ActionCamraControlTest, AHundredUnitFlightSwingsRoundTheBulletFirst) {
    fire(100.0f);
    EXPECT_FLOAT_EQ(camera().X, 80.0f);
    flyToImpact();
    ASSERT_FALSE(camera().impactPending());
    // The swing goes down in steps of 20 from the starting 80, past 0 to -20, and ends at 0. Zero
    // appears twice because it is reached at two separate times.
    EXPECT_THAT(yaws, testing::ElementsAre(60.0f, 40.0f, 20.0f, 0.0f, -20.0f, 0.0f));
    EXPECT_GE(count(eng::LogLevel::Info, "chla"), 5);
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
}

TEST_F(ActionCamraControlTest, AHeadHitShowsTheHeadShotBannerOnlyAndABodyHitTheOther) {
    struct Row {
        bool head;
        const char* shown;
        const char* hidden;
    };
    // Both rows run in one scene, so the second also proves that the first show ended fully and
    // left no banner up.
    for (const Row row : {Row{true, "Canvas/HeadShot", "Canvas/BodyShot"},
                          Row{false, "Canvas/BodyShot", "Canvas/HeadShot"}}) {
        SCOPED_TRACE(row.shown);
        fire(10.0f, row.head);
        flyToImpact();
        EXPECT_TRUE(active(row.shown));
        EXPECT_FALSE(active(row.hidden));
        // The show lasts 2 s of game time; at scale 0.2 that is 10 real seconds, so 11 leaves one
        // to spare.
        seconds(11.0);
        EXPECT_FALSE(active(row.shown));
    }
}

// "back" comes 2 s of game time after impact (10 real seconds at 0.2); the
// player then eases the time scale back to 1.
TEST_F(ActionCamraControlTest, TheShowEndsTwoSecondsAfterImpactAndTimeEasesBackToOne) {
    fire(30.0f);
    flyToImpact();
    // Kept as Refs because they turn empty once their objects are destroyed, which is what the
    // checks at the end read.
    eng::Ref<eng::GameObject> shot = camera().bullet;
    eng::Ref<eng::GameObject> effect = camera().impactEffect();
    // 9.8 real seconds at 0.2 are 1.96 s of game time, just short of the 2 s limit; the further
    // 0.4 brings it to 2.04.
    seconds(9.8);
    EXPECT_TRUE(camera().shoot);
    EXPECT_FLOAT_EQ(timeScale(), 0.2f) << "held while the impact is shown";
    seconds(0.4);
    EXPECT_FALSE(camera().shoot);
    EXPECT_FALSE(active("Canvas/BodyShot"));
    // One tween is read from each banner, though only the body banner was shown, so the hand-back
    // has to reach both. banner() had left them off.
    auto& tween = *object("Canvas/BodyShot").getComponent<kits::uitween::ScaleTween>();
    EXPECT_TRUE(tween.enabled());
    EXPECT_TRUE(object("Canvas/HeadShot").getComponent<kits::uitween::TransformTween>()->enabled());
    EXPECT_FALSE(actionView().enabled());
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(PlayerTime::held());
    EXPECT_FALSE(shot) << "the bullet copy goes with the show";
    EXPECT_FALSE(effect) << "so does the impact effect";
    EXPECT_TRUE(CharacterDamage::actioncam) << "cleared only by the next shot";
    seconds(1.0);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(ActionCamraControlTest, ABulletGoneBeforeImpactEndsTheFlight) {
    fire(30.0f);
    frames(10);
    // Ten frames in, the bullet is still far from its target, so the flight can end only because
    // its bullet is gone.
    eng::destroy(*camera().bullet);
    frames(2);
    EXPECT_FALSE(camera().shoot);
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "the bullet went before impact"));
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(actionView().enabled());
    seconds(1.5);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(ActionCamraControlTest, AFlightStartedOverLeavesNoEarlierBulletBehind) {
    fire(30.0f);
    eng::Ref<eng::GameObject> first = camera().bullet;
    frames(5);
    fire(50.0f);
    EXPECT_FLOAT_EQ(camera().flightLength(), 50.0f);
    // A 50-unit shot opens its swing at 80 and a 30-unit one at 0, so this value shows that the
    // second shot's set-up has replaced the first's.
    EXPECT_FLOAT_EQ(camera().X, 80.0f);
    frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(camera().bullet);
    EXPECT_TRUE(camera().shoot);
}

TEST_F(ActionCamraControlTest, TakenAwayMidFlightItGivesTheTimeSettingsBack) {
    fire(30.0f);
    frames(5);
    // Without a hold in force here, the later check that the hold was released would prove
    // nothing.
    ASSERT_TRUE(PlayerTime::held());
    engine().loadScene("Woods");
    frames(2);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(PlayerTime::held());
    seconds(1.5);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the new level's player eases it back";
}

// The pause dialog stops the game with time scale 0; a flight must not start
// it again, and Resume (time scale 1) must not end the flight at a stroke.
TEST_F(ActionCamraControlTest, AKillWhileTheGameIsStoppedShowsNoFlightAndLeavesTimeStopped) {
    CharacterDamage::actioncam = true;
    eng::Time::setTimeScale(0.0f);
    fire(30.0f);
    frames(3);
    // Still 0 after three frames, so neither the shot nor the updates that follow it wrote a new
    // time scale.
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(camera().shoot);
    EXPECT_EQ(camera().bullet.get(), nullptr);
    EXPECT_FALSE(actionView().enabled());
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(CharacterDamage::actioncam);
}

TEST_F(ActionCamraControlTest, AFlightPausedHoldsWhereItIsAndGoesOnSlowlyAfterResume) {
    fire(100.0f); // a long shot: its swing sets the time scale every frame
    frames(3);
    const float swing = camera().X;
    const eng::Vec3 held = camera().bullet->transform().position();
    eng::Time::setTimeScale(0.0f);
    frames(50);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f) << "the pause holds";
    // An exact comparison is right here: at scale 0 no game time passes, so the bullet may not
    // move at all.
    EXPECT_EQ(camera().bullet->transform().position(), held);
    EXPECT_FLOAT_EQ(camera().X, swing);
    EXPECT_TRUE(camera().shoot);

    eng::Time::setTimeScale(1.0f);
    frame();
    // A single frame must bring the scale down from 1 to 0.0001. Game time at full scale runs
    // 10,000 times as fast as in the swing, so a flight left at 1 would be over almost at once.
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f) << "back to the swing's own slow speed";
    EXPECT_TRUE(camera().impactPending());
    EXPECT_GT(camera().remaining(), 90.0f) << "the bullet did not leap ahead";
    flyToImpact();
    EXPECT_FALSE(camera().impactPending());
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
}

TEST_F(ActionCamraControlTest, AShowPausedAtImpactKeepsItsBannerAndEndsTwoSecondsOfPlayLater) {
    fire(30.0f);
    flyToImpact();
    seconds(5.0); // 1 s of game time at 0.2
    eng::Time::setTimeScale(0.0f);
    seconds(30.0);
    EXPECT_TRUE(camera().shoot);
    EXPECT_TRUE(active("Canvas/BodyShot"));
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    eng::Time::setTimeScale(1.0f);
    frame();
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
    // Game time so far is 1 s before the pause, none during it, at most 1/64 s for the resume
    // frame and 0.96 s here, about 1.98 in all. The next 0.4 real seconds add 0.08 and pass the 2
    // s limit.
    seconds(4.8);
    EXPECT_TRUE(camera().shoot);
    seconds(0.4);
    EXPECT_FALSE(camera().shoot);
}

TEST_F(ActionCamraControlTest, TheKitsKillShotStartsAFlightAndSetsTheFlagBack) {
    eng::GameObject& deer = *spawnDeer({0.0f, 0.0f, 30.0f});
    kits::fpskit::Shot shot;
    shot.ray = {{0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    shot.damage = 500.0f;
    shot.muzzle = {0.0f, 0.5f, 0.5f};
    shot.attacker = &player().transform();
    const kits::fpskit::ShotResult result = kits::fpskit::WeaponHit::handle(shot);
    EXPECT_TRUE(result.killed);
    EXPECT_TRUE(camera().shoot);
    EXPECT_TRUE(CharacterDamage::alive);
    EXPECT_EQ(kills(), 1);
    // The deer stands at z = 30 and its box is 2 deep, so the ray at height 0.5 meets the front
    // face at z = 29.
    EXPECT_NEAR(glm::distance(camera().impactPoint(), eng::Vec3(0.0f, 0.5f, 29.0f)), 0.0f, 1e-3f);
    // No frame has run since the shot, so the bullet copy still stands at the muzzle.
    EXPECT_NEAR(glm::distance(camera().bullet->transform().position(), shot.muzzle), 0.0f, 1e-3f);
    (void)deer;
}

TEST_F(ActionCamraControlTest, TheFollowStepChasesWhatCameraSwitchGivesIt) {
    eng::GameObject& post = scene().createObject("Post");
    post.transform().setPosition({4.0f, 0.0f, 4.0f});
    // Distance 10 and height 5 behind a post at (4, 0, 4) put the camera at (4, 5, -6), and from
    // there the post lies along (0, -5, 10). No flight is running, so six seconds pass at normal
    // speed for the follow to settle.
    camera().CameraSwitch(&post.transform(), 10.0f, 5.0f);
    seconds(6.0);
    const eng::Vec3 at = transform(camera()).position();
    EXPECT_NEAR(glm::distance(at, eng::Vec3(4.0f, 5.0f, -6.0f)), 0.0f, 0.05f);
    const eng::Vec3 looking = transform(camera()).forward();
    EXPECT_NEAR(glm::dot(looking, glm::normalize(eng::Vec3(0.0f, -5.0f, 10.0f))), 1.0f, 1e-3f);
}

} // namespace
