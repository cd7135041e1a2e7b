// Every scene of the build order builds cleanly: a button wired to an
// operation its target lacks would fail its scene's build with an error line.
#include "content/BuildOrder.h"
#include "engine/core/Scene.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

namespace {

using ::testing::IsEmpty;

class BuildOrderTest : public testing_support::EngineTest {};

TEST_F(BuildOrderTest, EverySceneNameTheGameLoadsIsRegistered) {
    const eng::SceneRegistry scenes = content::buildOrder();
    for (std::string_view name : SceneNames::all) {
        EXPECT_TRUE(scenes.indexOf(name).has_value()) << name;
    }
    ASSERT_TRUE(scenes.indexOf(SceneNames::LevelList) && scenes.indexOf(SceneNames::SnowGameplay));
    EXPECT_EQ(*scenes.indexOf(SceneNames::LevelList) + 1, *scenes.indexOf(SceneNames::SnowGameplay))
        << "Next goes one scene back from the gameplay scene to the level list";
}

TEST_F(BuildOrderTest, EverySceneBuildsWithoutAnError) {
    const eng::SceneRegistry scenes = content::buildOrder();
    for (const std::string& name : scenes.names()) {
        SCOPED_TRACE(name);
        eng::Debug::sink().clear();
        eng::Engine& engine = start(content::buildOrder(), name);
        // Each scene at a level it is played at: the hunting levels start at 10.
        GlobalScripts::CurrLevelIndex = name == SceneNames::GroupGameplay ? 10 : 8;
        engine.frame();
        ASSERT_NE(engine.activeScene(), nullptr);
        EXPECT_EQ(engine.activeScene()->name(), name);
        EXPECT_THAT(log().texts(eng::LogLevel::Error), IsEmpty());
    }
}

} // namespace
