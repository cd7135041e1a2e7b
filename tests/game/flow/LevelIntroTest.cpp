/*
 * Adds an intro to the level scene in code and follows it from load to hand-over. While it runs,
 * its objects show and the camera may take a placeholder's rotation. When its playing time is up
 * it hides the objects, starts the objective tracker and removes its own component. The cases vary
 * the setup by leaving out the placeholder, the rotation or the tracker.
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/core/Math.h"
#include "game/flow/LevelIntro.h"
#include "game/flow/ObjectiveHandler.h"

#include <string>

namespace {

using testing_support::LevelSceneTest;

// The two rotations lie far apart, so a camera can match only one of them.
const eng::Vec3 CameraOwnAngles{10, 0, 0};
const eng::Vec3 PlaceholderAngles{0, 90, 0};

struct IntroSetup {
    bool dontRotate = true;
    bool withPlaceholder = true;
    bool withTracker = true;
};

class LevelIntroTest : public LevelSceneTest {
protected:
    // An intro of 3 s showing two hidden objects, handing over to a tracker
    // whose first objective shows "Target".
    static Build intro(IntroSetup setup = {}) {
        // The setup is captured by value because the build runs after this function has returned,
        // and again when the scene is reloaded.
        return [setup](eng::Scene& scene, eng::GameObject& canvas) {
            eng::GameObject& camera = scene.createObject("Main Camera");
            camera.transform().setEulerAngles(CameraOwnAngles);
            eng::GameObject& placeholder = scene.createObject("CamDummie");
            placeholder.transform().setEulerAngles(PlaceholderAngles);
            if (setup.withTracker) {
                auto& tracker = scene.createObject("Objectives").addComponent<ObjectiveHandler>();
                Objective first;
                first.AsociatedObjects.push_back({false, &panel(scene, canvas, "Target")});
                tracker.AllObjectives.push_back(Level{{first}});
            }
            eng::GameObject& holder = scene.createObject("Intro");
            auto& levelIntro = holder.addComponent<LevelIntro>();
            levelIntro.Cam = &camera;
            // The placeholder object exists either way. Without this assignment the intro has no
            // reference to it, which is the case under test.
            if (setup.withPlaceholder) {
                levelIntro.CamDummie = &placeholder;
            }
            levelIntro.DontRotate = setup.dontRotate;
            levelIntro.ToEnable = {&panel(scene, canvas, "IntroBanner"),
                                   &panel(scene, canvas, "IntroArrow")};
            levelIntro.delay = 3.0f;
        };
    }
    bool introShown() { return active("Canvas/IntroBanner") && active("Canvas/IntroArrow"); }
    bool introHidden() { return !active("Canvas/IntroBanner") && !active("Canvas/IntroArrow"); }
    LevelIntro* levelIntro() { return object("Intro").getComponent<LevelIntro>(); }
    bool cameraFaces(eng::Vec3 degrees) {
        const eng::Quat expected = eng::math::fromEuler(degrees);
        const eng::Quat actual = object("Main Camera").transform().rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 0.9999 allows about 1.6
        // degrees, while a 10 degree difference gives 0.9962 and fails.
        return std::abs(glm::dot(expected, actual)) > 0.9999f;
    }
};

TEST_F(LevelIntroTest, CountsOnlyPlayingTimeThenHandsOverAndRemovesItself) {
    startScene(0, intro());
    EXPECT_TRUE(introShown());
    EXPECT_FALSE(active("Canvas/Target"));

    // The 0.5 s before the freeze counts and the 10 s frozen do not. After Play, 2.4 s more makes
    // 2.9 s, still short of the 3 s delay, and another 0.15 s makes 3.05 s and ends the intro.
    seconds(0.5);
    ASSERT_EQ(timeScale(), 0.0f);
    seconds(10);
    EXPECT_TRUE(introShown()) << "frozen waiting for Play";

    click("Canvas/PlayButton");
    seconds(2.4);
    EXPECT_TRUE(introShown());
    EXPECT_FALSE(active("Canvas/Target"));
    seconds(0.15);
    EXPECT_TRUE(introHidden());
    EXPECT_TRUE(active("Canvas/Target")) << "the tracker's first objective began";
    EXPECT_EQ(levelIntro(), nullptr);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(LevelIntroTest, RunsOncePerScene) {
    startPlaying(0, intro());
    seconds(3);
    ASSERT_EQ(levelIntro(), nullptr);
    // Hidden by hand, so that a second hand-over would show it again and be noticed.
    object("Canvas/Target").setActive(false);

    object("Intro").setActive(false);
    object("Intro").setActive(true);
    // Longer than the 3 s delay, so an intro restarted by switching its object off and on would
    // have finished by now.
    seconds(4);
    EXPECT_TRUE(introHidden());
    EXPECT_FALSE(active("Canvas/Target")) << "no second hand-over";

    engine().loadScene("Snow_GP");
    frames(1);
    EXPECT_TRUE(introShown()) << "a new scene has its own intro";
}

struct Rotation {
    IntroSetup setup;
    eng::Vec3 expected;
};
class IntroCamera : public LevelIntroTest, public ::testing::WithParamInterface<Rotation> {};

TEST_P(IntroCamera, TakesThePlaceholdersRotationOnlyWhenAskedAndGiven) {
    startScene(0, intro(GetParam().setup));
    EXPECT_TRUE(cameraFaces(GetParam().expected));
    EXPECT_TRUE(introShown());
}
// The first flag is DontRotate, the second says whether a placeholder is assigned. Whatever the
// name suggests, the camera turns when DontRotate is true, and then only with a placeholder.
INSTANTIATE_TEST_SUITE_P(Cases, IntroCamera,
                         ::testing::Values(Rotation{{true, true}, PlaceholderAngles},
                                           Rotation{{false, true}, CameraOwnAngles},
                                           Rotation{{true, false}, CameraOwnAngles}));

TEST_F(LevelIntroTest, WithoutATrackerTheHandOverIsReportedAndTheIntroStillEnds) {
    startPlaying(0, intro({.withTracker = false}));
    seconds(3);
    EXPECT_TRUE(introHidden());
    EXPECT_EQ(levelIntro(), nullptr);
    // Comparing the whole list shows that this is the only error, logged once.
    EXPECT_EQ(log().texts(eng::LogLevel::Error),
              std::vector<std::string>{
                  "LevelIntro on 'Intro': the scene has no ObjectiveHandler to start"});
}

} // namespace
