// The hunting scene "GamePlay" at the levels its rule makes, played through
// the engine loop: each level brings its own crowd (as many creatures at
// once as the rule says, none from the scene's own spawner), loads the rifle
// with its bullets and counts down its time limit; and a level index without
// content is refused with one error, the player sent back to the list of its
// level group.
#include "content/BuildOrder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/flow/TimeController.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/FPSInputControllerMobile.h"
#include "game/hunting/NPCSpawner.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class HuntingLevelsTest : public testing_support::EngineTest {
protected:
    void playLevel(int level) {
        eng::Debug::sink().clear();
        GlobalScripts::CurrLevelIndex = level;
        start(content::buildOrder(), "GamePlay");
        seconds(1.0);
        click("Canvas/PlayButton");
    }
    // Living creatures in play, and the one nearest the hunter's start.
    struct Crowd {
        int count = 0;
        float nearest = 1e9f;
    };
    Crowd crowd() {
        Crowd c;
        for (eng::Behaviour* b : scene().behavioursInOrder()) {
            auto* creature = dynamic_cast<CharacterDamage*>(b);
            if (creature == nullptr || !b->gameObject().activeInHierarchy() ||
                creature->hitPoints <= 0.0f) {
                continue;
            }
            ++c.count;
            const eng::Vec3 at = b->gameObject().transform().position();
            c.nearest = std::min(c.nearest, std::hypot(at.x, at.z));
        }
        return c;
    }
};

TEST_F(HuntingLevelsTest, EachLevelOfTheRuleBringsItsOwnCrowd) {
    const struct {
        int level;
        int inPlay;
        int bullets;
        int timeLimit;
    } cases[] = {{20, 2, 22, 600}, {29, 20, 40, 1410}, {39, 40, 60, 2310}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        playLevel(c.level);
        // Long enough for every ground area to drop its share, one per 3 s.
        seconds(20.0);
        const Crowd now = crowd();
        EXPECT_EQ(now.count, c.inPlay);
        EXPECT_GT(now.nearest, 15.0f) << "a creature came for the hunter";
        EXPECT_EQ(object("DeerSpawner").getComponent<NPCSpawner>()->spawnedNpcAmt, 0)
            << "the scene's own spawner is held back";
        EXPECT_EQ(FPSInputControllerMobile::bulletCount, c.bullets);
        const auto& limits =
            object("LevelTimer").getComponent<TimeController>()->timeToCompleteLevels;
        ASSERT_GT(limits.size(), static_cast<std::size_t>(c.level));
        EXPECT_EQ(limits[static_cast<std::size_t>(c.level)], c.timeLimit);
        EXPECT_THAT(object("Canvas/TimerText").getComponent<eng::Text>()->text,
                    ::testing::StartsWith("0" + std::to_string((c.timeLimit - 21) / 60) + ":"))
            << "counting down from the level's limit";
        EXPECT_THAT(log().texts(eng::LogLevel::Error), ::testing::IsEmpty());
    }
}

TEST_F(HuntingLevelsTest, TheListedLevelsKeepTheScenesOwnSpawner) {
    playLevel(12);
    seconds(5.0);
    EXPECT_EQ(object("DeerSpawner").getComponent<NPCSpawner>()->spawnedNpcAmt, 1);
    EXPECT_EQ(crowd().count, 1);
    EXPECT_EQ(FPSInputControllerMobile::bulletCount, 30);
}

TEST_F(HuntingLevelsTest, ALevelWithoutContentIsRefusedAndThePlayerSentBackToItsList) {
    const struct {
        int level;
        const char* listOpen; // nullptr: the mode list as it opens
    } cases[] = {{15, "Canvas/Group2"}, {19, "Canvas/Group2"}, {45, nullptr}, {3, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        eng::Debug::sink().clear();
        GlobalScripts::CurrLevelIndex = c.level;
        start(content::buildOrder(), "GamePlay");
        frames(2); // the scene, then the load it asks for
        ASSERT_EQ(scene().name(), "ModeSelection");
        const auto errors = log().texts(eng::LogLevel::Error);
        EXPECT_THAT(errors,
                    ElementsAre(HasSubstr("level index " + std::to_string(c.level) +
                                          " has no content in \"GamePlay\"; back to the level "
                                          "list")));
        for (const char* group : {"Canvas/Group2", "Canvas/Group3", "Canvas/Group4"}) {
            EXPECT_EQ(active(group), c.listOpen != nullptr && std::string(group) == c.listOpen)
                << group;
        }
        EXPECT_EQ(active("Canvas/missions"), c.listOpen == nullptr);
        EXPECT_FALSE(active("Canvas/scroll"));
    }
}

TEST_F(HuntingLevelsTest, TheListOpensOnceForTheRefusalOnly) {
    GlobalScripts::CurrLevelIndex = 17;
    start(content::buildOrder(), "GamePlay");
    frames(2); // the scene, then the load it asks for
    ASSERT_TRUE(active("Canvas/Group2"));
    click("Canvas/Group2/back/BackBtn");
    engine().frame();
    ASSERT_EQ(scene().name(), "MainMenu_Snow");
    click("Canvas/PlayBtn");
    engine().frame();
    ASSERT_EQ(scene().name(), "ModeSelection");
    EXPECT_FALSE(active("Canvas/Group2"));
    EXPECT_TRUE(active("Canvas/missions"));
}

} // namespace
