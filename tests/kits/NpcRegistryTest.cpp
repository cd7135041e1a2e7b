// The NPC registry and the wave manager through real scenes: creatures
// register as they come into play and count as alive until unregistered or
// destroyed; the wave manager counts removed creatures and starts the next
// wave at its total.
#include "kits/fpskit/NpcRegistry.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/WaveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::fpskit::AI;
using kits::fpskit::NpcRegistry;
using kits::fpskit::WaveManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class NpcRegistryTest : public testing_support::EngineTest {
protected:
    // Three creatures, "Deer0".."Deer2" (the last one inactive), and the
    // wave manager "Waves".
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Woods", [](eng::Scene& s) {
            for (int i = 0; i < 3; ++i) {
                eng::GameObject& deer = s.createObject("Deer" + std::to_string(i));
                deer.addComponent<AI>();
                // Deer0 and Deer1 stay active and Deer2 is switched off, so two creatures are in
                // play when a test begins.
                deer.setActive(i < 2);
            }
            // A wave of two lets a test reach the next wave with two removals.
            s.createObject("Waves").addComponent<WaveManager>().npcsPerWave = 2;
        });
        // An empty scene to load in place of the woods, so that their creatures go away with them.
        scenes.add("Town", [](eng::Scene&) {});
        start(std::move(scenes));
        frames(1);
    }
    // Looks the creature up by name on each call and dereferences the result, so it must not be
    // used once that creature has been destroyed.
    AI& deer(int i) { return *object("Deer" + std::to_string(i)).getComponent<AI>(); }
    WaveManager& waves() { return *object("Waves").getComponent<WaveManager>(); }
};

TEST_F(NpcRegistryTest, CreaturesInPlayRegisterThemselves) {
    EXPECT_EQ(NpcRegistry::aliveCount(), 2u);
    // Compares addresses in registration order, which here is the order of creation.
    EXPECT_THAT(NpcRegistry::npcs(), ElementsAre(&deer(0), &deer(1)));
    EXPECT_FALSE(NpcRegistry::isRegistered(deer(2))) << "inactive: not in play";

    object("Deer2").setActive(true);
    EXPECT_EQ(NpcRegistry::aliveCount(), 3u);
}

TEST_F(NpcRegistryTest, AnUnregisteredCreatureNoLongerCountsAndRepeatsChangeNothing) {
    NpcRegistry::unregisterNpc(deer(0));
    NpcRegistry::unregisterNpc(deer(0));
    NpcRegistry::unregisterNpc(deer(2)); // never registered
    EXPECT_THAT(NpcRegistry::npcs(), ElementsAre(&deer(1)));

    // Deer1 is still registered, so registering it again must not add a second entry.
    NpcRegistry::registerNpc(deer(1));
    EXPECT_EQ(NpcRegistry::aliveCount(), 1u) << "registered once";

    // A pooled creature coming back into play counts again.
    object("Deer0").setActive(false);
    // Becoming active registers the creature again, at the end of the list. Deer0 therefore comes
    // after Deer1, though it was created first.
    object("Deer0").setActive(true);
    EXPECT_THAT(NpcRegistry::npcs(), ElementsAre(&deer(1), &deer(0)));
}

TEST_F(NpcRegistryTest, DestroyedCreaturesAndThoseOfAnUnloadedSceneDoNotCount) {
    eng::destroy(object("Deer1"));
    // The count is read after a frame has run, once the destruction has been carried out.
    frames(1);
    EXPECT_EQ(NpcRegistry::aliveCount(), 1u);

    engine().loadScene("Town");
    frames(1);
    EXPECT_EQ(NpcRegistry::aliveCount(), 0u);
    EXPECT_THAT(NpcRegistry::npcs(), IsEmpty());
}

TEST_F(NpcRegistryTest, ResettingStaticsEmptiesTheRegistry) {
    eng::resetStatics();
    EXPECT_EQ(NpcRegistry::aliveCount(), 0u);
}

TEST_F(NpcRegistryTest, TheWaveManagerStartsTheNextWaveWhenItsCountIsReached) {
    struct Step {
        int wave;
        int removed;
    };
    // The expected state after each of four removals with a wave size of 2. The first gives a
    // count of 1 in wave 1; the second reaches 2, so wave 2 starts and the count returns to 0; the
    // third and fourth repeat this and start wave 3.
    const std::vector<Step> expected{{1, 1}, {2, 0}, {2, 1}, {3, 0}};
    for (const Step& e : expected) {
        waves().countRemovedNpc();
        EXPECT_EQ(waves().waveNumber, e.wave);
        EXPECT_EQ(waves().removedNpcs, e.removed);
    }
    // One line is logged for each wave started by a removal; wave 1 is already current and has no
    // line.
    EXPECT_THAT(log().texts(), ElementsAre("Wave 2", "Wave 3"));
}

TEST_F(NpcRegistryTest, AWaveSizeBelowOneIsReportedOnceAndTheWaveNeverEnds) {
    // No count can sensibly reach a size of 0. The three removals are still counted, the wave
    // stays at 1, and the error appears once rather than three times.
    waves().npcsPerWave = 0;
    for (int i = 0; i < 3; ++i) {
        waves().countRemovedNpc();
    }
    EXPECT_EQ(waves().waveNumber, 1);
    EXPECT_EQ(waves().removedNpcs, 3);
    EXPECT_THAT(log().texts(eng::LogLevel::Error),
                ElementsAre(HasSubstr("WaveManager on 'Waves': npcsPerWave 0 is below 1")));
}

} // namespace
