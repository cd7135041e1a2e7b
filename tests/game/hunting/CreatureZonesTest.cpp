// Creatures that stray and the zones around them, in a live hunting level:
// the far-off check that takes a creature out of play (a pooled one handed
// back, a copied one destroyed, its spawner told first), the spawner's
// distance question, the player leaving a creature's volume, the bullet that
// makes an animal flee, and the attack zone's effect.
#include "tests/game/hunting/CreatureSceneFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics/SphereCollider.h"
#include "game/hunting/dinodestroy.h"
#include "game/hunting/trigger.h"
#include "game/hunting/triggerattack.h"
#include "kits/animalai/AnimalAI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using creature_tests::CreatureSceneTest;
using creature_tests::SpawnerProbe;

// Index 3 stays clear of the fixture's own entries, 1 for deer and 9 for corpses, so stray deer
// get a template of their own. The pool entry, the creature's poolID and the spawn and recycle
// calls all have to use this same number.
constexpr int StrayIndex = 3;

// The plain deer builder runs first because it adds the CharacterDamage that is then changed. With
// `copied` false the creature carries poolID 3 and goes back to the pool; with true it carries
// poolID 0 and Instantiated, which leads to destruction instead.
CreatureSceneTest::TemplateBuild strayDeer(bool copied) {
    return [copied](eng::GameObject& root) {
        CreatureSceneTest::deer()(root);
        auto& damage = *root.getComponent<CharacterDamage>();
        damage.poolID = copied ? 0 : StrayIndex;
        damage.Instantiated = copied;
        root.addComponent<dinodestroy>();
    };
}

// A small kinematic body with a collider, moved by its transform.
eng::GameObject& mover(eng::Scene& scene, const std::string& name, const std::string& tag,
                       eng::Vec3 at) {
    eng::GameObject& o = scene.createObject(name);
    o.tag = tag;
    o.transform().setPosition(at);
    o.addComponent<eng::SphereCollider>().radius = 0.1f;
    auto& body = o.addComponent<eng::RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    return o;
}

// The box is 2 wide and centred on `at`, so it reaches 1 each way: a zone at z 10 covers z 9 to
// 11. Movers waiting at z 5 or z 30 are therefore well outside the zones used here.
eng::GameObject& zone(eng::Scene& scene, const std::string& name, eng::Vec3 at) {
    eng::GameObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {2.0f, 2.0f, 2.0f};
    return o;
}

class CreatureZonesTest : public CreatureSceneTest {
protected:
    // The pool entry is added after `open`, since the pool object belongs to the level and the
    // fixture lists only indices 1 and 9. StrayCopy gets no pool entry; it is instantiated by
    // name.
    void openWoods(Build build = {}) {
        open(std::move(build), {{"StrayDeer", strayDeer(false)}, {"StrayCopy", strayDeer(true)}});
        pool().setTemplate(StrayIndex, "StrayDeer");
    }
    // The player stands at the origin, so `z` is also the creature's distance from the player.
    eng::GameObject& strayAt(float z) {
        return *pool().spawn(StrayIndex, {0.0f, 0.0f, z}, eng::Quat(1, 0, 0, 0));
    }
    void moveTo(const std::string& path, eng::Vec3 at) {
        object(path).transform().setPosition(at);
        frames(3); // at least one physics step
    }
};

// The two creatures bracket the limit: 200 is too far and 150 is not. Looking at 9.9 s and again
// at 10.1 s pins the first check to the 10 second mark.
TEST_F(CreatureZonesTest, APooledCreatureFarOffIsHandedBackAtTheFirstCheckAfterTenSeconds) {
    openWoods();
    eng::GameObject& far = strayAt(200.0f);
    eng::GameObject& near = strayAt(150.0f);
    frame();
    EXPECT_FLOAT_EQ(far.getComponent<dinodestroy>()->checkDistance(), 200.0f);
    seconds(9.9);
    EXPECT_TRUE(far.activeInHierarchy()) << "never before 10 seconds";
    seconds(0.2);
    EXPECT_FALSE(far.activeInHierarchy());
    EXPECT_TRUE(pool().isKept(far));
    EXPECT_EQ(count(eng::LogLevel::Info, "dino off Forcefully"), 1);
    // Being taken out of play is not a death, so the objective's count must not move.
    EXPECT_EQ(kills(), 0);
    // Ten more seconds take the near creature past the checks at 15 s and 20 s as well, so it is
    // shown to survive repeated checks.
    seconds(10.0);
    EXPECT_TRUE(near.activeInHierarchy());
}

// At 100 the creature passes the check at 10 s. It is moved at 11 s, is still active at 14.8 s and
// is gone by 15.2 s, so only the check at 15 s can have taken it.
TEST_F(CreatureZonesTest, ACreatureThatStraysLaterGoesAtTheNextFiveSecondCheck) {
    openWoods();
    eng::GameObject& deer = strayAt(100.0f);
    seconds(11.0);
    deer.transform().setPosition({0.0f, 0.0f, 195.0f});
    seconds(3.8); // the check at 15 s after start is still ahead
    EXPECT_TRUE(deer.activeInHierarchy());
    seconds(0.4);
    EXPECT_FALSE(deer.activeInHierarchy());
}

// A copy is destroyed, and its spawner hears of it first: without that the
// spawner would wait for it for good.
TEST_F(CreatureZonesTest, AFarOffCopyIsDestroyedAndItsSpawnerIsTold) {
    SpawnerProbe spawner;
    openWoods();
    eng::GameObject& copy = eng::instantiate("StrayCopy", {0.0f, 0.0f, 250.0f}, {1, 0, 0, 0});
    // The Ref turns false once the object is destroyed, which a plain reference could not show.
    // The later checks depend on that.
    eng::Ref<eng::GameObject> ref = &copy;
    auto& mind = *copy.getComponent<kits::fpskit::AI>();
    mind.spawned = true;
    // The AI holds the address of a local probe, so the probe has to outlive the creature. It
    // does, as the copy is destroyed before the test body ends.
    mind.spawner = &spawner;
    seconds(10.1);
    EXPECT_EQ(count(eng::LogLevel::Info, "dino Destroy Forcefully"), 1);
    // The copy is switched off at once but destroyed about 3 s later: it still exists at 12.9 s
    // and is gone by 13.2 s.
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_THAT(spawner.told, testing::ElementsAre(&mind));
    seconds(2.8);
    EXPECT_TRUE(ref);
    seconds(0.3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(kills(), 0);
}

// The limit is strict, so exactly 30 does not count as beyond. An inactive creature answers false
// even at 31.
TEST_F(CreatureZonesTest, TheSpawnerAsksWhetherACreatureStandsBeyondThirty) {
    openWoods();
    struct Row {
        float z;
        bool active;
        bool beyond;
    };
    for (const Row row : {Row{31.0f, true, true}, Row{29.0f, true, false}, Row{30.0f, true, false},
                          Row{31.0f, false, false}}) {
        SCOPED_TRACE(testing::Message() << "at " << row.z << (row.active ? "" : ", inactive"));
        eng::GameObject& deer = strayAt(row.z);
        frame();
        deer.setActive(row.active);
        // The log is emptied for each row; otherwise the "dino31.00" from the first row would
        // still be found in the later rows that expect none.
        eng::Debug::sink().clear();
        EXPECT_EQ(deer.getComponent<dinodestroy>()->repeatfunctionnew(), row.beyond);
        EXPECT_EQ(log().contains("dino31.00"), row.beyond);
        // Handing the creature back, even the inactive one, leaves none standing in the level when
        // the next row spawns its own.
        pool().recycle(deer, StrayIndex);
    }
}

// Walker and Stick both start inside the volume, so each move to z 30 is an exit, and only the tag
// tells them apart.
TEST_F(CreatureZonesTest, ThePlayerLeavingACreaturesVolumeIsNoted) {
    openWoods([](eng::Scene& scene) {
        zone(scene, "Volume", {0.0f, 0.0f, 10.0f}).addComponent<dinodestroy>();
        mover(scene, "Walker", "Player", {0.0f, 0.0f, 10.0f});
        mover(scene, "Stick", "Untagged", {0.0f, 0.0f, 10.0f});
    });
    frames(3);
    dinodestroy& volume = *object("Volume").getComponent<dinodestroy>();
    moveTo("Stick", {0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(volume.playerInside()) << "only the player counts";
    moveTo("Walker", {0.0f, 0.0f, 30.0f});
    EXPECT_FALSE(volume.playerInside());
    // `count` compares whole messages, so "dino off Forcefully" from the far-off check would not
    // be counted here.
    EXPECT_EQ(count(eng::LogLevel::Info, "dino off"), 1);
}

TEST_F(CreatureZonesTest, ABulletThroughAnAnimalsVolumeMakesItFleeFromTheVolume) {
    openWoods([](eng::Scene& scene) {
        eng::GameObject& doe = scene.createObject("Doe");
        doe.transform().setPosition({0.0f, 0.0f, 20.0f});
        doe.addComponent<eng::NavMeshAgent>();
        doe.addComponent<kits::animalai::AnimalAI>();
        eng::GameObject& sense = zone(scene, "Sense", {0.0f, 0.0f, 19.0f});
        // The later lookup by the path "Doe/Sense" relies on this parenting.
        sense.setParent(&doe);
        sense.addComponent<trigger>();
        mover(scene, "Bullet", "Bullet", {0.0f, 0.0f, 5.0f});
        mover(scene, "Leaf", "Untagged", {0.0f, 0.0f, 5.0f});
    });
    frames(3);
    auto& animal = *object("Doe").getComponent<kits::animalai::AnimalAI>();
    moveTo("Leaf", {0.0f, 0.0f, 19.0f});
    EXPECT_EQ(animal.currentTarget(), nullptr) << "only bullets startle it";
    moveTo("Bullet", {0.0f, 0.0f, 19.0f});
    EXPECT_EQ(count(eng::LogLevel::Info, "Bullet trigger"), 1);
    // The animal's target is the volume's transform, not the bullet's.
    EXPECT_EQ(animal.currentTarget(), &object("Doe/Sense").transform());
    // The volume is at z 19 and the doe at z 20, so away from the volume means along +z. The
    // expected point, z 50, lies 30 beyond the doe.
    EXPECT_NEAR(glm::distance(animal.fleePoint(), eng::Vec3(0.0f, 0.0f, 50.0f)), 0.0f, 1e-4f);
}

// Crow enters first and leaves while Walker is still inside, so an effect that answered to any
// visitor would fail at either step.
TEST_F(CreatureZonesTest, TheAttackZoneShowsItsEffectWhileThePlayerStandsInIt) {
    openWoods([](eng::Scene& scene) {
        eng::GameObject& fire = scene.createObject("Fire");
        fire.setActive(false);
        zone(scene, "Camp", {0.0f, 0.0f, 10.0f}).addComponent<triggerattack>().fireset = &fire;
        mover(scene, "Walker", "Player", {0.0f, 0.0f, 30.0f});
        mover(scene, "Crow", "Untagged", {0.0f, 0.0f, 30.0f});
    });
    frames(3);
    moveTo("Crow", {0.0f, 0.0f, 10.0f});
    EXPECT_FALSE(active("Fire"));
    EXPECT_EQ(count(eng::LogLevel::Info, "Crow"), 1);
    moveTo("Walker", {0.0f, 0.0f, 10.0f});
    EXPECT_TRUE(active("Fire"));
    EXPECT_EQ(count(eng::LogLevel::Info, "Walker"), 2) << "the player's name is logged twice";
    moveTo("Crow", {0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(active("Fire"));
    moveTo("Walker", {0.0f, 0.0f, 30.0f});
    EXPECT_FALSE(active("Fire"));
    // Entering logged Walker twice and leaving adds one, making 3. Crow is logged once each way,
    // making 2.
    EXPECT_EQ(count(eng::LogLevel::Info, "Walker"), 3);
    EXPECT_EQ(count(eng::LogLevel::Info, "Crow"), 2);
}

} // namespace
