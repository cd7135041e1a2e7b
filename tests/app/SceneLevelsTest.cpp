// The levels each scene is said to have (content/SceneLevels, which the
// runner checks --level against) are those its build gives content for, and
// how they read in a message.
#include "content/SceneLevels.h"
#include "content/BuildOrder.h"
#include "game/flow/GameManager1.h"
#include "game/flow/LevelManger.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::SceneLevels;

template <class T> T* firstOf(eng::Scene& scene) {
    for (eng::Behaviour* behaviour : scene.behavioursInOrder()) {
        if (auto* found = dynamic_cast<T*>(behaviour)) {
            return found;
        }
    }
    return nullptr;
}

// The level indices with a content root, as the level content holds them.
std::vector<int> contentRootsOf(const LevelManger& content) {
    std::vector<int> levels;
    for (std::size_t i = 0; i < content.ActiveLevels.size(); ++i) {
        if (content.ActiveLevels[i].get() != nullptr) {
            levels.push_back(static_cast<int>(i));
        }
    }
    return levels;
}

class SceneLevelsTest : public testing_support::EngineTest {};

// Listed levels are the content roots; a scene playing every level has the
// level controller but no level content; a menu has neither.
TEST_F(SceneLevelsTest, EachSceneHasTheLevelsItsBuildGivesContentFor) {
    const eng::SceneRegistry scenes = content::buildOrder();
    for (const std::string& name : scenes.names()) {
        SCOPED_TRACE(name);
        const SceneLevels levels = content::levelsOf(name);
        if (!levels.levels.empty()) {
            GlobalScripts::CurrLevelIndex = levels.levels.front();
        }
        start(scenes, name);
        engine().frame();
        ASSERT_FALSE(engine().failedBuild().has_value()) << engine().failedBuild()->problem;
        const LevelManger* content = firstOf<LevelManger>(scene());
        const GameManager1* controller = firstOf<GameManager1>(scene());
        switch (levels.kind) {
        case SceneLevels::Kind::Listed:
            ASSERT_NE(content, nullptr);
            EXPECT_EQ(contentRootsOf(*content), levels.levels);
            break;
        case SceneLevels::Kind::Every:
            EXPECT_EQ(content, nullptr);
            EXPECT_NE(controller, nullptr);
            break;
        case SceneLevels::Kind::None:
            EXPECT_EQ(content, nullptr);
            EXPECT_EQ(controller, nullptr);
            break;
        }
    }
}

struct Described {
    SceneLevels levels;
    std::string text;
};

TEST(SceneLevelsText, RunsOfLevelsReadAsRanges) {
    using Kind = SceneLevels::Kind;
    const std::vector<Described> cases{
        {{Kind::Listed, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, "levels 0 to 10"},
        {{Kind::Listed, {10, 11, 12, 13, 14, 20, 21, 22}}, "levels 10 to 14 and 20 to 22"},
        {{Kind::Listed, {3}}, "level 3"},
        {{Kind::Listed, {1, 3, 4, 5, 7}}, "levels 1, 3 to 5 and 7"},
        {{Kind::Listed, {2, 4}}, "levels 2 and 4"},
        {{Kind::Listed, {}}, "no levels"},
        {{Kind::Every, {}}, "every level plays the same"},
        {{Kind::None, {}}, "no levels"},
    };
    for (const Described& c : cases) {
        EXPECT_EQ(c.levels.describe(), c.text);
    }
}

TEST(SceneLevelsText, OnlyListedLevelsRefuseAnIndex) {
    using Kind = SceneLevels::Kind;
    const SceneLevels listed{Kind::Listed, {10, 11, 20}};
    EXPECT_TRUE(listed.has(11));
    EXPECT_FALSE(listed.has(12));
    EXPECT_FALSE(listed.has(-1));
    EXPECT_TRUE((SceneLevels{Kind::Every, {}}).has(99));
    EXPECT_TRUE((SceneLevels{Kind::None, {}}).has(-5));
}

} // namespace
