// Creatures' hit points, alerts, deaths and kill reports in a live hunting
// level: the hit table, the alert below 65 % of the hit points at enable,
// backstabs, the corpse swap (pool or copy, pose, push, sound, registry and
// spawner), one kill report per life also across pool reuse, the ragdoll
// death, taking a creature out of play, and the faults: hit points of 0 at
// enable, a corpse that cannot be cleared away, a push without a hit body.
#include "tests/game/hunting/CreatureSceneFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "kits/fpskit/NpcAttack.h"
#include "kits/fpskit/NpcRegistry.h"
#include "kits/fpskit/PositionalSound.h"
#include "kits/fpskit/WeaponPickup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using creature_tests::CreatureSceneTest;
using creature_tests::SpawnerProbe;
using kits::fpskit::AI;
using kits::fpskit::NpcRegistry;
using kits::fpskit::PositionalSound;

// Several expected values are 0 or the result of a subtraction, where the relative tolerance of
// EXPECT_FLOAT_EQ is too tight, so those checks use this fixed one.
constexpr float Near = 1e-4f;

// A copied deer (destroyed when dead) with the hit points given.
CreatureSceneTest::TemplateBuild copiedDeer(float hitPoints) {
    // The hit points are captured by value because the build runs later, when this function has
    // already returned.
    return [hitPoints](eng::GameObject& root) {
        // The common deer build must come first. It adds the CharacterDamage that is fetched and
        // changed below.
        CreatureSceneTest::deer()(root);
        auto& damage = *root.getComponent<CharacterDamage>();
        damage.Instantiated = true;
        damage.hitPoints = hitPoints;
        damage.poolID = 0;
    };
}

class CharacterDamageTest : public CreatureSceneTest {
protected:
    // The name must be one of the templates handed to open(), or there is nothing to copy.
    eng::GameObject& copy(const std::string& name, eng::Vec3 at = {0.0f, 0.0f, 20.0f}) {
        return eng::instantiate(name, at, eng::Quat(1, 0, 0, 0));
    }
    eng::Transform* playerTransform() { return &player().transform(); }
};

// ---- The hit table ---------------------------------------------------------

struct HitRow {
    const char* name;
    const char* creature; // "pool" or a template name
    std::vector<float> hits;
    // This list and the next are read with the index of the hit, so both need one entry for every
    // entry in `hits`.
    std::vector<float> hitPointsAfter;
    std::vector<float> barAfter;
    // Kills this row adds. The test compares the difference, since the count runs on from row to
    // row.
    int kills;
};

TEST_F(CharacterDamageTest, HitsLowerHitPointsAndTheBarAndOnlyTheKillingHitReports) {
    open({}, {{"Deer100", copiedDeer(100.0f)}});
    // The bar is 0.6 wide and loses damage / 225 of that width, also for a copy with fewer hit
    // points. A hit of 50 leaves about 0.467, and 60 off a copy of 100 takes 0.16. A killing hit
    // empties the bar whatever the sum would give.
    const float bar50 = 0.6f - 50.0f / 225.0f * 0.6f;
    const std::vector<HitRow> rows{
        {"pooled, three hits of 100",
         "pool",
         {100, 100, 100},
         {125, 25, 0},
         {0.33333f, 0.06667f, 0.0f},
         1},
        {"pooled, a hit of 50 is not a kill", "pool", {50}, {175}, {bar50}, 0},
        {"copy of 100 keeps its hit points; exactly 0 left kills", "Deer100", {100}, {0}, {0}, 1},
        {"copy of 100, 60 then 40", "Deer100", {60, 40}, {40, 0}, {0.6f - 0.16f, 0.0f}, 1},
        {"copy of 100, 99.5 leaves 0.5 alive",
         "Deer100",
         {99.5f},
         {0.5f},
         {0.6f - 99.5f / 225.0f * 0.6f},
         0},
        {"hits after death change nothing", "pool", {300, 100, 5}, {0, 0, 0}, {0, 0, 0}, 1},
    };
    for (const HitRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = kills();
        eng::GameObject* creature =
            std::string(row.creature) == "pool" ? spawnDeer() : &copy(row.creature);
        ASSERT_NE(creature, nullptr);
        CharacterDamage& damage = damageOf(*creature);
        // A pooled deer may have died in an earlier row, so this also checks that reuse fills the
        // bar again.
        EXPECT_FLOAT_EQ(barX(*creature), 0.6f);
        for (std::size_t i = 0; i < row.hits.size(); ++i) {
            // The last row goes on hitting a dead deer. The pool keeps the object, so the
            // reference stays valid, and the extra hits must change neither hit points nor kills.
            shoot(damage, row.hits[i], playerTransform());
            EXPECT_NEAR(damage.hitPoints, row.hitPointsAfter[i], Near) << "hit " << i;
            EXPECT_NEAR(barX(*creature), row.barAfter[i], Near) << "hit " << i;
        }
        EXPECT_EQ(kills() - before, row.kills);
        frame();
    }
}

TEST_F(CharacterDamageTest, APooledCreatureStartsEachLifeWith225AndAFullBar) {
    open();
    eng::GameObject& deer = *spawnDeer();
    CharacterDamage& damage = damageOf(deer);
    EXPECT_FLOAT_EQ(damage.hitPoints, 225.0f);
    // The alert measures its 65 % against this value, so it must match the hit points the creature
    // really starts with.
    EXPECT_FLOAT_EQ(damage.initialHits(), 225.0f);
    EXPECT_EQ(deer.transform().find("Bar")->localScale(), eng::Vec3(0.6f, 0.6f, 1.0f));
}

TEST_F(CharacterDamageTest, OneKillIsReportedPerLifeAcrossPoolReuse) {
    open();
    eng::GameObject* first = spawnDeer();
    // From 225 the third hit of 100 kills. The last two land on a dead deer and must not report a
    // second kill.
    for (int hit = 0; hit < 5; ++hit) {
        shoot(damageOf(*first), 100.0f, playerTransform());
    }
    EXPECT_EQ(kills(), 1);
    EXPECT_TRUE(pool().isKept(*first));
    frame();

    eng::GameObject* again = spawnDeer();
    // The test depends on getting the same object back. Another deer would not show whether a used
    // one is armed again.
    ASSERT_EQ(again, first) << "the pool hands out the recycled deer";
    EXPECT_FLOAT_EQ(damageOf(*again).hitPoints, 225.0f);
    EXPECT_TRUE(damageOf(*again).killPending());
    // This hit leaves 175, so the deer lives and its report stays pending. In the loop below the
    // second hit of 100 kills it and the other three must add nothing.
    shoot(damageOf(*again), 50.0f, playerTransform());
    EXPECT_EQ(kills(), 1) << "a hit that does not kill reports nothing";
    for (int hit = 0; hit < 5; ++hit) {
        shoot(damageOf(*again), 100.0f, playerTransform());
    }
    EXPECT_EQ(kills(), 2);
    // One line per death. The hits on the dead deer in both lives add none.
    EXPECT_EQ(count(eng::LogLevel::Info, "Alive False"), 2);
}

// ---- Alerts -----------------------------------------------------------------

enum class Attacker { None, Player, Foe, Friend };

struct AlertRow {
    const char* name;
    Attacker attacker;
    bool explosion;
    bool ignoreFriendlyFire;
    bool alreadyHunting;
    // Whether `damaged` is expected to be set after the second hit.
    bool alerted;
};

TEST_F(CharacterDamageTest, ABadlyHurtCreatureTurnsOnItsAttacker) {
    open(
        [](eng::Scene& scene) {
            for (const char* name : {"Foe", "Friend"}) {
                eng::GameObject& npc = scene.createObject(name);
                npc.transform().setPosition({5.0f, 0.0f, 5.0f});
                auto& mind = npc.addComponent<AI>();
                // Both names begin with F, so the second letter decides: "Foe" gets faction 2 and
                // "Friend" gets 1. The last two rows need the deer to share faction 1.
                mind.factionNum = name[0] == 'F' && name[1] == 'o' ? 2 : 1;
                mind.eyeHeight = 1.25f;
            }
        },
        {{"Deer225", copiedDeer(225.0f)}});
    const std::vector<AlertRow> rows{
        {"the player", Attacker::Player, false, false, false, true},
        {"no attacker", Attacker::None, false, false, false, false},
        {"an explosion", Attacker::Player, true, false, false, false},
        {"friendly fire ignored", Attacker::Player, false, true, false, false},
        {"already hunting the player", Attacker::Player, false, false, true, false},
        {"a creature of another faction", Attacker::Foe, false, false, false, true},
        {"a creature of the same faction", Attacker::Friend, false, false, false, false},
    };
    for (const AlertRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row, because an alert changes the deer's mind and would carry over
        // into the next row.
        eng::GameObject& deer = copy("Deer225");
        CharacterDamage& damage = damageOf(deer);
        AI& mind = *damage.ai();
        mind.ignoreFriendlyFire = row.ignoreFriendlyFire;
        mind.huntPlayer = row.alreadyHunting;
        eng::Transform* by = nullptr;
        bool isPlayer = false;
        if (row.attacker == Attacker::Player) {
            by = playerTransform();
            // The flag is passed beside the transform, and it is what marks the attacker as the
            // player. For the other creatures it stays false although `by` is set.
            isPlayer = true;
        } else if (row.attacker == Attacker::Foe) {
            by = &object("Foe").transform();
        } else if (row.attacker == Attacker::Friend) {
            by = &object("Friend").transform();
        }
        // Captured by reference, so both hits use the attacker chosen for this row. ApplyDamage is
        // called directly because the rows also vary the player and explosion flags.
        auto hit = [&](float amount) {
            damage.ApplyDamage(amount, {0, 0, 1}, {0, 0, 0}, by, isPlayer, row.explosion, nullptr,
                               0.0f);
        };
        // The alert looks at the hit points before they are lowered. This hit takes 225 down to
        // 125, yet it is judged at 225, which is full health.
        hit(100.0f);
        EXPECT_FALSE(mind.damaged) << "the first hit of a full-health creature never alerts";
        hit(10.0f); // 125 of 225 before the hit: below 65 %
        EXPECT_EQ(mind.damaged, row.alerted);
        if (row.alerted && isPlayer) {
            EXPECT_EQ(mind.target.get(), playerTransform());
            EXPECT_FLOAT_EQ(mind.targetEyeHeight, 0.5f); // a quarter of the 2 m capsule
            EXPECT_TRUE(mind.playerAttacked);
            EXPECT_EQ(mind.targetAI.get(), nullptr);
        }
        if (row.alerted && row.attacker == Attacker::Foe) {
            EXPECT_EQ(mind.target.get(), by);
            // A creature as attacker is remembered together with its mind, and the eye height
            // comes from the 1.25 set on it above. For the player no such mind is stored.
            EXPECT_EQ(mind.targetAI.get(), object("Foe").getComponent<AI>());
            EXPECT_FLOAT_EQ(mind.targetEyeHeight, 1.25f);
            EXPECT_FALSE(mind.playerAttacked);
        }
        // The deer is removed alive, with 115 hit points left, so the row adds no kill.
        eng::destroy(deer);
        frame();
    }
}

TEST_F(CharacterDamageTest, TheAlertNeedsHitPointsBelowNotAt65Percent) {
    // 65 % of 200 is exactly 130, so a hit can leave the deer right on the limit. With 225 the
    // limit would be 146.25, which whole-number hits cannot reach.
    open({}, {{"Deer200", copiedDeer(200.0f)}});
    CharacterDamage& damage = damageOf(copy("Deer200"));
    shoot(damage, 70.0f, playerTransform()); // 130 left: exactly 65 %
    shoot(damage, 1.0f, playerTransform());
    // The second hit was judged at 130, which is not below the limit. The 129 it leaves counts
    // from the next hit on.
    EXPECT_FALSE(damage.ai()->damaged);
    shoot(damage, 1.0f, playerTransform()); // 129 before the hit
    EXPECT_TRUE(damage.ai()->damaged);
}

// Hit points of 0 at enable (set later by whoever placed the creature) give
// no ratio to judge by: no alert, and no division by 0.
TEST_F(CharacterDamageTest, NoAlertWhenTheHitPointsAtEnableWereZero) {
    open({}, {{"Deer0", copiedDeer(0.0f)}});
    CharacterDamage& damage = damageOf(copy("Deer0"));
    ASSERT_FLOAT_EQ(damage.initialHits(), 0.0f);
    // Given after enable, so the creature can take hits while its initial value stays 0.
    damage.hitPoints = 100.0f;
    for (int hit = 0; hit < 3; ++hit) {
        shoot(damage, 30.0f, playerTransform());
    }
    // 100 less three hits of 30 leaves 10. The hits did land and the deer is still alive, so
    // neither can explain the missing alert.
    EXPECT_NEAR(damage.hitPoints, 10.0f, Near);
    EXPECT_FALSE(damage.ai()->damaged);
    EXPECT_EQ(kills(), 0);
}

// ---- Backstabs and bullet-time ---------------------------------------------

TEST_F(CharacterDamageTest, ABackstabTakes32TimesTheDamageAndKeepsTheBar) {
    open({}, {{"Deer150", copiedDeer(150.0f)}});
    eng::GameObject& deer = copy("Deer150", {0.0f, 0.0f, 2.0f}); // the player stands behind it
    // The deer has to run an update before it knows that the player stands behind it.
    frame();
    CharacterDamage& damage = damageOf(deer);
    ASSERT_TRUE(damage.ai()->playerIsBehind);

    // Without a swing under way, the same hit from behind takes its plain 5 off the 150.
    rifle().melee.swingDelay = 0.0f;
    shoot(damage, 5.0f, playerTransform());
    EXPECT_NEAR(damage.hitPoints, 145.0f, Near) << "no swing, no backstab";

    // Back to full, so the sum is easy to follow: 5 × 32 is 160, and 150 - 160 is -10. A backstab
    // leaves the negative value standing, where a killing shot ends at 0.
    damage.hitPoints = 150.0f;
    rifle().melee.swingDelay = 0.4f;
    // Read after the plain hit, which has already shortened the bar. The backstab must leave it at
    // this width and not at 0.6.
    const float bar = barX(deer);
    shoot(damage, 5.0f, playerTransform());
    EXPECT_NEAR(damage.hitPoints, -10.0f, Near);
    EXPECT_FLOAT_EQ(barX(deer), bar);
    EXPECT_TRUE(kits::fpskit::PlayerTime::current()->inBulletTime());
    EXPECT_EQ(kills(), 1);
}

TEST_F(CharacterDamageTest, ADeathByThePlayerStartsBulletTimeByChance) {
    struct Row {
        float chance;
        bool isPlayer;
        bool bulletTime;
    };
    // A chance of 1 makes it certain and a chance of 0 rules it out, so no row depends on luck. A
    // negative chance counts as none.
    for (const Row row : {Row{1.0f, true, true}, Row{1.0f, false, false}, Row{0.0f, true, false},
                          Row{-1.0f, true, false}}) {
        SCOPED_TRACE(testing::Message() << "chance " << row.chance << " player " << row.isPlayer);
        // The level is opened again for each row, so bullet-time from an earlier row cannot be
        // mistaken for a new one.
        open();
        CharacterDamage& damage = damageOf(*spawnDeer());
        damage.sloMoDeathChance = row.chance;
        damage.sloMoDeathTime = 0.9f;
        // The player's transform is passed in every row, so in the second one the flag alone keeps
        // bullet-time from starting.
        damage.ApplyDamage(500.0f, {0, 0, 1}, {0, 0, 0}, playerTransform(), row.isPlayer, false,
                           nullptr, 0.0f);
        auto* player = kits::fpskit::PlayerTime::current();
        EXPECT_EQ(player->inBulletTime(), row.bulletTime);
        if (row.bulletTime) {
            // No frame has run since the hit, so the full time must still be left.
            EXPECT_FLOAT_EQ(player->bulletTimeLeft(), 0.9f);
        }
    }
}

// ---- The corpse swap ---------------------------------------------------------

TEST_F(CharacterDamageTest, APooledDeathSwapsTheCreatureForAPosedCorpseFromThePool) {
    SpawnerProbe spawner;
    open();
    eng::GameObject& deer = *spawnDeer({3.0f, 0.0f, 20.0f});
    // The turn and the sideways position make the pose checks below mean something. A corpse left
    // at the origin or unturned would fail them.
    deer.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    CharacterDamage& damage = damageOf(deer);
    AI& mind = *damage.ai();
    // Both fields are needed for the creature to count as the spawner's own, so that its death is
    // reported there.
    mind.spawned = true;
    mind.spawner = &spawner;
    int raised = 0;
    damage.onDie.push_back([&raised] { ++raised; });
    // Checked before the shot, so that finding it gone afterwards proves the death removed it.
    ASSERT_TRUE(NpcRegistry::isRegistered(mind));

    shoot(damage, 500.0f, playerTransform(), nullptr, {0, 0, 1}, {3.0f, 0.0f, 0.0f});

    // A corpse-swap death turns the flag false, while a ragdoll death leaves it true.
    EXPECT_FALSE(CharacterDamage::alive);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(kills(), 1);
    EXPECT_FALSE(NpcRegistry::isRegistered(mind));
    EXPECT_THAT(spawner.told, testing::ElementsAre(&mind));
    EXPECT_TRUE(mind.agent->isStopped);
    EXPECT_TRUE(pool().isKept(deer));
    // The last two lines print the attacker position and the direction given to the shot above.
    // The spaces at their end are part of the expected text.
    for (const char* line : {"Alive False", "Enemy killedddddd", "(3.00, 0.00, 0.00)     ",
                             "(0.00, 0.00, 1.00)     "}) {
        EXPECT_EQ(count(eng::LogLevel::Info, line), 1) << line;
    }

    // The dead deer still knows its corpse after going back to the pool, which is how the tests
    // reach it.
    eng::GameObject* corpse = damage.corpse();
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->getComponent<DestroyObject1>()->ID, CorpseIndex);
    EXPECT_EQ(pool().counts(CorpseIndex).spawned, 1);
    EXPECT_NEAR(glm::distance(corpse->transform().position(), eng::Vec3(3.0f, 0.0f, 20.0f)), 0.0f,
                Near);
    const eng::Transform& hips = *corpse->transform().find("Hips");
    const eng::Transform& livingHips = *deer.transform().find("Hips");
    EXPECT_NEAR(glm::distance(hips.position(), livingHips.position()), 0.0f, Near);
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1. The absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(hips.rotation(), livingHips.rotation())), 1.0f, Near);
    EXPECT_EQ(hips.find("Chest")->localPosition(), eng::Vec3(0.0f, 0.0f, 0.5f))
        << "a bone without a namesake keeps its pose";

    const auto& sounds = PositionalSound::played();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, "deer_die");
    EXPECT_EQ(sounds[0].position, eng::Vec3(3.0f, 0.0f, 20.0f));
    EXPECT_FLOAT_EQ(sounds[0].settings.minDistance, 1.0f);
    EXPECT_FLOAT_EQ(sounds[0].settings.maxDistance, 500.0f);
}

TEST_F(CharacterDamageTest, ABulletDeathPushesOnlyTheCorpsesChestAwayFromTheAttacker) {
    open();
    CharacterDamage& damage = damageOf(*spawnDeer({0.0f, 0.0f, 20.0f}));
    shoot(damage, 500.0f, playerTransform());
    // The push is read from the bodies after two frames, which gives it time to reach their
    // velocity.
    frames(2);
    eng::GameObject& corpse = *damage.corpse();
    // Looked up one level at a time, since the chest and the leg are direct children of the hips.
    // The result is read afresh on every call.
    auto velocity = [&corpse](const char* bone) {
        return corpse.transform()
            .find("Hips")
            ->find(bone)
            ->gameObject()
            .getComponent<eng::RigidBody>()
            ->velocity();
    };
    // The player stands at the origin and the deer at z 20, so away from the attacker is straight
    // along z, at a speed of 10.
    EXPECT_NEAR(glm::distance(velocity("Chest"), eng::Vec3(0.0f, 0.0f, 10.0f)), 0.0f, 1e-3f);
    EXPECT_EQ(velocity("Leg"), eng::Vec3(0.0f));
}

TEST_F(CharacterDamageTest, AnExplosionDeathPushesEveryCorpseBoneOutwardAndUpward) {
    open();
    CharacterDamage& damage = damageOf(*spawnDeer({0.0f, 0.0f, 20.0f}));
    // The explosion is at z 16, four units in front of the deer. With a lift of 2.5 this gives the
    // direction (0, 2.5, 4) used below. No attacker is needed for it.
    damage.ApplyDamage(500.0f, {0, 0, 1}, {0.0f, 0.0f, 16.0f}, nullptr, false, true, nullptr, 0.0f);
    frames(2);
    const eng::Vec3 away = glm::normalize(eng::Vec3(0.0f, 2.5f, 4.0f));
    for (const char* bone : {"Chest", "Leg"}) {
        SCOPED_TRACE(bone);
        const eng::Vec3 v = damage.corpse()
                                ->transform()
                                .find("Hips")
                                ->find(bone)
                                ->gameObject()
                                .getComponent<eng::RigidBody>()
                                ->velocity();
        // The strength may lie anywhere from 4.5 to 7.5, so direction and speed are checked apart.
        // Both bones are held to the same direction.
        EXPECT_NEAR(glm::dot(glm::normalize(v), away), 1.0f, 1e-3f);
        EXPECT_GE(glm::length(v), 4.5f - 1e-3f);
        EXPECT_LE(glm::length(v), 7.5f + 1e-3f);
    }
}

TEST_F(CharacterDamageTest, ASphereCastHitOnACreatureBodyTakesThePushInstead) {
    open([](eng::Scene& scene) {
        eng::GameObject& block = scene.createObject("Block");
        // The block has to be on this layer to count as a creature's body for the sphere cast.
        // Without gravity its velocity comes from the push alone.
        block.layer = 13;
        block.transform().setPosition({1.0f, 0.0f, 10.0f});
        block.addComponent<eng::BoxCollider>().size = {2.0f, 2.0f, 0.5f};
        block.addComponent<eng::RigidBody>().useGravity = false;
    });
    CharacterDamage& damage = damageOf(*spawnDeer({0.0f, 0.0f, 20.0f}));
    // The direction leans 0.1 in x for each unit of z. A line from the player at the origin
    // therefore passes x 1 at z 10, the middle of the block.
    const eng::Vec3 dir = glm::normalize(eng::Vec3(0.1f, 0.0f, 1.0f));
    shoot(damage, 500.0f, playerTransform(), nullptr, dir);
    frames(2);
    EXPECT_NEAR(
        glm::distance(object("Block").getComponent<eng::RigidBody>()->velocity(), dir * 10.0f),
        0.0f, 1e-3f);
    // The push is given once. When the block takes it, the chest that would otherwise get it stays
    // at rest.
    EXPECT_EQ(damage.corpse()
                  ->transform()
                  .find("Hips")
                  ->find("Chest")
                  ->gameObject()
                  .getComponent<eng::RigidBody>()
                  ->velocity(),
              eng::Vec3(0.0f));
}

TEST_F(CharacterDamageTest, ACopiedCreatureLeavesACopiedCorpseAndGoesThreeSecondsLater) {
    open({}, {{"Deer100", copiedDeer(100.0f)}});
    eng::GameObject& deer = copy("Deer100");
    // Lets the test see when the deer is destroyed. The reference `damage` may not be used once
    // that has happened.
    eng::Ref<eng::GameObject> ref = &deer;
    CharacterDamage& damage = damageOf(deer);
    shoot(damage, 100.0f, playerTransform());
    // The deer is hidden at once and destroyed 3 s later: still there after 2.9 s, gone after 3.1.
    EXPECT_FALSE(deer.activeSelf());
    ASSERT_NE(damage.corpse(), nullptr);
    // The corpse is a copy, so it carries no pool index, and the pool's own corpses stay
    // untouched.
    EXPECT_EQ(damage.corpse()->getComponent<DestroyObject1>()->ID, 0);
    EXPECT_EQ(pool().counts(CorpseIndex).spawned, 0);
    seconds(2.9);
    EXPECT_TRUE(ref);
    seconds(0.2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(kills(), 1);
}

TEST_F(CharacterDamageTest, NoDeathSoundWhileTheBulletCameraRuns) {
    open();
    // Set by hand, as this level has no bullet camera. The flag alone silences the death, and the
    // kill is still reported.
    CharacterDamage::actioncam = true;
    shoot(damageOf(*spawnDeer()), 500.0f, playerTransform());
    EXPECT_TRUE(PositionalSound::played().empty());
    EXPECT_EQ(kills(), 1);
}

TEST_F(CharacterDamageTest, WithoutADeadReplacementTheCreatureStaysFrozenWhereItFell) {
    open();
    eng::GameObject& deer = *spawnDeer();
    CharacterDamage& damage = damageOf(deer);
    // Cleared after spawning, so the death finds no name to swap the creature for.
    damage.deadReplacement.clear();
    shoot(damage, 500.0f, playerTransform());
    EXPECT_TRUE(deer.activeInHierarchy());
    EXPECT_FALSE(pool().isKept(deer));
    // With no corpse the creature stays active and outside the pool, so its agent must be stopped
    // or it would walk on dead.
    EXPECT_TRUE(damage.ai()->agent->isStopped);
    EXPECT_EQ(damage.corpse(), nullptr);
    EXPECT_EQ(kills(), 1);
}

// A corpse must be clearable: with no pool index to take it from, or with no
// recycler on it, the creature leaves none (a warning says why).
TEST_F(CharacterDamageTest, NoCorpseWhenItCouldNeverBeClearedAway) {
    // It is not marked as copied, so its death takes the pool branch, where a poolID of 0 leads to
    // no index.
    auto unpooled = [](eng::GameObject& root) {
        CreatureSceneTest::deer()(root);
        root.getComponent<CharacterDamage>()->poolID = 0;
    };
    // Marked as copied, so this one reaches the copy branch, with a corpse template that lacks the
    // recycler.
    auto bareCopy = [](eng::GameObject& root) {
        copiedDeer(100.0f)(root);
        root.getComponent<CharacterDamage>()->deadReplacement = "BareCorpse";
    };
    open({}, {{"Unpooled", unpooled}, {"BareCorpse", corpse(false)}, {"BareCopy", bareCopy}});
    constexpr int BareIndex = 2;
    // A corpse is looked up 8 places after its creature. The deer at 2 therefore needs its corpse
    // at 10, and the two lines must be kept in step.
    pool().setTemplate(BareIndex, "Deer");
    pool().setTemplate(BareIndex + 8, "BareCorpse");

    SCOPED_TRACE("pool branch with poolID 0");
    eng::GameObject& stray = copy("Unpooled");
    shoot(damageOf(stray), 500.0f, playerTransform());
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "poolID 0 names no pool index; no corpse"));
    EXPECT_EQ(damageOf(stray).corpse(), nullptr);
    EXPECT_EQ(pool().counts(CorpseIndex).spawned, 0);
    EXPECT_TRUE(stray.activeInHierarchy()) << "a creature without a pool index is not recycled";

    SCOPED_TRACE("pooled corpse without DestroyObject1");
    eng::GameObject& deer = *pool().spawn(BareIndex, {0, 0, 20}, eng::Quat(1, 0, 0, 0));
    // Must match the index it was spawned from. The death uses it to find the corpse at 2 + 8 and
    // to put the deer back in the right place.
    damageOf(deer).poolID = BareIndex;
    shoot(damageOf(deer), 500.0f, playerTransform());
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "has no DestroyObject1"));
    EXPECT_EQ(damageOf(deer).corpse(), nullptr);
    // The corpse is taken from the pool before the missing recycler is noticed, so it has to be
    // handed back or it would lie there for good.
    EXPECT_EQ(pool().counts(BareIndex + 8).kept, 1) << "the unusable corpse goes back";
    EXPECT_TRUE(pool().isKept(deer));

    SCOPED_TRACE("copied corpse without DestroyObject1");
    CharacterDamage& copied = damageOf(copy("BareCopy"));
    shoot(copied, 500.0f, playerTransform());
    EXPECT_EQ(copied.corpse(), nullptr);
    // One death for each of the three branches. A missing corpse is worth a warning here but not
    // an error.
    EXPECT_EQ(kills(), 3) << "every death still reports its kill";
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(CharacterDamageTest, AnUnknownCorpseTemplateIsAnErrorNamingIt) {
    auto wrong = [](eng::GameObject& root) {
        copiedDeer(100.0f)(root);
        root.getComponent<CharacterDamage>()->deadReplacement = "NoSuchCorpse";
    };
    open({}, {{"Wrong", wrong}});
    CharacterDamage& damage = damageOf(copy("Wrong"));
    shoot(damage, 500.0f, playerTransform());
    // Unlike a corpse without a recycler, a name with no template is logged as an error. The death
    // still goes on to report its kill.
    EXPECT_TRUE(logged(eng::LogLevel::Error, "NoSuchCorpse"));
    EXPECT_EQ(kills(), 1);
}

// ---- Ragdolls ---------------------------------------------------------------

// An armed creature with ragdoll bones ("Chest" and "Head" bodies), a gun in
// its hand and a body-removal timer.
CreatureSceneTest::TemplateBuild ragdoll() {
    return [](eng::GameObject& root) {
        auto& animator = root.addComponent<eng::Animator>();
        (void)animator;
        root.addComponent<eng::NavMeshAgent>();
        auto& attack = root.addComponent<kits::fpskit::NpcAttack>();
        (void)attack;
        // Starts switched off, or the body would begin to time out while the soldier lives. The
        // death switches it on.
        root.addComponent<kits::fpskit::RemoveBody>().setEnabled(false);
        for (const char* name : {"Chest", "Head"}) {
            eng::GameObject& bone = root.scene().createObject(name, &root);
            // The first letter tells the bones apart: "Chest" sits at height 1 and "Head" at 1.7.
            bone.transform().setLocalPosition({0.0f, name[0] == 'C' ? 1.0f : 1.7f, 0.0f});
            bone.addComponent<eng::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
            // Without gravity a bone that is not pushed keeps a velocity of exactly 0, which the
            // tests compare against.
            bone.addComponent<eng::RigidBody>().useGravity = false;
        }
        eng::GameObject& gun = root.scene().createObject("Gun", &root);
        gun.transform().setLocalPosition({0.3f, 1.2f, 0.3f});
        auto& mind = root.addComponent<AI>();
        mind.npcAttack = &attack;
        auto& damage = root.addComponent<CharacterDamage>();
        damage.Instantiated = true;
        damage.hitPoints = 100.0f;
        // Two different guns: this child is the one held in the hand, and gunItem names the
        // template that is dropped in its place.
        damage.gunObj = &gun.transform();
        damage.gunItem = "GunItem";
        damage.gunStayTime = 5.0f;
        damage.removeBody = true;
        damage.bodyStayTime = 4.0f;
    };
}

// A collider and a pickup are what the dropped gun needs: the first gives it a shape, and the
// second starts its removal.
CreatureSceneTest::TemplateBuild gunItem() {
    return [](eng::GameObject& root) {
        root.addComponent<eng::BoxCollider>().size = {0.1f, 0.1f, 0.6f};
        root.addComponent<kits::fpskit::WeaponPickup>();
    };
}

class RagdollTest : public CharacterDamageTest {
protected:
    void SetUp() override {
        CharacterDamageTest::SetUp();
        open({}, {{"Soldier", ragdoll()}, {"GunItem", gunItem()}});
        soldier = &copy("Soldier", {0.0f, 0.0f, 10.0f});
        // One frame runs first, so every test finds the soldier after its first update, with its
        // bones already posed.
        frame();
    }
    CharacterDamage& damage() { return damageOf(*soldier); }
    eng::RigidBody& bone(const char* name) {
        return *soldier->transform().find(name)->gameObject().getComponent<eng::RigidBody>();
    }
    eng::GameObject* soldier = nullptr;
};

TEST_F(RagdollTest, ALivingRagdollCreatureIsPosedByItsAnimator) {
    EXPECT_EQ(damage().allBodies().size(), 2u);
    // While the soldier lives its bones are kinematic, so physics does not move them and the
    // animator alone sets the pose.
    EXPECT_TRUE(bone("Chest").isKinematic);
    EXPECT_TRUE(bone("Head").isKinematic);
    EXPECT_TRUE(damage().ragdollPosed());
    EXPECT_TRUE(damage().ai()->animator->enabled());
    EXPECT_TRUE(soldier->transform().find("Gun")->gameObject().activeSelf());
}

TEST_F(RagdollTest, ARagdollDeathLetsTheBonesFallAndDropsTheGun) {
    // The head is passed as the body that was hit, which is the bone a bullet pushes.
    shoot(damage(), 500.0f, playerTransform(), &bone("Head"), {0, 0, 1}, {0, 0, 0});
    EXPECT_TRUE(CharacterDamage::alive) << "no bullet camera for a ragdoll";
    EXPECT_EQ(count(eng::LogLevel::Info, "Enemy killedddddd222222222222"), 1);
    EXPECT_TRUE(damage().ragdollActive);
    AI& mind = *damage().ai();
    // The mind, the agent, the attack and the animator are already off when the shot returns. A
    // running animator would go on posing the bones and stop them from falling.
    EXPECT_FALSE(mind.enabled());
    EXPECT_FALSE(mind.agent->enabled());
    EXPECT_FALSE(mind.npcAttack->enabled());
    EXPECT_FALSE(mind.animator->enabled());
    EXPECT_FALSE(NpcRegistry::isRegistered(mind));
    EXPECT_EQ(kills(), 1);

    // The loose bones and the dropped gun are checked one frame after the shot, which gives the
    // soldier an update in which to change over.
    frame();
    EXPECT_FALSE(damage().ragdollPosed());
    EXPECT_FALSE(bone("Chest").isKinematic);
    EXPECT_FALSE(bone("Head").isKinematic);
    EXPECT_FALSE(soldier->transform().find("Gun")->gameObject().activeSelf());
    eng::GameObject* gun = damage().droppedGun();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->getComponent<kits::fpskit::WeaponPickup>()->removalStarted());
    // The held gun is inactive by now, but its transform still gives the place of the hand: (0.3,
    // 1.2, 10.3). The dropped gun appears 0.45 further on, at z 10.75.
    const eng::Vec3 hand = soldier->transform().find("Gun")->position();
    EXPECT_NEAR(glm::distance(gun->transform().position(), hand + eng::Vec3(0, 0, 0.45f)), 0.0f,
                Near);
    // The falling body and the player's controller must not collide, or the corpse could block the
    // player or be kicked about.
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(
        *soldier->transform().find("Chest")->gameObject().getComponent<eng::Collider>(),
        *player().getComponent<eng::CharacterController>()));
}

TEST_F(RagdollTest, ABulletPushesOnlyTheHitBoneAfterAShortWait) {
    damage().attackForce = 2.75f;
    shoot(damage(), 500.0f, playerTransform(), &bone("Head"), {0, 0, 1}, {0, 0, 0});
    // The bones are pushed a short while after death, so the velocity is read after a quarter of a
    // second.
    seconds(0.25);
    // The push equals attackForce. Player, soldier and shot direction all lie on z, so its
    // direction is plain z.
    EXPECT_NEAR(glm::distance(bone("Head").velocity(), eng::Vec3(0, 0, 2.75f)), 0.0f, 1e-3f);
    EXPECT_EQ(bone("Chest").velocity(), eng::Vec3(0.0f));
}

TEST_F(RagdollTest, AnExplosionPushesEveryBoneOutwardAndUpward) {
    damage().ApplyDamage(500.0f, {0, 0, 1}, {0.0f, 0.0f, 6.0f}, nullptr, false, true, nullptr,
                         0.0f);
    seconds(0.25);
    // The blast at z 6 is four units from the soldier at z 10, with the same lift of 2.5. The
    // bones hang at different heights but share this direction, so it is not worked out per bone.
    // The speed lies between 2.5 and 4.5.
    const eng::Vec3 away = glm::normalize(eng::Vec3(0.0f, 2.5f, 4.0f));
    for (const char* name : {"Chest", "Head"}) {
        SCOPED_TRACE(name);
        const eng::Vec3 v = bone(name).velocity();
        EXPECT_NEAR(glm::dot(glm::normalize(v), away), 1.0f, 1e-3f);
        EXPECT_GE(glm::length(v), 2.5f - 1e-3f);
        EXPECT_LE(glm::length(v), 4.5f + 1e-3f);
    }
}

TEST_F(RagdollTest, ABulletDeathWithoutAHitBodyPushesNothing) {
    // With no body given there is no bone to choose, so the death must skip the push. The empty
    // error log shows that the missing body is accepted.
    shoot(damage(), 500.0f, playerTransform(), nullptr);
    seconds(0.25);
    EXPECT_EQ(bone("Chest").velocity(), eng::Vec3(0.0f));
    EXPECT_EQ(bone("Head").velocity(), eng::Vec3(0.0f));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(RagdollTest, TheBodyRemovalTimerTakesTheBodyAfterItsStayTime) {
    eng::Ref<eng::GameObject> body = soldier;
    shoot(damage(), 500.0f, playerTransform(), &bone("Head"));
    auto* timer = soldier->getComponent<kits::fpskit::RemoveBody>();
    EXPECT_TRUE(timer->enabled());
    // The timer takes its stay time from the soldier's bodyStayTime of 4. The body is still there
    // after 3.8 s and gone after 4.2.
    EXPECT_FLOAT_EQ(timer->bodyStayTime, 4.0f);
    seconds(3.8);
    EXPECT_TRUE(body);
    seconds(0.4);
    EXPECT_FALSE(body);
}

// ---- Out of play, re-arming --------------------------------------------------

TEST_F(CharacterDamageTest, TakenOutOfPlayACreatureGoesBackToThePoolWithoutAKill) {
    SpawnerProbe spawner;
    open();
    eng::GameObject& deer = *spawnDeer();
    AI& mind = *damageOf(deer).ai();
    mind.spawned = true;
    mind.spawner = &spawner;
    // This shares the clearing up with a death: the agent stops, the registry and the spawner let
    // go, and the pool takes the deer back. It leaves no corpse and reports no kill.
    damageOf(deer).removeOffMesh(mind);
    EXPECT_TRUE(pool().isKept(deer));
    EXPECT_FALSE(NpcRegistry::isRegistered(mind));
    EXPECT_THAT(spawner.told, testing::ElementsAre(&mind));
    EXPECT_TRUE(mind.agent->isStopped);
    EXPECT_EQ(kills(), 0);
    EXPECT_EQ(pool().counts(CorpseIndex).spawned, 0);
}

TEST_F(CharacterDamageTest, ChecktrueReArmsTheReportAndCallsOffTheHunt) {
    open();
    CharacterDamage& damage = damageOf(*spawnDeer());
    // Set first, so that finding it false afterwards shows checktrue() called the hunt off.
    damage.ai()->huntPlayer = true;
    damage.checktrue();
    EXPECT_TRUE(damage.killPending());
    EXPECT_FALSE(damage.ai()->huntPlayer);
    EXPECT_EQ(count(eng::LogLevel::Info, "Check= true"), 1);
}

TEST_F(CharacterDamageTest, TheStaticFlagsResetWithTheStatics) {
    // Both flags are set to the opposite of their starting values. They are static and outlive a
    // level, so without the reset a death in one test would show up in the next.
    CharacterDamage::alive = false;
    CharacterDamage::actioncam = true;
    eng::resetStatics();
    EXPECT_TRUE(CharacterDamage::alive);
    EXPECT_FALSE(CharacterDamage::actioncam);
}

} // namespace
