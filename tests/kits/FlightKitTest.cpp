// The air-combat kit through real frames: launchers' rounds and reloads, the
// player's buttons (only while active), shots that spare their shooter, who
// is reported as the killer, the player's death, enemies circling the
// battle's centre and firing at a player ahead, and seeded repeatability.
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightControls.h"
#include "kits/flightkit/FlightEnemy.h"
#include "kits/flightkit/FlightPlayerController.h"
#include "kits/flightkit/FlightRules.h"
#include "kits/flightkit/Launcher.h"
#include "kits/flightkit/PlayerMarker.h"
#include "kits/flightkit/WeaponController.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using kits::flightkit::DamageManager;
using kits::flightkit::DeathHandler;
using kits::flightkit::FlightControls;
using kits::flightkit::FlightEnemy;
using kits::flightkit::FlightPlayerController;
using kits::flightkit::FlightRules;
using kits::flightkit::Launcher;
using kits::flightkit::PlayerMarker;
using kits::flightkit::WeaponController;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::frameStep;

// Writes "<plane> <- <killer>" (or "none") to the test's list as a plane dies;
// the list outlives the plane, which is destroyed with its recorder.
class DeathRecorder : public eng::BehaviourOf<DeathRecorder>, public DeathHandler {
public:
    // plane() points this at the fixture's list before a frame runs. OnDead() uses it without a
    // null check, so a recorder added by other means needs it set too.
    std::vector<std::string>* deaths = nullptr;
    void OnDead(eng::GameObject* killer) override {
        // Names are copied into the entry while both objects still exist, so the text can be read
        // after the plane or its killer has been destroyed.
        deaths->push_back(gameObject().name + " <- " + (killer ? killer->name : "none"));
    }
};

class GameOverCounter : public FlightRules {
public:
    // Counts calls rather than setting a flag, so a test can tell one game over from a repeated
    // one. It hears nothing until a test passes it to FlightRules::set().
    int gameOvers = 0;
    void GameOver() override { ++gameOvers; }
};

// Builds a launcher that starts full. The default damage of 10 takes a plane() of 100 hit points
// to 90, the figure the shot tests look for.
Launcher launcher(int capacity, float reloadTime = 0.5f, int damage = 10) {
    Launcher l;
    l.capacity = capacity;
    l.rounds = capacity;
    l.reloadTime = reloadTime;
    // With no pause between shots, one press per frame gives one shot per frame, so tests can
    // count rounds by counting presses. Tests about the pause set their own interval.
    l.fireInterval = 0.0f;
    l.damage = damage;
    return l;
}

class FlightKitTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // Starts an engine on a single scene and runs one frame, so a test begins with the scene built
    // and one update already behind it: an enemy has flown one step by then. It may be called
    // again within a test to start another battle.
    void load(Build build, std::uint64_t seed = eng::Random::defaultSeed) {
        eng::SceneRegistry scenes;
        scenes.add("Sky", std::move(build));
        eng::EngineSettings settings;
        // The seed has to be in the settings before start(), because the first frame may already
        // draw random numbers, such as an enemy's starting bearing.
        settings.seed = seed;
        start(std::move(scenes), {}, settings).frame();
    }

    // A plane that can be hit: a sphere and hit points, facing +z.
    eng::GameObject& plane(eng::Scene& s, const std::string& name, eng::Vec3 at, int hp = 100) {
        eng::GameObject& o = s.createObject(name);
        o.transform().setPosition(at);
        // The radius decides what counts as a near miss: a shot passing 5 units from the centre
        // clears this sphere by 3.
        o.addComponent<eng::SphereCollider>().radius = 2.0f;
        o.addComponent<DamageManager>().hitPoints = hp;
        auto& recorder = o.addComponent<DeathRecorder>();
        recorder.deaths = &deaths;
        return o;
    }
    // The player's plane holding still, with four launchers.
    eng::GameObject& player(eng::Scene& s, eng::Vec3 at = eng::Vec3(0.0f), int hp = 100) {
        eng::GameObject& o = plane(s, "Player", at, hp);
        o.addComponent<PlayerMarker>();
        // Standing still keeps the player on the line of fire the tests lay out. Tests about
        // flying set a speed after this call.
        o.addComponent<FlightPlayerController>().speed = 0.0f;
        auto& weapons = o.addComponent<WeaponController>();
        // The capacities differ so that a round count also tells which launcher was used. Weapon 0
        // holds 3 rounds, and many tests below count down from that.
        weapons.launchers = {launcher(3), launcher(5), launcher(8), launcher(2)};
        return o;
    }
    eng::GameObject& enemy(eng::Scene& s, const std::string& name, eng::Vec3 at,
                           eng::Transform& centre, float radius, float speed) {
        eng::GameObject& o = plane(s, name, at);
        auto& flight = o.addComponent<FlightEnemy>();
        // The enemy keeps a pointer to the centre's transform, so the centre has to be created
        // first, in the same scene, and stay there while the enemy flies.
        flight.center = &centre;
        flight.radius = radius;
        flight.speed = speed;
        // Tests take a count below 100 as proof that this enemy fired. One point of damage a shot
        // keeps a player of 1000 hit points alive through the short battles.
        o.addComponent<WeaponController>().launchers = {launcher(100, 1.0f, 1)};
        return o;
    }
    eng::Transform& centre(eng::Scene& s, eng::Vec3 at) {
        eng::GameObject& o = s.createObject("BattleCenter");
        o.transform().setPosition(at);
        // The transform belongs to the scene's object; callers borrow it for as long as that scene
        // lives.
        return o.transform();
    }

    // The result is dereferenced unchecked, as in the helpers below, so the path has to name a
    // living object with that component. Use exists() first where the plane may have been
    // destroyed.
    WeaponController& weapons(const std::string& path = "Player") {
        return *object(path).getComponent<WeaponController>();
    }
    Launcher& inHand(const std::string& path = "Player") {
        // Looked up afresh on each call, so after a switch it gives the newly chosen launcher.
        // Don't hold the reference across a switch or a reassignment of the launchers.
        return *weapons(path).currentLauncher();
    }
    DamageManager& damage(const std::string& path) {
        return *object(path).getComponent<DamageManager>();
    }
    FlightEnemy& flight(const std::string& path) {
        return *object(path).getComponent<FlightEnemy>();
    }
    // Presses between frames and then runs one frame, in which the controller acts on it. On
    // return the shot or switch has been handled and time has moved on by one step.
    void press(std::string_view button) {
        FlightControls::pressButton(button);
        frames(1);
    }
    bool exists(const std::string& path) { return scene().findByPath(path) != nullptr; }

    std::vector<std::string> deaths;
    GameOverCounter rules;
};

// --- Launchers ---

TEST_F(FlightKitTest, AnEmptiedLauncherReloadsAndComesBackFull) {
    load([this](eng::Scene& s) { player(s); });
    // A launcher that isn't reloading reads 0, the same value a finished reload ends on.
    EXPECT_FLOAT_EQ(inHand().reloadProgress(), 0.0f);
    press(FlightControls::fireButton);
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 1);
    EXPECT_FLOAT_EQ(inHand().reloadProgress(), 0.0f) << "not reloading with a round left";

    // The third of three rounds. The reload starts by itself in the frame that empties the
    // launcher, with no further press.
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 0);
    ASSERT_TRUE(inHand().reloading());
    float last = inHand().reloadProgress();
    EXPECT_GT(last, 0.0f);
    EXPECT_LE(last, 1.0f);

    press(FlightControls::fireButton); // refused while reloading
    EXPECT_EQ(inHand().rounds, 0);
    // Progress has to fall in each frame, including the last one, where it drops to 0 as the
    // reload ends. A value that stuck or jumped back up would fail here.
    while (inHand().reloading()) {
        frames(1);
        const float now = inHand().reloadProgress();
        EXPECT_LT(now, last);
        last = now;
        // Bounds the loop: without it a reload that never finished would hang the test run instead
        // of failing.
        ASSERT_LT(eng::Time::time(), 5.0f) << "the reload never ends";
    }
    EXPECT_EQ(inHand().rounds, 3);
    EXPECT_FLOAT_EQ(inHand().reloadProgress(), 0.0f);
    // One frame in load() and three presses put the emptying shot at about 4 steps. The
    // half-second reload follows, so with steps of 1/60 s the end is due near 0.567 s, give or
    // take two steps.
    EXPECT_NEAR(eng::Time::time(), 4 * frameStep + 0.5f, 2 * frameStep);
}

TEST_F(FlightKitTest, ReloadProgressRunsFromFullTowardZero) {
    load([this](eng::Scene& s) {
        // One round, so a single press starts the reload, and one second of reload time, so the
        // progress number equals the seconds left.
        player(s).getComponent<WeaponController>()->launchers = {launcher(1, 1.0f)};
    });
    press(FlightControls::fireButton);
    // The reload began in the frame the shot left; this frame took a step off it.
    EXPECT_NEAR(inHand().reloadProgress(), 1.0f - frameStep, 1e-4f);
    seconds(0.5);
    // Half a second after reading about 0.983 it should read about 0.483. The tolerance is wider
    // than above because the rounding of some thirty steps adds up.
    EXPECT_NEAR(inHand().reloadProgress(), 0.5f - frameStep, 1e-3f);
}

TEST_F(FlightKitTest, InfiniteAmmunitionNeverRunsOutNorReloads) {
    load([this](eng::Scene& s) {
        // Two rounds and six shots: an ordinary launcher would be empty after the second press, so
        // a count that stays at 2 shows that the shots take nothing from it.
        Launcher cannon = launcher(2);
        cannon.infiniteAmmo = true;
        player(s).getComponent<WeaponController>()->launchers = {cannon};
    });
    for (int shot = 0; shot < 6; ++shot) {
        press(FlightControls::fireButton);
        EXPECT_EQ(inHand().rounds, 2);
        EXPECT_FALSE(inHand().reloading());
        EXPECT_FLOAT_EQ(inHand().reloadProgress(), 0.0f);
    }
}

TEST_F(FlightKitTest, AReloadOfNoTimeRefillsAtOnce) {
    load([this](eng::Scene& s) {
        // The only round goes and comes back within the same frame. A zero reload time must not
        // leave the launcher empty for a frame, nor give a progress other than 0.
        player(s).getComponent<WeaponController>()->launchers = {launcher(1, 0.0f)};
    });
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 1);
    EXPECT_FLOAT_EQ(inHand().reloadProgress(), 0.0f);
}

TEST_F(FlightKitTest, TheFireIntervalHoldsBackTheNextShot) {
    load([this](eng::Scene& s) {
        Launcher slow = launcher(10);
        // The second press comes one step after the first, well inside the half second, and is
        // refused: 10 rounds become 9, not 8. After the wait the third press is accepted and
        // leaves 8.
        slow.fireInterval = 0.5f;
        player(s).getComponent<WeaponController>()->launchers = {slow};
    });
    press(FlightControls::fireButton);
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 9);
    seconds(0.5);
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 8);
}

// --- The player's buttons ---

TEST_F(FlightKitTest, TheSwitchButtonCyclesTheFourWeaponsAndWraps) {
    load([this](eng::Scene& s) { player(s); });
    std::vector<int> seen;
    // Starting from weapon 0, the fourth press wraps from 3 back to 0. The fifth shows that
    // cycling carries on from there.
    for (int i = 0; i < 5; ++i) {
        press(FlightControls::switchButton);
        seen.push_back(weapons().currentWeapon);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 0, 1));
}

TEST_F(FlightKitTest, FiringUsesTheWeaponInHand) {
    load([this](eng::Scene& s) { player(s); });
    press(FlightControls::switchButton);
    press(FlightControls::fireButton);
    // Weapon 0 keeps its 3 rounds and weapon 1 goes from 5 to 4, so the shot was taken from the
    // launcher chosen by the switch.
    EXPECT_EQ(weapons().launchers[0].rounds, 3);
    EXPECT_EQ(weapons().launchers[1].rounds, 4);
}

TEST_F(FlightKitTest, NothingHappensWhileNotActive) {
    load([this](eng::Scene& s) {
        eng::GameObject& p = player(s);
        // A real speed, so that an unchanged position is due to the inactive controller and not to
        // the standstill that player() sets up.
        p.getComponent<FlightPlayerController>()->speed = 30.0f;
        p.getComponent<FlightPlayerController>()->active = false;
    });
    const eng::Vec3 parked = object("Player").transform().position();
    FlightControls::setAxis(FlightControls::yawAxis, 1.0f);
    press(FlightControls::fireButton);
    press(FlightControls::switchButton);
    frames(10);
    EXPECT_EQ(inHand().rounds, 3);
    EXPECT_EQ(weapons().currentWeapon, 0);
    EXPECT_EQ(object("Player").transform().position(), parked);

    // From here on the same two presses must work. A switch saved up from the inactive frames
    // would be carried out as well and leave weapon 2 in hand instead of 1.
    object("Player").getComponent<FlightPlayerController>()->active = true;
    press(FlightControls::fireButton);
    press(FlightControls::switchButton);
    EXPECT_EQ(weapons().launchers[0].rounds, 2);
    EXPECT_EQ(weapons().currentWeapon, 1);
    EXPECT_NE(object("Player").transform().position(), parked);
}

TEST_F(FlightKitTest, TheActivePlaneFliesAlongItsForward) {
    load(
        [this](eng::Scene& s) { player(s).getComponent<FlightPlayerController>()->speed = 30.0f; });
    const eng::Vec3 from = object("Player").transform().position();
    // Sixty steps make one second, so a speed of 30 should carry the plane 30 units along +z, the
    // way an unturned plane faces.
    frames(60);
    const eng::Vec3 moved = object("Player").transform().position() - from;
    EXPECT_NEAR(moved.z, 30.0f, 0.01f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
}

// The game's own flight model flies the player's plane; the kit's controller
// used to fly it too, along its own forward and speed, on top of it.
TEST_F(FlightKitTest, APlaneFlownByTheGameIsNotMovedButItsWeaponsWork) {
    load([this](eng::Scene& s) {
        auto& controller = *player(s).getComponent<FlightPlayerController>();
        controller.speed = 30.0f;
        // Turns off only the controller's movement. It stays active, so the buttons are still
        // handled, as the end of the test checks.
        controller.flies = false;
    });
    // The pose is a reference that follows the plane, while the position and rotation below are
    // copies from before the frames. Comparing exactly is right here because nothing may write to
    // the pose at all.
    const eng::Transform& pose = object("Player").transform();
    const eng::Vec3 at = pose.position();
    const eng::Quat facing = pose.rotation();
    FlightControls::setAxis(FlightControls::pitchAxis, 1.0f);
    FlightControls::setAxis(FlightControls::yawAxis, -1.0f);
    frames(30);
    EXPECT_EQ(pose.position(), at);
    EXPECT_EQ(pose.rotation(), facing);

    press(FlightControls::fireButton);
    press(FlightControls::switchButton);
    EXPECT_EQ(weapons().launchers[0].rounds, 2);
    EXPECT_EQ(weapons().currentWeapon, 1);
}

// At time scale 0 the player's presses and the enemies' triggers used to
// fire (a shot each, the pause between shots standing still with time).
TEST_F(FlightKitTest, WhileTimeStandsStillNoShotLeavesAndPressesAreLost) {
    load([this](eng::Scene& s) {
        eng::Transform& c = centre(s, eng::Vec3(0));
        // At 0.01 units a second the enemy hardly leaves its place, so it keeps facing +z and the
        // player's position alone decides whether it has a target.
        enemy(s, "Enemy", eng::Vec3(20, 0, 0), c, 20.0f, 0.01f);
        player(s, eng::Vec3(20, 0, -60), 1000); // behind it
    });
    // Time has to stop before the player is moved into the enemy's sights. In the other order
    // nothing would be wrong yet, but any frame run in between would let the enemy fire.
    eng::Time::setTimeScale(0.0f);
    object("Player").transform().setPosition(eng::Vec3(20, 0, 60)); // in its sights
    press(FlightControls::fireButton);
    press(FlightControls::switchButton);
    frames(30);
    EXPECT_EQ(weapons().launchers[0].rounds, 3);
    EXPECT_EQ(weapons().currentWeapon, 0);
    EXPECT_EQ(weapons("Enemy").launchers[0].rounds, 100) << "the enemy fired at the paused player";
    EXPECT_EQ(damage("Player").hitPoints, 1000);

    eng::Time::setTimeScale(1.0f);
    // This frame separates the two rules: a press made during the pause is gone for good, while
    // the enemy, which decides anew each frame, fires as soon as time moves.
    frames(1);
    EXPECT_EQ(weapons().launchers[0].rounds, 3) << "a press made while paused fired late";
    EXPECT_EQ(weapons().currentWeapon, 0);
    EXPECT_LT(weapons("Enemy").launchers[0].rounds, 100) << "the enemy fires again";
}

// --- Shots ---

TEST_F(FlightKitTest, AShotSparesItsShooterAndHitsWhatIsAhead) {
    load([this](eng::Scene& s) {
        eng::GameObject& p = player(s);
        // A wing of its own right in the line of fire.
        eng::GameObject& wing = s.createObject("Wing");
        // Parented first, so that the local position counts from the plane. The wing's sphere then
        // covers z 2.5 to 5.5, well before the target's near side at 38, and sparing the shooter
        // has to include its children.
        wing.setParent(&p);
        wing.transform().setLocalPosition(eng::Vec3(0, 0, 4));
        wing.addComponent<eng::SphereCollider>().radius = 1.5f;
        plane(s, "Target", eng::Vec3(0, 0, 40));
    });
    press(FlightControls::fireButton);
    EXPECT_EQ(damage("Player").hitPoints, 100);
    // One shot of 10 damage out of 100. A shot stopped by the wing would have left the target at
    // 100.
    EXPECT_EQ(damage("Target").hitPoints, 90);
    ASSERT_NE(weapons().lastShot().hit, nullptr);
    EXPECT_EQ(weapons().lastShot().hit->name, "Target");
}

TEST_F(FlightKitTest, AShotBeyondRangeOrOffTheLineMisses) {
    load([this](eng::Scene& s) {
        player(s);
        // Straight on the line of fire, so distance alone can spare it. The other plane is near
        // enough, but its sphere reaches in only to x 8, clear of a shot along x 0.
        plane(s, "Far", eng::Vec3(0, 0, 2000));
        plane(s, "Aside", eng::Vec3(10, 0, 40));
    });
    press(FlightControls::fireButton);
    EXPECT_EQ(weapons().lastShot().hit, nullptr);
    EXPECT_EQ(damage("Far").hitPoints, 100);
    EXPECT_EQ(damage("Aside").hitPoints, 100);
}

// A plane whose flight model flies it along another axis aims its guns along
// that axis: the shot hits what lies ahead of it, not what lies ahead of +z.
TEST_F(FlightKitTest, ShotsLeaveAlongThePlanesAimAxis) {
    struct Aim {
        const char* name;
        eng::Vec3 axis;
        const char* hit;
    };
    for (const Aim& aim : {Aim{"forward", eng::Vec3(0, 0, 1), "AheadOfZ"},
                           Aim{"minus x", eng::Vec3(-1, 0, 0), "AheadOfMinusX"},
                           Aim{"up", eng::Vec3(0, 1, 0), "Above"}}) {
        SCOPED_TRACE(aim.name);
        // The death list belongs to the fixture and isn't emptied by load(), so each turn of the
        // loop starts it afresh.
        deaths.clear();
        load([this, &aim](eng::Scene& s) {
            // The plane is never turned, only its aim axis changes. With a target 40 units out
            // along each axis, a shot that ignored the setting would hit AheadOfZ in all three
            // cases.
            player(s).getComponent<WeaponController>()->aimAxis = aim.axis;
            plane(s, "AheadOfZ", eng::Vec3(0, 0, 40));
            plane(s, "AheadOfMinusX", eng::Vec3(-40, 0, 0));
            plane(s, "Above", eng::Vec3(0, 40, 0));
        });
        press(FlightControls::fireButton);
        ASSERT_NE(weapons().lastShot().hit, nullptr);
        EXPECT_EQ(weapons().lastShot().hit->name, aim.hit);
        EXPECT_EQ(damage(aim.hit).hitPoints, 90);
    }
}

// --- Deaths ---

struct KillCase {
    const char* name;
    // Takes the base fixture because the derived one, with the helpers made public, is declared
    // further down. The table's lambdas cast to it, which is valid as the parameterised tests are
    // built on that class.
    std::function<void(FlightKitTest&)> kill;
    const char* reported;
};

class FlightKillTest : public FlightKitTest, public ::testing::WithParamInterface<KillCase> {
public:
    // Made public for the table's kills.
    using FlightKitTest::damage;
    using FlightKitTest::press;
    using FlightKitTest::weapons;
};

TEST_P(FlightKillTest, TheDestroyedPlaneHearsWhoKilledIt) {
    load([this](eng::Scene& s) {
        // Damage and the enemy's hit points are both 50, so one shot kills. The enemy stands at z
        // 40 between the player at 0 and the wingman at 80, in reach of either.
        player(s).getComponent<WeaponController>()->launchers = {launcher(5, 0.5f, 50)};
        plane(s, "Enemy", eng::Vec3(0, 0, 40), 50);
        eng::GameObject& wingman = plane(s, "Wingman", eng::Vec3(0, 0, 80));
        wingman.transform().setEulerAngles(eng::Vec3(0, 180, 0)); // facing the enemy
        wingman.addComponent<WeaponController>().launchers = {launcher(5, 0.5f, 50)};
    });
    // Registered so that a wrong game over would be counted: the death of a plane without the
    // player marker must not end the game.
    FlightRules::set(&rules);
    GetParam().kill(*this);
    // Checked before a further frame. Two of the kills run no frame at all, so for them the report
    // has to come from within the damage call itself.
    EXPECT_THAT(deaths, ElementsAre(GetParam().reported));
    EXPECT_EQ(rules.gameOvers, 0);
    frames(1);
    EXPECT_FALSE(exists("Enemy")) << "a destroyed plane is taken out";
    EXPECT_TRUE(exists("Player"));
    EXPECT_TRUE(exists("Wingman"));
}

INSTANTIATE_TEST_SUITE_P(
    Killers, FlightKillTest,
    ::testing::Values(
        KillCase{"ByThePlayer",
                 [](FlightKitTest& t) {
                     static_cast<FlightKillTest&>(t).press(FlightControls::fireButton);
                 },
                 "Enemy <- Player"},
        KillCase{"ByAnotherEnemy",
                 [](FlightKitTest& t) {
                     // Fires directly, without a button or a frame, since the wingman has no
                     // player controller. Turned by 180 degrees it shoots along -z and meets the
                     // enemy first.
                     EXPECT_TRUE(static_cast<FlightKillTest&>(t).weapons("Wingman").fire());
                 },
                 "Enemy <- Wingman"},
        KillCase{"ByNothing",
                 [](FlightKitTest& t) {
                     // More damage than the 50 hit points left, and no killer given: the plane
                     // dies once and the recorder writes "none".
                     static_cast<FlightKillTest&>(t).damage("Enemy").applyDamage(80, nullptr);
                 },
                 "Enemy <- none"}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST_F(FlightKitTest, DamageShortOfTheHitPointsKillsNothing) {
    load([this](eng::Scene& s) { plane(s, "Enemy", eng::Vec3(0), 30); });
    // 30 less 29 leaves 1, the closest a plane can come to death and live. Zero damage on top must
    // neither kill nor change the count.
    damage("Enemy").applyDamage(29, nullptr);
    damage("Enemy").applyDamage(0, nullptr);
    frames(1);
    EXPECT_EQ(damage("Enemy").hitPoints, 1);
    EXPECT_THAT(deaths, IsEmpty());
}

TEST_F(FlightKitTest, ThePlayersDeathEndsTheGameOnce) {
    load([this](eng::Scene& s) {
        player(s, eng::Vec3(0), 20);
        // Keeps the dead plane in the scene, so that it can be damaged again and its state read
        // after death.
        object("Player").getComponent<DamageManager>()->destroyOnDeath = false;
    });
    FlightRules::set(&rules);
    damage("Player").applyDamage(15, nullptr);
    EXPECT_EQ(rules.gameOvers, 0);
    // 20 less 15 leaves 5, so this hit kills and the count stops at 0 rather than -10. The next
    // one strikes a plane already dead and must bring neither a second game over nor a second
    // entry in the list.
    damage("Player").applyDamage(15, nullptr);
    damage("Player").applyDamage(15, nullptr);
    frames(3);
    EXPECT_EQ(rules.gameOvers, 1);
    EXPECT_EQ(damage("Player").hitPoints, 0);
    EXPECT_TRUE(damage("Player").dead());
    EXPECT_THAT(deaths, ElementsAre("Player <- none"));
}

TEST_F(FlightKitTest, ADestroyedPlayerNoLongerFliesOrFires) {
    load([this](eng::Scene& s) {
        player(s, eng::Vec3(0), 10).getComponent<DamageManager>()->destroyOnDeath = false;
        object("Player").getComponent<FlightPlayerController>()->speed = 30.0f;
    });
    damage("Player").applyDamage(10, nullptr);
    // Taken after the death and before the frame. A living plane at speed 30 would move half a
    // unit in the frame that press() runs.
    const eng::Vec3 at = object("Player").transform().position();
    press(FlightControls::fireButton);
    EXPECT_EQ(inHand().rounds, 3);
    EXPECT_EQ(object("Player").transform().position(), at);
}

TEST_F(FlightKitTest, ThePlayersDeathWithNoRulesIsLoggedNotLost) {
    load([this](eng::Scene& s) { player(s, eng::Vec3(0), 10); });
    // No rules are set in this test. The death must then be reported as a warning, and the plane
    // must still be removed as usual.
    damage("Player").applyDamage(10, nullptr);
    frames(1);
    EXPECT_THAT(log().texts(eng::LogLevel::Warning),
                ElementsAre(HasSubstr("no FlightRules is set")));
    EXPECT_FALSE(exists("Player"));
}

TEST_F(FlightKitTest, ARulesComponentGoneWithItsSceneReadsAsNone) {
    // Both a component and the rules, so its lifetime is the scene object's and not the fixture's,
    // unlike the counter used above.
    struct RulesBehaviour : eng::BehaviourOf<RulesBehaviour>, FlightRules {
        void GameOver() override {}
    };
    load([](eng::Scene& s) { s.createObject("Rules").addComponent<RulesBehaviour>(); });
    FlightRules::set(object("Rules").getComponent<RulesBehaviour>());
    EXPECT_NE(FlightRules::current(), nullptr);
    // The rules are not unset by hand. Once the frame has carried out the destruction, current()
    // has to notice that the component is gone instead of returning a stale pointer.
    eng::destroy(object("Rules"));
    frames(1);
    EXPECT_EQ(FlightRules::current(), nullptr);
}

// --- Enemies ---

struct CircleCase {
    const char* name;
    bool clockwise;
    // The direction in which the bearing changes: +1 where it grows, -1 where it shrinks.
    float turnSign;
};

class FlightCircleTest : public FlightKitTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(FlightCircleTest, AnEnemyCirclesTheBattleCentre) {
    // Off the origin on all three axes, so an enemy that circled the world's origin or ignored the
    // centre's height would fail the checks below.
    const eng::Vec3 middle(10, 50, -5);
    load([&](eng::Scene& s) {
        eng::Transform& c = centre(s, middle);
        eng::GameObject& e = enemy(s, "Enemy", middle + eng::Vec3(20, 0, 0), c, 20.0f, 20.0f);
        e.getComponent<FlightEnemy>()->clockwise = GetParam().clockwise;
        e.getComponent<FlightEnemy>()->height = 3.0f;
    });
    const float before = flight("Enemy").bearing();
    // The enemy starts on the +x side at bearing 0 and has flown one step of 0.9549 degrees.
    // Adding 1 before wrapping keeps the clockwise case from landing near 359: -0.9549 becomes
    // 0.0451, which can be compared directly.
    EXPECT_NEAR(eng::math::wrapDegrees(before + 1.0f), 1.0f + GetParam().turnSign * 0.9549f, 0.01f)
        << "it starts at its own bearing, then flies one frame";
    for (int i = 0; i < 30; ++i) {
        const eng::Vec3 from = object("Enemy").transform().position();
        frames(1);
        const eng::Transform& e = object("Enemy").transform();
        const eng::Vec3 offset = e.position() - middle;
        // The radius is measured level, without the height, which is checked on its own as 3 above
        // the centre.
        EXPECT_NEAR(std::hypot(offset.x, offset.z), 20.0f, 1e-3f);
        EXPECT_NEAR(offset.y, 3.0f, 1e-4f);
        // The step is a short chord and the plane faces along the circle, so the two differ by
        // about half a degree. The bound of 0.999 allows roughly 2.5 degrees and rejects a plane
        // facing backwards or at the centre.
        EXPECT_GT(glm::dot(glm::normalize(e.position() - from), e.forward()), 0.999f)
            << "it faces the way it flies";
    }
    const float turned =
        eng::math::wrapDegrees(flight("Enemy").bearing() - before + 180.0f) - 180.0f;
    // 20 units a second on a circle of 20: a radian a second.
    EXPECT_NEAR(turned, GetParam().turnSign * 30 * frameStep * 57.29578f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Directions, FlightCircleTest,
                         ::testing::Values(CircleCase{"Anticlockwise", false, 1.0f},
                                           CircleCase{"Clockwise", true, -1.0f}),
                         [](const ::testing::TestParamInfo<CircleCase>& info) {
                             return std::string(info.param.name);
                         });

struct AheadCase {
    const char* name;
    eng::Vec3 player;
    // Firing and hitting are told apart, because an enemy may open fire at a player inside its
    // cone and still miss.
    bool fires;
    bool hits; // shots leave along the enemy's forward, not at the player
};

class FlightAheadTest : public FlightKitTest, public ::testing::WithParamInterface<AheadCase> {};

// The enemy stands at bearing 0 of a circle of 20 round the origin, flying
// (slowly) along +z; its cone is 10 degrees.
TEST_P(FlightAheadTest, AnEnemyFiresOnlyAtAPlayerAhead) {
    load([this](eng::Scene& s) {
        eng::Transform& c = centre(s, eng::Vec3(0));
        enemy(s, "Enemy", eng::Vec3(20, 0, 0), c, 20.0f, 0.01f);
        // Has the marker but no controller, so it is a target that stays where the case puts it.
        plane(s, "Player", GetParam().player, 1000).addComponent<PlayerMarker>();
    });
    frames(10);
    EXPECT_EQ(weapons("Enemy").launchers[0].rounds < 100, GetParam().fires);
    EXPECT_EQ(damage("Player").hitPoints < 1000, GetParam().hits);
    // The enemy's own sphere surrounds it, so this also checks that its shots spare it.
    EXPECT_EQ(damage("Enemy").hitPoints, 100);
}

// Seen from x 20, a player at x 25 and z 60 is about 4.8 degrees off, inside the cone, but the
// shot along +z passes 5 units from a sphere of radius 2. At x 35 the angle is about 14 degrees
// and no shot is fired. The last case is dead ahead, so distance alone rules it out.
INSTANTIATE_TEST_SUITE_P(
    Positions, FlightAheadTest,
    ::testing::Values(AheadCase{"Ahead", eng::Vec3(20, 0, 60), true, true},
                      AheadCase{"AheadAtTheConesEdge", eng::Vec3(25, 0, 60), true, false},
                      AheadCase{"OutsideTheCone", eng::Vec3(35, 0, 60), false, false},
                      AheadCase{"Behind", eng::Vec3(20, 0, -60), false, false},
                      AheadCase{"Beside", eng::Vec3(60, 0, 0), false, false},
                      AheadCase{"AheadBeyondRange", eng::Vec3(20, 0, 700), false, false}),
    [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

TEST_F(FlightKitTest, WithNoPlayerAnEnemyHoldsItsFire) {
    load([this](eng::Scene& s) {
        eng::Transform& c = centre(s, eng::Vec3(0));
        enemy(s, "Enemy", eng::Vec3(20, 0, 0), c, 20.0f, 0.01f);
        // The same spot as the "Ahead" case, where a marked plane draws fire. Being in the sights
        // isn't enough without the marker.
        plane(s, "Other", eng::Vec3(20, 0, 60)); // ahead, but no player marker
    });
    frames(10);
    EXPECT_EQ(weapons("Enemy").launchers[0].rounds, 100);
}

// --- Seeds ---

struct Outcome {
    // Read after the first frame and before the battle, so they reflect the random start.
    std::vector<float> bearings;
    int playerHitPoints = 0;
    std::vector<int> roundsLeft;
    // Compares the floats exactly as well, with no tolerance: a replay has to repeat each value,
    // not come close to it.
    bool operator==(const Outcome&) const = default;
};

class FlightSeedTest : public FlightKitTest {
protected:
    // Three enemies start on the centre (random bearings) and fire with spread
    // at a player on their circle.
    Outcome fly(std::uint64_t seed) {
        load(
            [this](eng::Scene& s) {
                eng::Transform& c = centre(s, eng::Vec3(0));
                for (const char* name : {"A", "B", "C"}) {
                    // With no offset from the centre there is no bearing to derive, so one is
                    // drawn at random. At speed 30 on a radius of 30 each enemy turns a radian a
                    // second, nearly a full circle in the six seconds flown.
                    eng::GameObject& e = enemy(s, name, eng::Vec3(0), c, 30.0f, 30.0f);
                    Launcher spread = launcher(1000, 1.0f, 1);
                    spread.spreadDegrees = 6.0f;
                    // At most about 20 shots a second, some 120 in six seconds, so the 1000 rounds
                    // don't run out and the rounds left show how often each one fired.
                    spread.fireInterval = 0.05f;
                    e.getComponent<WeaponController>()->launchers = {spread};
                }
                plane(s, "Player", eng::Vec3(0, 0, 30), 100000).addComponent<PlayerMarker>();
            },
            seed);
        // The bearings have to be taken here, before the six seconds are flown, or they would no
        // longer be the starting ones.
        Outcome outcome;
        for (const char* name : {"A", "B", "C"}) {
            outcome.bearings.push_back(flight(name).bearing());
        }
        seconds(6.0);
        outcome.playerHitPoints = damage("Player").hitPoints;
        for (const char* name : {"A", "B", "C"}) {
            outcome.roundsLeft.push_back(weapons(name).launchers[0].rounds);
        }
        return outcome;
    }
};

TEST_F(FlightSeedTest, TheSameSeedFliesTheSameBattle) {
    const Outcome first = fly(7);
    // Starts a new engine with the same seed, so anything carried over from the first battle would
    // show up as a difference.
    const Outcome again = fly(7);
    EXPECT_EQ(first, again);
    // Without hits, two battles in which nobody fired would compare equal and prove little.
    EXPECT_LT(first.playerHitPoints, 100000) << "the battle saw hits";
    EXPECT_NE(fly(8).bearings, first.bearings);
}

// --- Faults ---

TEST_F(FlightKitTest, ConfigurationFaultsAreReportedByName) {
    load([this](eng::Scene& s) {
        eng::GameObject& lost = s.createObject("Lost");
        // The radius is valid, so the missing centre is this enemy's single fault and the expected
        // message can be matched to it.
        lost.addComponent<FlightEnemy>().radius = 10.0f;
        eng::Transform& c = centre(s, eng::Vec3(0));
        enemy(s, "Flat", eng::Vec3(5, 0, 0), c, 0.0f, 10.0f);
        plane(s, "Hollow", eng::Vec3(0, 0, 100), 0);
        s.createObject("Unarmed").addComponent<WeaponController>();
    });
    const eng::Vec3 lostAt = object("Lost").transform().position();
    const eng::Vec3 flatAt = object("Flat").transform().position();
    // Negative damage would add hit points if it were simply subtracted. It is refused, and the
    // plane stays at 100.
    damage("Flat").applyDamage(-5, nullptr);
    EXPECT_FALSE(weapons("Unarmed").fire());
    // The second attempt fails like the first, yet the list below holds one line for it: a
    // repeated fault is logged once.
    EXPECT_FALSE(weapons("Unarmed").fire());
    weapons("Unarmed").selectWeapon(2);
    frames(5);
    EXPECT_EQ(object("Lost").transform().position(), lostAt);
    EXPECT_EQ(object("Flat").transform().position(), flatAt);
    EXPECT_EQ(damage("Flat").hitPoints, 100);
    // The list has to match in full, so five frames of a faulty enemy may not add a line each. The
    // order is left open, since the faults show up at different moments.
    EXPECT_THAT(log().texts(eng::LogLevel::Error),
                ::testing::UnorderedElementsAre(
                    HasSubstr("FlightEnemy on 'Lost': no centre"),
                    HasSubstr("FlightEnemy on 'Flat': radius 0"),
                    HasSubstr("DamageManager on 'Hollow': hit points are 0"),
                    HasSubstr("DamageManager on 'Flat': refused negative damage -5"),
                    HasSubstr("WeaponController on 'Unarmed': weapon 0 is not among its 0"),
                    HasSubstr("WeaponController on 'Unarmed': no weapon 2")));
}

} // namespace
