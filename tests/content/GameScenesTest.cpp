// The real scenes of the build order played through the menus as a player
// would, frame by frame.
#include "content/BuildOrder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManger.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::IsEmpty;

class GameScenesTest : public testing_support::EngineTest {
protected:
    void startIn(const std::string& scene) {
        start(content::buildOrder(), scene);
        engine().frame();
    }
    // A press, and the frame in which its load (if any) lands.
    void press(const std::string& path) {
        click(path);
        engine().frame();
    }
    std::string sceneName() { return scene().name(); }
    std::string textAt(const std::string& path) {
        return object(path).getComponent<eng::Text>()->text;
    }
};

// Home leaves the time scale at 0; the mode list sets it back, so the free
// battle's 10 s wait ends.
TEST_F(GameScenesTest, HomeThenModeListThenFreeBattleReachesTheGameplayScene) {
    GlobalScripts::CurrLevelIndex = 8;
    startIn("Snow_GP");
    seconds(1.0);
    press("Canvas/PlayButton");
    press("Canvas/PauseBtn");
    press("Canvas/pausedPanel/HomeBtn");
    ASSERT_EQ(sceneName(), "MainMenu_Snow");
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    press("Canvas/PlayBtn");
    ASSERT_EQ(sceneName(), "ModeSelection");
    press("Canvas/freebattle");
    EXPECT_TRUE(active("Canvas/loading"));
    seconds(9.9);
    EXPECT_EQ(sceneName(), "ModeSelection");
    seconds(0.2);
    ASSERT_EQ(sceneName(), "Snow_GP");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10);
    EXPECT_EQ(pref("Enviroment"), 3);
    engine().frame();
    EXPECT_TRUE(active("Environment/SpaceScene4"));
    EXPECT_FALSE(active("Environment/SpaceScene1"));
    EXPECT_TRUE(active("Levels/Level10"));
}

// Every level the level list offers starts in "Snow_GP" with its content,
// statement and time limit, and its scene builds without an error.
TEST_F(GameScenesTest, EverySnowLevelStartsWithItsContentStatementAndTimer) {
    const struct {
        int level;
        std::string timer;
    } levels[] = {{0, "03:00"}, {1, "03:00"}, {2, "05:00"}, {3, "04:00"}, {4, "04:00"},
                  {5, "04:00"}, {6, "06:00"}, {7, "07:00"}, {8, "010:00"}};
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        eng::Debug::sink().clear();
        GlobalScripts::CurrLevelIndex = l.level;
        startIn("Snow_GP");
        EXPECT_TRUE(active("Levels/Level" + std::to_string(l.level)));
        EXPECT_EQ(textAt("Canvas/Statement"), LevelManger::Statements[l.level]);
        EXPECT_EQ(textAt("Canvas/TimerText"), l.timer);
        EXPECT_THAT(log().texts(eng::LogLevel::Error), IsEmpty());
    }
}

// A locked card cannot be chosen; the open one leads through the loading bar
// into the gameplay scene with its level.
TEST_F(GameScenesTest, TheLevelListLoadsTheChosenOpenCardOnly) {
    setPref("Tank1", 2);
    GlobalScripts::tweenCheck = 1;
    startIn("LevelSelection");
    EXPECT_TRUE(active("Canvas/LevelSelection/Card1"));
    press("Canvas/LevelSelection/RightBtn");
    EXPECT_FALSE(object("Canvas/LevelSelection/Card2").getComponent<eng::Button>()->click())
        << "card 2 is locked";
    press("Canvas/LevelSelection/LeftBtn");
    press("Canvas/LevelSelection/Card1");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_TRUE(active("Canvas/VehicleSelection/VehicleSet1")) << "the truck line-up";
    press("Canvas/VehicleSelection/VehicleSet1/PlayBtn");
    seconds(5.0);
    EXPECT_EQ(textAt("Canvas/loading/LoadingText"), "<size=35>50%</size>");
    seconds(5.2);
    EXPECT_EQ(sceneName(), "Snow_GP");
    EXPECT_TRUE(active("Levels/Level0"));
}

} // namespace
