// The object pool through real scenes: a spawn makes a copy of the index's
// template (or wakes a kept object) at the pose, with its enable hook run
// before it is handed out; a recycle puts it away, and a second recycle of
// the same object changes nothing; counts per index follow; bad indices and
// missing templates are refused with an error naming them.
#include "kits/fpskit/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::fpskit::ObjectPool;
using kits::fpskit::PoolCounts;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts its enables, and notes where its object stood as each one ran.
class EnableCounter : public eng::BehaviourOf<EnableCounter> {
public:
    // Kept per object, so it tells a reused object (2 or more) from a fresh copy (1).
    int enables = 0;
    eng::Vec3 positionAtEnable{0.0f};
    void onEnable() override {
        ++enables;
        positionAtEnable = transform().position();
    }
};

constexpr int deerIndex = 1;
// This works out at 9, the index that appears as the last row in the counts test.
constexpr int corpseIndex = deerIndex + 8;

class ObjectPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Woods", [](eng::Scene& s) {
            auto& pool = s.createObject("Pool").addComponent<ObjectPool>();
            // The pool holds only names here. The templates behind them are added to the engine's
            // store further down, which is early enough because no spawn happens before the test
            // bodies.
            pool.templates = {{deerIndex, "Deer"}, {corpseIndex, "DeerCorpse"}};
        });
        start(std::move(scenes));
        // The store is reached through the engine, so this has to come after start.
        engine().templates().add("Deer", [](eng::GameObject& root) {
            root.tag = "Deer";
            root.addComponent<EnableCounter>();
        });
        engine().templates().add("DeerCorpse",
                                 [](eng::GameObject& root) { root.addComponent<EnableCounter>(); });
        frames(1);
    }
    // Dereferences the pool's static instance, so it is valid only while a level with a pool is
    // loaded.
    ObjectPool& pool() { return *ObjectPool::instance; }
    eng::GameObject* spawnDeer(eng::Vec3 at = eng::Vec3(0.0f)) {
        // The result may be null when a spawn is refused; tests that go on to use it rely on the
        // "Deer" template being present.
        return pool().spawn(deerIndex, at, eng::Quat(1, 0, 0, 0));
    }
    static int enables(const eng::GameObject& o) {
        // Both templates set up here carry an EnableCounter; for an object without one this would
        // dereference null.
        return o.getComponent<EnableCounter>()->enables;
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(ObjectPoolTest, TheInstanceIsThePoolOfTheLoadedLevel) {
    EXPECT_EQ(ObjectPool::instance.get(), object("Pool").getComponent<ObjectPool>());
}

TEST_F(ObjectPoolTest, ASpawnMakesAnActiveCopyAtThePoseWithItsEnableHookRun) {
    // A quarter turn about y, read back below as an angle with a small tolerance because it passes
    // through a quaternion.
    const eng::Quat turned = eng::math::fromEuler({0.0f, 90.0f, 0.0f});
    eng::GameObject* deer = pool().spawn(deerIndex, {3.0f, 1.0f, -2.0f}, turned);
    ASSERT_NE(deer, nullptr);
    EXPECT_TRUE(deer->activeInHierarchy());
    EXPECT_EQ(deer->tag, "Deer");
    EXPECT_EQ(enables(*deer), 1) << "enabled before spawn returns";
    // Taken inside the enable hook. Checking the position only after spawn returns would not show
    // whether the object was moved before or after it was enabled.
    const eng::Vec3 at = deer->getComponent<EnableCounter>()->positionAtEnable;
    EXPECT_EQ(at, eng::Vec3(3.0f, 1.0f, -2.0f)) << "already at its pose when enabled";
    EXPECT_NEAR(deer->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(&deer->scene(), &scene()) << "copies live in the level";
}

TEST_F(ObjectPoolTest, ARecycledObjectIsPutAwayAndServedAgainWithItsEnableHookRunAgain) {
    eng::GameObject* deer = spawnDeer();
    pool().recycle(*deer, deerIndex);
    EXPECT_FALSE(deer->activeSelf());
    EXPECT_TRUE(pool().isKept(*deer));
    EXPECT_EQ(pool().counts(deerIndex).kept, 1);

    eng::GameObject* again = spawnDeer({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(again, deer) << "the kept object, not a new copy";
    EXPECT_TRUE(again->activeInHierarchy());
    // One enable from the first spawn and one from the reuse.
    EXPECT_EQ(enables(*again), 2);
    EXPECT_EQ(again->getComponent<EnableCounter>()->positionAtEnable, eng::Vec3(5.0f, 0.0f, 5.0f));
    EXPECT_FALSE(pool().isKept(*again));
    const PoolCounts counts = pool().counts(deerIndex);
    // The object was built once but handed out twice. Serving a kept object raises spawned and
    // leaves made alone, and it brings kept back from 1 to 0.
    EXPECT_EQ(counts.made, 1);
    EXPECT_EQ(counts.spawned, 2);
    EXPECT_EQ(counts.recycled, 1);
    EXPECT_EQ(counts.kept, 0);
}

TEST_F(ObjectPoolTest, ASecondRecycleOfTheSameObjectChangesNothing) {
    eng::GameObject* deer = spawnDeer();
    pool().recycle(*deer, deerIndex);
    pool().recycle(*deer, deerIndex);
    // Naming another index makes no difference: the object is already kept under deerIndex, and a
    // second entry would let two indices hand out the same object.
    pool().recycle(*deer, corpseIndex);
    EXPECT_EQ(pool().counts(deerIndex).kept, 1);
    EXPECT_EQ(pool().counts(deerIndex).recycled, 1);
    EXPECT_EQ(pool().counts(corpseIndex).kept, 0) << "kept once, in the index it went to first";

    EXPECT_EQ(spawnDeer(), deer);
    // Had the repeated recycles stored the object twice, this spawn would return the same deer
    // while the caller above still holds it.
    eng::GameObject* second = spawnDeer();
    EXPECT_NE(second, deer) << "served once: the next spawn makes a new copy";
    EXPECT_EQ(pool().counts(deerIndex).made, 2);
}

TEST_F(ObjectPoolTest, KeptObjectsAreServedNewestFirstAndEachIndexKeepsItsOwn) {
    eng::GameObject* first = spawnDeer();
    eng::GameObject* second = spawnDeer();
    eng::GameObject* corpse = pool().spawn(corpseIndex, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    pool().recycle(*first, deerIndex);
    pool().recycle(*second, deerIndex);
    pool().recycle(*corpse, corpseIndex);
    // The deer went in as first, then second, and come out in reverse. The corpse was recycled
    // last of all but is not offered here, because it belongs to another index.
    EXPECT_EQ(spawnDeer(), second);
    EXPECT_EQ(spawnDeer(), first);
    EXPECT_EQ(pool().spawn(corpseIndex, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0)), corpse);
}

TEST_F(ObjectPoolTest, AKeptObjectDestroyedMeanwhileIsSkipped) {
    eng::GameObject* deer = spawnDeer();
    pool().recycle(*deer, deerIndex);
    eng::destroy(*deer);
    // The frame lets the destruction finish, after which the pool must no longer count the object
    // or hand it out.
    frames(1);
    EXPECT_EQ(pool().counts(deerIndex).kept, 0);
    eng::GameObject* fresh = spawnDeer();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    // One for the destroyed deer and one for its replacement.
    EXPECT_EQ(pool().counts(deerIndex).made, 2);
}

TEST_F(ObjectPoolTest, AnObjectBeingDestroyedIsNotKept) {
    eng::GameObject* deer = spawnDeer();
    eng::destroy(*deer);
    // No frame has run since destroy, so the object can still be passed in, but it is already
    // marked. Keeping it would leave the pool with an object about to vanish.
    pool().recycle(*deer, deerIndex);
    EXPECT_FALSE(pool().isKept(*deer));
    EXPECT_THAT(log().texts(eng::LogLevel::Warning),
                ElementsAre(HasSubstr("is being destroyed and cannot be kept for pool index 1")));
}

TEST_F(ObjectPoolTest, AnIndexWithoutATemplateServesOnlyWhatWasRecycledIntoIt) {
    EXPECT_EQ(pool().spawn(4, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0)), nullptr);
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr(
                    "ObjectPool on 'Pool': pool index 4 has no template and nothing kept")));

    eng::GameObject* deer = spawnDeer();
    // The caller's index decides where an object is kept, not the one it was spawned from. A deer
    // from index 1 therefore becomes the only thing index 4 can serve.
    pool().recycle(*deer, 4);
    EXPECT_EQ(pool().spawn(4, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0)), deer);
}

TEST_F(ObjectPoolTest, ATemplateTheStoreLacksIsNamedInTheError) {
    // The entry names a template that was never added to the store. The single error expected
    // below comes from this setup and the spawn together.
    pool().setTemplate(2, "Wolf");
    EXPECT_EQ(pool().spawn(2, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0)), nullptr);
    EXPECT_THAT(errors(), ElementsAre(AllOf(HasSubstr("pool index 2"), HasSubstr("'Wolf'"),
                                            HasSubstr("template store lacks"))));
    pool().setTemplate(2, "Deer");
    EXPECT_NE(pool().spawn(2, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0)), nullptr)
        << "setTemplate replaces the entry";
}

TEST_F(ObjectPoolTest, AnInactiveTemplateStillGivesAnActiveCopy) {
    engine().templates().add("Sleeper", [](eng::GameObject& root) {
        root.addComponent<EnableCounter>();
        // The inactive state belongs to the template; the copy must come out active all the same,
        // with its enable hook run once and not skipped.
        root.setActive(false);
    });
    pool().setTemplate(3, "Sleeper");
    eng::GameObject* copy = pool().spawn(3, eng::Vec3(0.0f), eng::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(enables(*copy), 1);
}

TEST_F(ObjectPoolTest, CountsListEveryConfiguredOrUsedIndexInOrder) {
    eng::GameObject* deer = spawnDeer();
    spawnDeer();
    pool().recycle(*deer, deerIndex);
    // This spawn takes back the deer recycled just above instead of making a third, and the object
    // then goes into index 5, which has no template.
    pool().recycle(*spawnDeer(), 5);
    std::vector<std::vector<int>> rows;
    for (const PoolCounts& c : pool().allCounts()) {
        rows.push_back({c.index, c.made, c.spawned, c.recycled, c.kept});
    }
    // index, made, spawned, recycled, kept
    EXPECT_THAT(rows, ElementsAre(ElementsAre(1, 2, 3, 1, 0), ElementsAre(5, 0, 0, 1, 1),
                                  ElementsAre(9, 0, 0, 0, 0)));
}

} // namespace
