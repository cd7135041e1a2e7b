// A scene whose builder throws: the error is logged and kept; by default the
// half-built scene comes to life, and an engine told to stop on it drops the
// scene before any of its hooks and stops in that frame.
#include "tests/engine/support/SceneTest.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FailedBuild : public SceneTest {
protected:
    // "Menu" builds whole; "Level" makes a probe, then its builder throws.
    static eng::SceneRegistry menuThenBrokenLevel() {
        eng::SceneRegistry scenes;
        scenes.add("Menu", [](eng::Scene& s) { probe(s.createObject("Menu"), "menu"); });
        scenes.add("Level", [](eng::Scene& s) {
            probe(s.createObject("Made before the fault"), "level");
            throw std::runtime_error("level.json: timeLimit: expected a whole number");
        });
        return scenes;
    }
    static eng::EngineSettings stopping() {
        eng::EngineSettings settings = withoutPhysics();
        settings.stopOnFailedBuild = true;
        return settings;
    }
    void keepAProbe(const std::string& label) {
        eng::GameObject& kept = engine().persistentScene().createObject("Kept");
        probe(kept, label);
    }
};

TEST_F(FailedBuild, ByDefaultIsLoggedAndKeptAndTheHalfBuiltSceneRuns) {
    start(menuThenBrokenLevel(), "Level", withoutPhysics());
    engine().frame();
    EXPECT_THAT(errors(), ElementsAre("scene \"Level\" failed to build: level.json: timeLimit: "
                                      "expected a whole number"));
    ASSERT_TRUE(engine().failedBuild().has_value());
    EXPECT_EQ(engine().failedBuild()->scene, "Level");
    EXPECT_EQ(engine().failedBuild()->problem, "level.json: timeLimit: expected a whole number");
    EXPECT_TRUE(engine().running());
    EXPECT_THAT(Journal::take(),
                ElementsAre("level.awake", "level.onEnable", "level.start", "level.update",
                            "level.lateUpdate", "level.onGUI", "level.onGUI"));
}

TEST_F(FailedBuild, AWholeBuildLeavesNoFailure) {
    start(menuThenBrokenLevel(), "Menu", stopping());
    engine().frame();
    EXPECT_FALSE(engine().failedBuild().has_value());
    EXPECT_TRUE(engine().running());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(FailedBuild, WhenStoppingTheFirstSceneRunsNothingAndNoSceneIsLoaded) {
    start(menuThenBrokenLevel(), "Level", stopping());
    engine().frame();
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(engine().activeScene(), nullptr);
    EXPECT_EQ(engine().failedBuild()->scene, "Level");
    EXPECT_THAT(Journal::take(), IsEmpty()) << "nothing the builder made came to life";
    engine().frame();
    EXPECT_EQ(engine().frameCount(), 1u) << "a stopped engine runs no more frames";
}

// The scene before it goes as on any load; the kept objects stay, and the
// rest of the frame (their hooks included) does not run.
TEST_F(FailedBuild, WhenStoppingALaterSceneEndsTheRunInTheFrameItLoads) {
    start(menuThenBrokenLevel(), "Menu", stopping());
    engine().frame();
    keepAProbe("kept");
    engine().frame();
    Journal::clear();
    eng::SceneManager::loadScene("Level");
    engine().frame();
    EXPECT_FALSE(engine().running());
    EXPECT_EQ(engine().activeScene(), nullptr);
    EXPECT_THAT(Journal::take(), ElementsAre("menu.onDisable", "menu.onDestroy"));
    EXPECT_EQ(engine().persistentScene().roots().size(), 1u) << "the kept objects stay";
}

} // namespace
} // namespace engine_tests
