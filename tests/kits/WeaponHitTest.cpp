// The player's shots through real scenes: a ray from the screen centre of
// the player's camera, damage handed to the Damageable on the hit object or
// an ancestor, a kill's flight started once (headshot for the two head
// names only) and the kill cleared; misses and plain objects take nothing.
// Also the rifle's bullets, fire interval, scope and melee state.
#include "kits/fpskit/WeaponHit.h"
#include "kits/fpskit/AmmoCounter.h"
#include "kits/fpskit/Damageable.h"
#include "kits/fpskit/Gun.h"
#include "kits/fpskit/KillShot.h"
#include "kits/fpskit/WeaponHandler.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/engine/support/Near.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine_tests::expectNear;
using kits::fpskit::AmmoCounter;
using kits::fpskit::Damageable;
using kits::fpskit::Gun;
using kits::fpskit::KillShot;
using kits::fpskit::ShotHit;
using kits::fpskit::ShotResult;
using kits::fpskit::WeaponHandler;
using ::testing::IsEmpty;

// A creature: loses the damage it takes; the hit that takes it to 0 or
// below is a kill, which it tells the kill-shot handler about.
class Creature : public eng::BehaviourOf<Creature>, public Damageable {
public:
    // One hit from the fixture's rifle (damage 250) takes this below zero. At damage 30 it goes
    // 70, 40, 10, -20, so the fourth hit is the kill.
    float hitPoints = 100.0f;
    struct Taken {
        float damage;
        eng::Vec3 attackDir;
        eng::Vec3 attackerPos;
        eng::Transform* attacker;
        bool isPlayer;
        bool isExplosion;
        eng::RigidBody* hitBody;
        float bodyForce;
    };
    std::vector<Taken> taken;
    // Static, so it is shared by all creatures and outlives a scene; the fixture's SetUp has to
    // reset it, or a kill left over from one test would show in the next.
    static inline bool killed = false; // cleared by the kill-shot handler

    void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos,
                     eng::Transform* attacker, bool isPlayer, bool isExplosion,
                     eng::RigidBody* hitBody, float bodyForce) override {
        // Recorded before the check below, so hits on an already dead creature are listed too.
        taken.push_back(
            {damage, attackDir, attackerPos, attacker, isPlayer, isExplosion, hitBody, bodyForce});
        // A dead creature must not set `killed` again, or a later hit on the body would read as a
        // second kill after the first was cleared.
        if (hitPoints <= 0.0f) {
            return;
        }
        hitPoints -= damage;
        if (hitPoints <= 0.0f) {
            killed = true;
        }
    }
};

// The game's bullet-follow camera, as the kit sees it.
class FlightRecorder : public eng::BehaviourOf<FlightRecorder>, public KillShot {
public:
    // The hit is copied, since startFlight only receives a reference. The collider and body it
    // points to still belong to the scene, so compare them before the next load.
    struct Flight {
        eng::Vec3 origin;
        ShotHit hit;
        eng::Vec3 direction;
        bool headshot;
    };
    std::vector<Flight> flights;
    int clears = 0;

    // Reports the shared flag rather than asking a particular creature. The flag stays true until
    // clearKill, which is why the kit has to clear it after each kill.
    bool killedByLastShot() const override { return Creature::killed; }
    void startFlight(eng::Vec3 origin, const ShotHit& hit, eng::Vec3 direction,
                     bool headshot) override {
        flights.push_back({origin, hit, direction, headshot});
    }
    void clearKill() override {
        ++clears;
        Creature::killed = false;
    }
    // Each loaded scene registers its own recorder here, so a test that wants another KillShot, or
    // none, has to set it after load().
    void awake() override { KillShot::set(this); }
};

// The game's bullet count.
class Bullets : public AmmoCounter {
public:
    int left = 0;
    int bulletsLeft() const override { return left; }
    // There is no floor at zero: the count goes negative, which shows that the gun does not look
    // at it before firing.
    void spendBullet() override { --left; }
};

// Pulls the trigger from inside a frame, as the game's input step does.
class Trigger : public eng::BehaviourOf<Trigger> {
public:
    int pulls = 0;
    std::vector<ShotResult> results;
    void update() override {
        // All waiting pulls are used up in one update, so they share the same frame time; the fire
        // interval test depends on that.
        for (; pulls > 0; --pulls) {
            // The handler is looked up on the trigger's own object, so both components have to sit
            // on "Player".
            results.push_back(getComponent<WeaponHandler>()->shoot());
        }
    }
};

// Size is the full edge length: a 0.3 box reaches 0.15 to each side of its object's position.
eng::BoxCollider& box(eng::GameObject& o, eng::Vec3 size) {
    auto& collider = o.addComponent<eng::BoxCollider>();
    collider.size = size;
    return collider;
}

// The player at the origin looking along +z through "Player/Camera" (1.6 m
// up), a rifle in hand with its muzzle half a metre ahead; a deer 20 m
// ahead: "Deer" (its Creature and a body) with parts "Deer/Body" (a wide
// box) and "Deer/Body/<part>" (a small box nearer the player, in line with
// the camera); a bare rock off to the side at x = 10.
class WeaponHitTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    void SetUp() override {
        EngineTest::SetUp();
        Creature::killed = false;
    }

    // Builds a fresh scene and runs its first frame, so components are awake when it returns.
    // `part` names the small box on the deer, and `extra` runs last, when the standard objects can
    // already be found by path. References taken from an earlier load must not be used afterwards.
    void load(std::string part = "Head", Build extra = {}) {
        eng::SceneRegistry scenes;
        scenes.add("Range", [part = std::move(part), extra = std::move(extra)](eng::Scene& s) {
            eng::GameObject& player = s.createObject("Player");
            player.tag = "Player";
            eng::GameObject& camera = s.createObject("Camera", &player);
            camera.tag = "MainCamera";
            // The same height as the deer and the rock, so a level shot passes through the middle
            // of the boxes.
            camera.transform().setLocalPosition({0, 1.6f, 0});
            eng::GameObject& rifle = s.createObject("Rifle", &camera);
            eng::GameObject& muzzle = s.createObject("Muzzle", &rifle);
            // In the world this is (0, 1.5, 0.5), apart from the camera at (0, 1.6, 0), so a test
            // can tell a flight's origin from the ray's origin.
            muzzle.transform().setLocalPosition({0, -0.1f, 0.5f});
            auto& gun = rifle.addComponent<Gun>();
            gun.damage = 250.0f;
            gun.force = 12.0f;
            gun.shotOrigin = &muzzle;
            player.addComponent<WeaponHandler>();
            player.addComponent<Trigger>();

            eng::GameObject& deer = s.createObject("Deer");
            deer.transform().setPosition({0, 1.6f, 20});
            deer.addComponent<Creature>();
            // The only body is on the root, while the colliders are on the parts below it. A hit
            // on a part is expected to report this body.
            auto& body = deer.addComponent<eng::RigidBody>();
            body.isKinematic = true;
            eng::GameObject& torso = s.createObject("Body", &deer);
            // Spans z = 19 to 21 and x = -0.5 to 0.5.
            box(torso, {1, 1, 2});
            eng::GameObject& head = s.createObject(part, &torso);
            // Puts the part's centre at z = 18.5, so it spans 18.35 to 18.65, clear of the torso,
            // and a shot from the origin meets it first.
            head.transform().setLocalPosition({0, 0, -1.5f});
            box(head, {0.3f, 0.3f, 0.3f});

            eng::GameObject& rock = s.createObject("Rock");
            // Spans x = 9 to 11 and z = 19 to 21, well away from a shot straight at the deer. It
            // has no Damageable on it or above it.
            rock.transform().setPosition({10, 1.6f, 20});
            box(rock, {2, 2, 2});

            s.createObject("Flights").addComponent<FlightRecorder>();
            if (extra) {
                extra(s);
            }
        });
        start(std::move(scenes)).frame();
    }

    // Fires once through the Trigger during a real frame, so time moves on by one frame with every
    // call. If no result came back, the expectation fails and a default result is returned,
    // because calling back() on an empty vector would be undefined.
    ShotResult shoot() {
        Trigger& trigger = *object("Player").getComponent<Trigger>();
        trigger.pulls = 1;
        trigger.results.clear();
        frames(1);
        EXPECT_EQ(trigger.results.size(), 1u);
        return trigger.results.empty() ? ShotResult{} : trigger.results.back();
    }
    // Looked up by path on every call, because each load creates new objects.
    Creature& deer() { return *object("Deer").getComponent<Creature>(); }
    FlightRecorder& flights() { return *object("Flights").getComponent<FlightRecorder>(); }
    Gun& rifle() { return *object("Player/Camera/Rifle").getComponent<Gun>(); }
    WeaponHandler& handler() { return *object("Player").getComponent<WeaponHandler>(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(WeaponHitTest, AKillStartsOneFlightFromTheMuzzleHeadshotOnlyForTheTwoHeadNames) {
    struct Case {
        const char* part;
        bool headshot;
    };
    // The near misses differ by case, a trailing space, a missing space or an extra digit, so only
    // an exact match of the whole name may count as a headshot.
    const Case cases[] = {{"Head", true},        {"STAG_ Head", true}, {"Neck", false},
                          {"head", false},       {"Head ", false},     {"STAG_Head", false},
                          {"STAG_ Head1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        load(c.part);
        const ShotResult shot = shoot();

        EXPECT_TRUE(shot.fired);
        EXPECT_TRUE(shot.hit);
        EXPECT_TRUE(shot.damaged);
        EXPECT_TRUE(shot.killed);
        EXPECT_EQ(shot.headshot, c.headshot);
        // An assertion, not an expectation, since the code below reads the first element.
        ASSERT_EQ(deer().taken.size(), 1u);
        ASSERT_EQ(flights().flights.size(), 1u);
        const auto& flight = flights().flights[0];
        EXPECT_EQ(flight.headshot, c.headshot);
        const eng::Vec3 muzzle = object("Player/Camera/Rifle/Muzzle").transform().position();
        EXPECT_NEAR(glm::distance(flight.origin, muzzle), 0.0f, 1e-5f);
        EXPECT_EQ(&flight.hit.collider->gameObject(), &object("Deer/Body/" + std::string(c.part)));
        EXPECT_EQ(flight.hit.body, object("Deer").getComponent<eng::RigidBody>());
        EXPECT_NEAR(flight.hit.point.z, 20.0f - 1.5f - 0.15f, 0.05f) << "the part's near face";
        // The flight's direction holds Euler angles in degrees, not a direction vector, so a shot
        // along +z reads as (0, 0, 0).
        EXPECT_NEAR(glm::distance(flight.direction, eng::Vec3(0.0f)), 0.0f, 1e-3f)
            << "straight along +z";
        EXPECT_EQ(flights().clears, 1);
        // The result's `killed` above is still true although the flag is now false: it was taken
        // before the kill was cleared.
        EXPECT_FALSE(Creature::killed) << "the kill is cleared after the flight starts";
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(WeaponHitTest, DamageGoesToTheDamageableOnTheHitObjectsAncestorWithTheShotsDetails) {
    load("Head");
    const ShotResult shot = shoot();
    ASSERT_EQ(deer().taken.size(), 1u);
    const Creature::Taken& taken = deer().taken[0];
    EXPECT_EQ(taken.damage, 250.0f);
    // Unlike the flight's direction, this one is a unit vector.
    EXPECT_NEAR(glm::distance(taken.attackDir, eng::Vec3(0, 0, 1)), 0.0f, 1e-5f);
    // The damage starts from the camera's position, while the flight starts from the muzzle.
    EXPECT_NEAR(glm::distance(taken.attackerPos, eng::Vec3(0, 1.6f, 0)), 0.0f, 1e-5f)
        << "from the camera";
    // The attacker is the object carrying the handler, not the camera or the rifle.
    EXPECT_EQ(taken.attacker, &object("Player").transform());
    EXPECT_TRUE(taken.isPlayer);
    EXPECT_FALSE(taken.isExplosion);
    EXPECT_EQ(taken.hitBody, object("Deer").getComponent<eng::RigidBody>());
    EXPECT_EQ(taken.bodyForce, 12.0f);
    EXPECT_EQ(shot.where.collider, object("Deer/Body/Head").getComponent<eng::BoxCollider>());
}

TEST_F(WeaponHitTest, AHitThatDoesNotKillStartsNoFlightAndClearsNothing) {
    load("Head");
    rifle().damage = 30.0f;
    const ShotResult first = shoot();
    EXPECT_TRUE(first.damaged);
    EXPECT_FALSE(first.killed);
    EXPECT_EQ(deer().hitPoints, 70.0f);
    EXPECT_THAT(flights().flights, IsEmpty());
    EXPECT_EQ(flights().clears, 0);

    // Three more: the fourth shot kills, and only it starts a flight.
    shoot();
    shoot();
    EXPECT_THAT(flights().flights, IsEmpty());
    // Takes the remaining 10 hit points to -20.
    EXPECT_TRUE(shoot().killed);
    EXPECT_EQ(flights().flights.size(), 1u);
    EXPECT_EQ(flights().clears, 1);
}

TEST_F(WeaponHitTest, TheShotsOrientationFollowsTheCameraAndTheRayHitsWhatItLooksAt) {
    load("Head");
    // Straight ahead from in front of the rock.
    object("Player").transform().setPosition({10, 0, 0});
    ShotResult shot = shoot();
    EXPECT_TRUE(shot.hit);
    EXPECT_EQ(&shot.where.collider->gameObject(), &object("Rock"));

    // Turned right, from beside the deer.
    object("Player").transform().setPosition({-20, 0, 20});
    // A yaw of 90 turns the view from +z to +x. At z = 20 the ray meets the torso's side at x =
    // -0.5 and passes the head, which ends at z = 18.65.
    object("Player/Camera").transform().setRotation(eng::math::fromEuler({0, 90, 0}));
    shot = shoot();
    EXPECT_TRUE(shot.killed) << "side on, the torso takes it";
    ASSERT_EQ(flights().flights.size(), 1u);
    const eng::Vec3 euler = flights().flights[0].direction;
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_EQ(&flights().flights[0].hit.collider->gameObject(), &object("Deer/Body"));
    EXPECT_FALSE(flights().flights[0].headshot);
}

TEST_F(WeaponHitTest, MissesAndObjectsWithoutADamageableTakeNothingAndRaiseNothing) {
    load("Head");
    // The rock: hit, nothing to damage.
    object("Player/Camera").transform().lookAt({10, 1.6f, 20});
    ShotResult shot = shoot();
    EXPECT_TRUE(shot.fired);
    EXPECT_TRUE(shot.hit);
    EXPECT_FALSE(shot.damaged);
    EXPECT_FALSE(shot.killed);

    // The open sky.
    object("Player/Camera").transform().setRotation(eng::math::fromEuler({-60, 0, 0}));
    // A negative pitch looks up. By the deer's distance the ray is more than 30 m above the
    // ground, over every box.
    shot = shoot();
    EXPECT_TRUE(shot.fired);
    EXPECT_FALSE(shot.hit);

    // Out of range.
    object("Player/Camera").transform().setRotation(eng::Quat(1, 0, 0, 0));
    // The nearest part of the deer is 18.35 m away, so a range of 10 falls short of it.
    rifle().range = 10.0f;
    shot = shoot();
    EXPECT_FALSE(shot.hit);

    // The deer's list is never emptied in this test, so this one check covers all three shots.
    EXPECT_THAT(deer().taken, IsEmpty());
    EXPECT_THAT(flights().flights, IsEmpty());
    EXPECT_EQ(flights().clears, 0);
    EXPECT_THAT(errors(), IsEmpty());
}

// A deer that has walked up to the player, its torso round the camera: the
// shot hits it however the player aims, on the part the ray meets (the head
// behind the camera when turned to it) or else where the shot starts. The
// player's own capsule, which holds the camera too, is no target; a plain
// object the camera stands in is passed out of, as before.
TEST_F(WeaponHitTest, AShotStartingInsideACreatureHitsIt) {
    // Distances run from the camera, 1.6 above `player`. At z = 20.5 it is inside the torso (19 to
    // 21), and turned round it meets the head's far face at 18.65, 1.85 away. From the rock's
    // centre at x = 10 the torso's side at x = 0.5 is 9.5 away.
    const struct {
        const char* name;
        eng::Vec3 player;
        float yaw;
        const char* part; // the collider hit, under "Deer"; nullptr: the rock
        float distance;
    } cases[] = {
        {"inside the torso, looking on through it", {0, 0, 20.5f}, 0, "Body", 0},
        {"inside the torso, looking away to the side", {0, 0, 20.5f}, 90, "Body", 0},
        {"inside the torso, turned to the head", {0, 0, 20.5f}, 180, "Body/Head", 20.5f - 18.65f},
        {"inside the rock, looking at the deer", {10, 0, 20}, -90, "Body", 9.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load("Head", [](eng::Scene& s) {
            auto& capsule = s.findByPath("Player")->addComponent<eng::CapsuleCollider>();
            capsule.height = 1.8f;
            capsule.radius = 0.4f;
            capsule.center = {0, 0.9f, 0};
        });
        object("Player").transform().setPosition(c.player);
        object("Player/Camera").transform().setRotation(eng::math::fromEuler({0, c.yaw, 0}));
        const ShotResult shot = shoot();
        EXPECT_TRUE(shot.killed);
        ASSERT_EQ(deer().taken.size(), 1u);
        EXPECT_EQ(&shot.where.collider->gameObject(), &object("Deer/" + std::string(c.part)));
        EXPECT_EQ(shot.where.body, object("Deer").getComponent<eng::RigidBody>());
        EXPECT_NEAR(shot.where.distance, c.distance, 0.05f);
        EXPECT_EQ(shot.headshot, std::string(c.part) == "Body/Head");
        // When the shot starts inside the part it hits, the hit point is the starting point
        // itself, at distance 0.
        if (c.distance == 0.0f) {
            expectNear(shot.where.point, c.player + eng::Vec3(0, 1.6f, 0), 1e-4f);
        }
    }

    // The player alone, the camera inside its own capsule: the rock ahead.
    object("Player").transform().setPosition({10, 0, 10});
    // The identity rotation undoes the last case's yaw, so the camera looks along +z again, at the
    // rock's near face 9 m ahead.
    object("Player/Camera").transform().setRotation(eng::Quat(1, 0, 0, 0));
    const ShotResult alone = shoot();
    EXPECT_TRUE(alone.hit);
    EXPECT_EQ(&alone.where.collider->gameObject(), &object("Rock"));
}

TEST_F(WeaponHitTest, WithNoKillShotRegisteredAKillIsStillDamageAndNothingElse) {
    load("Head");
    // Has to follow load(), because the recorder registers itself when it wakes.
    KillShot::set(nullptr);
    const ShotResult shot = shoot();
    EXPECT_TRUE(shot.damaged);
    // The creature did die, but whether a shot killed is learned from the registered KillShot, so
    // with none the result says false.
    EXPECT_FALSE(shot.killed);
    EXPECT_THAT(flights().flights, IsEmpty());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(WeaponHitTest, ADestroyedKillShotBehaviourReadsAsNoneRegistered) {
    load("Head");
    ASSERT_EQ(KillShot::current(), &flights());
    eng::destroy(object("Flights"));
    // The frame lets the destruction take effect before the registration is read.
    frames(1);
    EXPECT_EQ(KillShot::current(), nullptr);
    EXPECT_TRUE(shoot().damaged);
}

TEST_F(WeaponHitTest, WithoutAPlayerCameraAShotIsReportedAndNothingFires) {
    load("Head");
    object("Player/Camera").tag = "Untagged";
    const ShotResult shot = shoot();
    EXPECT_FALSE(shot.fired);
    // The missing camera is found before the gun fires, so the shot count does not move.
    EXPECT_EQ(rifle().shotsFired(), 0);
    EXPECT_THAT(deer().taken, IsEmpty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("MainCamera"));
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("WeaponHandler"));

    // A camera set on the handler needs no tag.
    handler().playerCamera = &object("Player/Camera");
    EXPECT_TRUE(shoot().damaged);
}

// --- the rifle's bullets ------------------------------------------------------

class RifleAmmoTest : public WeaponHitTest {
protected:
    void SetUp() override {
        WeaponHitTest::SetUp();
        // The counter lives in the fixture, not in the scene, so it keeps its count across loads.
        AmmoCounter::set(&bullets);
    }
    Bullets bullets;
};

TEST_F(RifleAmmoTest, EachShotFiredSpendsOneBulletAndTheGunFiresEvenAtZero) {
    load("Head");
    object("Player/Camera").transform().lookAt({10, 1.6f, 20}); // the rock, so nothing dies
    bullets.left = 2;
    struct Step {
        int leftAfter;
    };
    // From 2 bullets the count passes zero and goes on to -2, with every shot still firing.
    for (const Step step : {Step{1}, Step{0}, Step{-1}, Step{-2}}) {
        EXPECT_TRUE(shoot().fired);
        EXPECT_EQ(bullets.left, step.leftAfter);
    }
    EXPECT_EQ(rifle().shotsFired(), 4);
}

TEST_F(RifleAmmoTest, AGunThatCountsNoAmmoOrNoCounterSetFiresWithoutSpending) {
    load("Head");
    object("Player/Camera").transform().lookAt({10, 1.6f, 20});
    bullets.left = 5;
    rifle().countsAmmo = false;
    EXPECT_TRUE(shoot().fired);
    EXPECT_EQ(bullets.left, 5);

    // Switched back on so that the missing counter is the only reason the next shot spends
    // nothing.
    rifle().countsAmmo = true;
    AmmoCounter::set(nullptr);
    EXPECT_TRUE(shoot().fired);
    EXPECT_EQ(bullets.left, 5);
}

TEST_F(RifleAmmoTest, ShotsWithinTheFireIntervalDoNotFireNorSpend) {
    load("Head");
    object("Player/Camera").transform().lookAt({10, 1.6f, 20});
    bullets.left = 10;
    rifle().fireInterval = 0.5f;
    Trigger& trigger = *object("Player").getComponent<Trigger>();
    trigger.pulls = 3; // three pulls in one frame: one shot
    frames(1);
    ASSERT_EQ(trigger.results.size(), 3u);
    EXPECT_TRUE(trigger.results[0].fired);
    EXPECT_FALSE(trigger.results[1].fired);
    EXPECT_FALSE(trigger.results[2].fired);
    EXPECT_EQ(bullets.left, 9);

    seconds(0.4);
    // About 0.42 s after the first shot, counting the frame shoot() runs, so still within the
    // interval.
    EXPECT_FALSE(shoot().fired);
    seconds(0.1);
    // About 0.53 s after the first shot but only about 0.12 s after the refused pull: this fires
    // only because a refused pull does not restart the interval.
    EXPECT_TRUE(shoot().fired);
    EXPECT_EQ(bullets.left, 8);
}

TEST_F(RifleAmmoTest, ADisabledGunOrAnEmptyHandFiresNothing) {
    load("Head");
    bullets.left = 3;
    rifle().setEnabled(false);
    EXPECT_FALSE(shoot().fired);
    // Enabled again so that the empty hand alone explains the next refusal.
    rifle().setEnabled(true);
    // Set directly, since selectWeapon refuses an index past the list and logs an error, which
    // would break the check at the end.
    handler().currentWeapon = 1; // nothing there
    EXPECT_FALSE(shoot().fired);
    // With no gun in hand these must do nothing, and currentMelee has to return a state that is
    // not swinging.
    handler().zoom();
    handler().zoomAdjust(1);
    EXPECT_FALSE(handler().currentMelee().swinging());
    EXPECT_EQ(bullets.left, 3);
    EXPECT_THAT(deer().taken, IsEmpty());
    EXPECT_THAT(errors(), IsEmpty()) << "an empty hand is no fault";
}

TEST_F(RifleAmmoTest, SettingsThatMakeNoSenseAreReportedNamingTheGun) {
    load("Head", [](eng::Scene& s) {
        eng::GameObject& spare = s.createObject("Spare", s.findByPath("Player"));
        auto& gun = spare.addComponent<Gun>();
        gun.fireInterval = -1.0f;
        // NaN makes every ordered comparison false, so a plain test for a negative range would let
        // it through.
        gun.range = std::numeric_limits<float>::quiet_NaN();
        gun.zoomSteps = -2;
    });
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 3u);
    for (const std::string& line : reported) {
        EXPECT_THAT(line, ::testing::HasSubstr("Player/Spare"));
    }
    // The order of the reports is part of what is checked here.
    EXPECT_THAT(reported[0], ::testing::HasSubstr("fireInterval"));
    EXPECT_THAT(reported[1], ::testing::HasSubstr("range"));
    EXPECT_THAT(reported[2], ::testing::HasSubstr("zoomSteps"));
}

// --- the scope, weapons in hand and melee ---------------------------------------

TEST_F(WeaponHitTest, ZoomTogglesAndZoomAdjustStepsWithinTheScopesRange) {
    load("Head");
    Gun& gun = rifle();
    // The highest step, not the number of levels: steps run from 0 to 3.
    gun.zoomSteps = 3;
    EXPECT_FALSE(gun.zoomed());
    EXPECT_EQ(gun.fieldOfView(), 60.0f);

    handler().zoom();
    EXPECT_TRUE(gun.zoomed());
    EXPECT_EQ(gun.fieldOfView(), 30.0f);

    struct Step {
        int by;
        int step;
        float fieldOfView;
    };
    // Each step multiplies the field of view by 0.75: 30, 22.5, 16.875, 12.65625. The rows build
    // on one another, and a change past either end stops there, so +5 from step 0 gives 3.
    const Step steps[] = {{+1, 1, 22.5f},     {+1, 2, 16.875f}, {+1, 3, 12.65625f},
                          {+1, 3, 12.65625f}, {-1, 2, 16.875f}, {-1, 1, 22.5f},
                          {-1, 0, 30.0f},     {-1, 0, 30.0f},   {+5, 3, 12.65625f},
                          {0, 3, 12.65625f}};
    for (const Step& s : steps) {
        handler().zoomAdjust(s.by);
        EXPECT_EQ(gun.zoomStep(), s.step) << "after " << s.by;
        EXPECT_FLOAT_EQ(gun.fieldOfView(), s.fieldOfView) << "after " << s.by;
    }

    handler().zoom();
    EXPECT_FALSE(gun.zoomed());
    EXPECT_EQ(gun.fieldOfView(), 60.0f) << "out of the scope";
    handler().zoomAdjust(-1);
    // One down from the 3 where the table ended. The field of view shows it only once the scope is
    // raised again, as 16.875.
    EXPECT_EQ(gun.zoomStep(), 2) << "the magnification steps while zoomed out too";
    handler().zoom();
    EXPECT_FLOAT_EQ(gun.fieldOfView(), 16.875f);
}

TEST_F(WeaponHitTest, TheHandlerCarriesTheGunsBelowItAndTellsTheCurrentOnesMelee) {
    load("Head", [](eng::Scene& s) {
        eng::GameObject& knife = s.createObject("Knife", s.findByPath("Player"));
        // Inactive on purpose: the handler must also list guns on inactive objects.
        knife.setActive(false);
        knife.addComponent<Gun>().damage = 5.0f;
    });
    ASSERT_EQ(handler().weapons.size(), 2u);
    EXPECT_EQ(handler().current(), &rifle());
    EXPECT_EQ(WeaponHandler::playerHandler(), &handler());

    Gun& knife = *object("Player/Knife").getComponent<Gun>();
    EXPECT_TRUE(handler().selectWeapon(1));
    EXPECT_EQ(handler().current(), &knife);
    struct Case {
        float swingDelay;
        bool active;
        bool swinging;
    };
    // Swinging means a delay above zero or an active swing, so 0.3 counts and -1 does not.
    for (const Case c : {Case{0, false, false}, Case{0.3f, false, true}, Case{0, true, true},
                         Case{-1, false, false}}) {
        // Changed on the gun after it was selected, so the handler has to read the state anew on
        // each call rather than keep a copy.
        knife.melee = {c.swingDelay, c.active};
        EXPECT_EQ(handler().currentMelee().swingDelay, c.swingDelay);
        EXPECT_EQ(handler().currentMelee().active, c.active);
        EXPECT_EQ(handler().currentMelee().swinging(), c.swinging);
    }

    EXPECT_FALSE(handler().selectWeapon(2));
    EXPECT_FALSE(handler().selectWeapon(-1));
    // A refused index leaves the weapon in hand as it was; each refusal logs one error.
    EXPECT_EQ(handler().current(), &knife);
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_THAT(reported[0], ::testing::HasSubstr("no weapon 2"));
}

TEST_F(WeaponHitTest, ButtonWiringReachesTheHandlersOperations) {
    load("Head");
    // Operations are called by name at run time, so a wrong or renamed one shows up here and not
    // when compiling. Note that "select" is a different name from the selectWeapon used above.
    ASSERT_TRUE(handler().call("zoom"));
    EXPECT_TRUE(rifle().zoomed());
    ASSERT_TRUE(handler().call("zoomAdjust", std::vector<eng::Value>{eng::Value(1)}));
    EXPECT_EQ(rifle().zoomStep(), 1);
    ASSERT_TRUE(handler().call("fire"));
    EXPECT_EQ(rifle().shotsFired(), 1);
    ASSERT_TRUE(handler().call("select", std::vector<eng::Value>{eng::Value(0)}));
}

} // namespace
