// The creature AI on a real navigation mesh (a flat 80 x 80 floor), driven
// through engine frames: the spawn routine patrols, stands watch or hunts as
// its flags say, and hands a creature off the mesh to its removal once;
// go-to walks or runs there and stands; a hurt creature chases its target;
// a stopped agent freezes it; it knows when the player stands at its back; a
// creature switched off and on again comes back unhurt.
#include "kits/fpskit/AI.h"
#include "kits/fpskit/OffMeshHandler.h"
#include "kits/fpskit/WaypointGroup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using kits::fpskit::AI;
using kits::fpskit::WaypointGroup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Mode = AI::Mode;

using testing_support::step;

// Stands in for the game's creature damage: counts the removals asked of it.
class Removal : public eng::BehaviourOf<Removal>, public kits::fpskit::OffMeshHandler {
public:
    int calls = 0;
    // Leaves the creature active, so a request repeated on a later frame would still show in the
    // count.
    void removeOffMesh(AI& /*ai*/) override { ++calls; }
};

// Tests fill this by position: {{300, 0, 300}, false} places the deer and leaves out the removal
// handler.
struct DeerSetup {
    eng::Vec3 at{0.0f};
    bool withRemoval = true;
    bool withBody = false; // a trigger on it and on a child "Head", its animator on "Head"
};

// A test calls load() for a fresh world, spawn() to set the fields and start the routine, then
// runs frames and reads the AI, agent and animator. Tests with several cases mostly load again for
// each one, so no mode, path or warning carries over.
class CreatureAiTest : public testing_support::EngineTest {
protected:
    // The floor and its mesh, the player at (20, 0, 20), the route
    // (8,0,0) -> (8,0,8) -> (0,0,8), and a deer.
    void load(DeerSetup deer = {}) {
        eng::Debug::sink().clear(); // each case of a table reads its own lines
        eng::SceneRegistry scenes;
        // The setup is captured by copy, so the scene builder does not depend on the parameter of
        // load() staying alive.
        scenes.add("Woods", [deer](eng::Scene& s) {
            s.createObject("NavMesh").addComponent<eng::NavMeshSurface>();
            eng::GameObject& ground = s.createObject("Ground");
            // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 40 from
            // the origin along x and z, which puts the 300 and 500 used below well off the floor.
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<eng::BoxCollider>().size = {80.0f, 1.0f, 80.0f};
            eng::GameObject& player = s.createObject("Player");
            player.tag = "Player";
            player.transform().setPosition({20.0f, 0.0f, 20.0f});
            s.createObject("Route").addComponent<WaypointGroup>().waypoints = {
                {8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 8.0f}};
            eng::GameObject& creature = s.createObject("Deer");
            creature.transform().setPosition(deer.at);
            creature.addComponent<eng::NavMeshAgent>();
            if (deer.withBody) {
                creature.addComponent<eng::SphereCollider>().isTrigger = true;
                eng::GameObject& head = s.createObject("Head", &creature);
                head.addComponent<eng::BoxCollider>().isTrigger = true;
                head.addComponent<eng::Animator>();
                // The animator reference stays unset here, unlike in the other branch, so the AI
                // has to find the one on "Head" itself.
                creature.addComponent<AI>();
            } else {
                auto& animator = creature.addComponent<eng::Animator>();
                creature.addComponent<AI>().animator = animator;
            }
            if (deer.withRemoval) {
                creature.addComponent<Removal>();
            }
        });
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        frames(2);
    }
    AI& ai() { return *object("Deer").getComponent<AI>(); }
    eng::NavMeshAgent& agent() { return *object("Deer").getComponent<eng::NavMeshAgent>(); }
    std::string gait() { return object("Deer").getComponent<eng::Animator>()->currentState(); }
    eng::Vec3 deer() { return object("Deer").transform().position(); }
    eng::Transform& player() { return object("Player").transform(); }
    // Fields as the spawner sets them, then the spawn routine.
    void spawn(std::function<void(AI&)> configure = {}) {
        AI& creature = ai();
        creature.spawned = true;
        creature.waypointGroup = object("Route").getComponent<WaypointGroup>();
        // Runs after the defaults, so a test can override them, even setting the route to null,
        // and before spawnNpc(), so the routine starts with the final values. Other fields keep
        // what an earlier spawn on the same creature gave them.
        if (configure) {
            configure(creature);
        }
        creature.spawnNpc();
    }
    // Frames until `done` holds, at most `limit` seconds; whether it did.
    bool runUntil(const std::function<bool()>& done, float limit) {
        // The condition is tested before each frame, so one that already holds costs no time.
        for (int i = 0; i < static_cast<int>(limit / step); ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        // Catches a condition that first holds after the very last frame.
        return done();
    }
    std::vector<std::string> warnings() const { return log().texts(eng::LogLevel::Warning); }
};

using testing_support::flat;

TEST_F(CreatureAiTest, ASpawnedCreaturePatrolsFromItsFirstWaypointAtItsPatrolGait) {
    struct Case {
        bool walkOnPatrol;
        float speed;
        const char* gait;
    };
    for (const Case& c : {Case{true, 1.5f, "Walk"}, Case{false, 6.0f, "Run"}}) {
        SCOPED_TRACE(c.gait);
        load();
        spawn([&](AI& a) {
            a.firstWaypoint = 2;
            a.walkOnPatrol = c.walkOnPatrol;
        });
        EXPECT_EQ(ai().mode(), Mode::Patrol);
        EXPECT_EQ(ai().waypointIndex(), 1u) << "first waypoint 2 is index 1";
        EXPECT_EQ(agent().speed, c.speed);
        EXPECT_EQ(gait(), c.gait);
        EXPECT_LT(flat(agent().destination(), {8.0f, 0.0f, 8.0f}), 0.1f);

        // Index 2 is the point after (8, 0, 8), so the wait ends as the creature moves on and its
        // position can still be checked against the point just reached.
        ASSERT_TRUE(runUntil([&] { return ai().waypointIndex() == 2u; }, 30.0f));
        EXPECT_LT(flat(deer(), {8.0f, 0.0f, 8.0f}), 1.0f) << "moves on once there";
        EXPECT_LT(flat(agent().destination(), {0.0f, 0.0f, 8.0f}), 0.1f);
        EXPECT_THAT(warnings(), ::testing::IsEmpty());
    }
}

TEST_F(CreatureAiTest, APatrolGoesRoundToTheFirstPointAfterTheLast) {
    load();
    spawn([](AI& a) {
        a.firstWaypoint = 3;
        a.walkOnPatrol = false;
    });
    EXPECT_EQ(ai().waypointIndex(), 2u);
    // Number 3 is index 2, the last of the route's three points, so the next index has to wrap
    // round to 0 instead of becoming 3.
    ASSERT_TRUE(runUntil([&] { return ai().waypointIndex() == 0u; }, 30.0f));
    EXPECT_LT(flat(deer(), {0.0f, 0.0f, 8.0f}), 1.0f);
}

TEST_F(CreatureAiTest, AFirstWaypointOutsideTheRouteIsReportedAndItStartsAtTheFirst) {
    // Valid numbers are 1 to 3: 0 and -1 fall below them, and 4 is one past the end.
    for (int first : {0, -1, 4}) {
        SCOPED_TRACE(first);
        load();
        spawn([&](AI& a) { a.firstWaypoint = first; });
        EXPECT_EQ(ai().mode(), Mode::Patrol);
        EXPECT_EQ(ai().waypointIndex(), 0u);
        EXPECT_THAT(warnings(),
                    ElementsAre(HasSubstr("AI on 'Deer': first waypoint " + std::to_string(first) +
                                          " is outside 1..3 of 'Route'; it starts at 1")));
    }
}

TEST_F(CreatureAiTest, StandingWatchOrWithoutARouteItStandsWhereItIs) {
    struct Case {
        const char* name;
        bool standWatch;
        bool route;
    };
    for (const Case& c : {Case{"stand watch", true, true}, Case{"no route", false, false}}) {
        SCOPED_TRACE(c.name);
        // Placed away from the origin and from every waypoint, so a creature sent to any of them
        // would fail the position check.
        load({{2.0f, 0.0f, 3.0f}});
        spawn([&](AI& a) {
            a.standWatch = c.standWatch;
            if (!c.route) {
                a.waypointGroup = nullptr;
            }
        });
        // Both cases end in the same mode: a creature with no route falls back to standing watch,
        // though its flag is false.
        EXPECT_EQ(ai().mode(), Mode::StandWatch);
        EXPECT_EQ(gait(), "Idle");
        EXPECT_FALSE(agent().hasPath());
        seconds(2.0);
        EXPECT_LT(flat(deer(), {2.0f, 0.0f, 3.0f}), 0.05f);
    }
}

TEST_F(CreatureAiTest, HuntingThePlayerItRunsAtThePlayerAndFollowsWhenThePlayerMoves) {
    load();
    spawn([](AI& a) { a.huntPlayer = true; });
    EXPECT_EQ(ai().mode(), Mode::Hunt);
    EXPECT_EQ(ai().target.get(), &player());
    EXPECT_EQ(gait(), "Run");
    EXPECT_EQ(agent().speed, ai().runSpeed);
    EXPECT_LT(flat(agent().destination(), {20.0f, 0.0f, 20.0f}), 0.1f);

    player().setPosition({-20.0f, 0.0f, 20.0f});
    // One frame is enough for the hunt to aim at the new place; the stopped-agent test relies on
    // this too.
    frames(1);
    EXPECT_LT(flat(agent().destination(), {-20.0f, 0.0f, 20.0f}), 0.1f);
    const float before = flat(deer(), player().position());
    seconds(1.0);
    // Running covers 6 m in a second at full speed; asking for only 2 m leaves room for turning
    // round and picking up speed.
    EXPECT_LT(flat(deer(), player().position()), before - 2.0f) << "closing in";
}

TEST_F(CreatureAiTest, AHurtCreatureChasesItsTargetAndGoesBackToItsRouteWhenCalmed) {
    load();
    spawn([](AI& a) { a.standWatch = true; });
    ai().target = player();
    frames(1);
    EXPECT_EQ(ai().mode(), Mode::StandWatch) << "a target alone does not move it";

    ai().damaged = true;
    frames(1);
    EXPECT_EQ(ai().mode(), Mode::Hunt);
    EXPECT_EQ(gait(), "Run");
    EXPECT_LT(flat(agent().destination(), player().position()), 0.1f);

    // The target is still set, so clearing this flag alone ends the hunt. The creature returns to
    // what its spawn flags say, which here is standing watch.
    ai().damaged = false;
    frames(1);
    EXPECT_EQ(ai().mode(), Mode::StandWatch);
    EXPECT_EQ(gait(), "Idle");
}

// The pool hands a creature back by switching it off and on again: the one
// that comes back is a new creature, not the one the player hurt.
TEST_F(CreatureAiTest, ACreatureBackInPlayIsNoLongerHurtAndPatrols) {
    load();
    spawn();
    ai().target = player();
    ai().damaged = true;
    ai().playerAttacked = true;
    frames(1);
    // Makes sure the creature really was hunting, so the cleared state below is not just the state
    // it started with.
    ASSERT_EQ(ai().mode(), Mode::Hunt);

    object("Deer").setActive(false);
    object("Deer").setActive(true);
    // This helper does not touch the target or the two hurt flags, so the creature's own code has
    // to clear them.
    spawn();
    frames(1);
    EXPECT_FALSE(ai().damaged);
    EXPECT_FALSE(ai().playerAttacked);
    EXPECT_EQ(ai().target.get(), nullptr);
    EXPECT_EQ(ai().mode(), Mode::Patrol);
    EXPECT_LT(flat(agent().destination(), {8.0f, 0.0f, 0.0f}), 0.1f) << "its route, not the player";
}

TEST_F(CreatureAiTest, ATargetThatIsDestroyedEndsTheHunt) {
    load();
    spawn([](AI& a) { a.huntPlayer = true; });
    eng::destroy(object("Player"));
    frames(2);
    // The hunt flag is still true, but with its target gone the creature takes up the route it was
    // given at spawn.
    EXPECT_EQ(ai().mode(), Mode::Patrol);
}

TEST_F(CreatureAiTest, AStoppedAgentFreezesTheCreatureUntilItIsSpawnedAgain) {
    load();
    spawn([](AI& a) { a.huntPlayer = true; });
    agent().isStopped = true; // as its death does
    // A running hunt would aim here within one frame, so an unchanged destination after five
    // frames shows that the creature is frozen.
    player().setPosition({-20.0f, 0.0f, -20.0f});
    frames(5);
    EXPECT_LT(flat(agent().destination(), {20.0f, 0.0f, 20.0f}), 0.1f) << "no new path";

    // Back from the pool: disabled and enabled again, then spawned.
    object("Deer").setActive(false);
    object("Deer").setActive(true);
    // The hunt flag must be cleared by hand: the first spawn set it on this same component, and it
    // would otherwise start another hunt.
    spawn([](AI& a) { a.huntPlayer = false; });
    EXPECT_FALSE(agent().isStopped);
    EXPECT_EQ(ai().mode(), Mode::Patrol);
    const eng::Vec3 from = deer();
    seconds(1.0);
    EXPECT_GT(flat(deer(), from), 0.5f);
}

TEST_F(CreatureAiTest, OffTheMeshTheSpawnAsksForItsRemovalOnce) {
    load({{300.0f, 0.0f, 300.0f}});
    spawn();
    // Checked before any frame runs: the request is made inside spawnNpc() itself. The 60 frames
    // that follow show it is not repeated.
    EXPECT_EQ(object("Deer").getComponent<Removal>()->calls, 1);
    frames(60);
    EXPECT_EQ(object("Deer").getComponent<Removal>()->calls, 1);
    EXPECT_THAT(
        warnings(),
        ElementsAre(HasSubstr("AI on 'Deer': not on the navigation mesh; taking it out of play")));
    EXPECT_EQ(ai().mode(), Mode::Idle);
}

TEST_F(CreatureAiTest, OffTheMeshWithoutARemovalTheCreatureDeactivatesItself) {
    load({{300.0f, 0.0f, 300.0f}, false});
    spawn();
    // No frame is needed; the creature is already inactive when spawnNpc() returns.
    EXPECT_FALSE(object("Deer").activeSelf());
}

TEST_F(CreatureAiTest, GoToPositionWalksOrRunsThereAndStands) {
    struct Case {
        bool run;
        float speed;
        const char* gait;
    };
    for (const Case& c : {Case{false, 1.5f, "Walk"}, Case{true, 6.0f, "Run"}}) {
        SCOPED_TRACE(c.gait);
        load();
        // Standing watch gives the creature no path of its own, so the movement that follows comes
        // from the order alone.
        spawn([](AI& a) { a.standWatch = true; });
        ai().goToPosition({-6.0f, 0.0f, 4.0f}, c.run);
        EXPECT_EQ(ai().mode(), Mode::GoTo);
        EXPECT_EQ(agent().speed, c.speed);
        EXPECT_EQ(gait(), c.gait);
        EXPECT_LT(flat(agent().destination(), {-6.0f, 0.0f, 4.0f}), 0.1f);

        // Arrival ends in Idle, not in the StandWatch mode it had before the order.
        ASSERT_TRUE(runUntil([&] { return ai().mode() == Mode::Idle; }, 20.0f));
        EXPECT_EQ(gait(), "Idle");
        EXPECT_LT(flat(deer(), {-6.0f, 0.0f, 4.0f}), 1.0f);
        const std::vector<std::string>& played =
            object("Deer").getComponent<eng::Animator>()->playedStates();
        // The list must match exactly: the gait starts once and Idle follows once on arrival.
        // Switching back and forth on the way would add entries.
        EXPECT_THAT(played, ElementsAre("Idle", c.gait, "Idle"));
    }
}

TEST_F(CreatureAiTest, GoToPositionOffTheMeshLeavesItStanding) {
    load();
    spawn([](AI& a) { a.standWatch = true; });
    ai().goToPosition({500.0f, 0.0f, 500.0f}, true);
    // An order that cannot be carried out still replaces the earlier StandWatch mode.
    EXPECT_EQ(ai().mode(), Mode::Idle);
    EXPECT_EQ(gait(), "Idle");
}

TEST_F(CreatureAiTest, ItKnowsWhenThePlayerStandsWithinReachAtItsBack) {
    struct Case {
        const char* where;
        eng::Vec3 player;
        bool behind;
    };
    // The deer stands at the origin facing +z.
    const std::vector<Case> cases{
        {"right behind", {0.0f, 0.0f, -2.0f}, true},
        {"behind to the side", {1.5f, 0.0f, -0.5f}, true},
        {"behind out of reach", {0.0f, 0.0f, -4.0f}, false},
        {"in front", {0.0f, 0.0f, 2.0f}, false},
    };
    load();
    spawn([](AI& a) { a.standWatch = true; });
    // One scene serves all cases, as the deer stands still and keeps its facing. The side case is
    // about 1.6 m away and only 0.5 m back, so being behind does not require being straight
    // behind. The reach lies between the 2 m that counts and the 4 m that does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        player().setPosition(c.player);
        frames(1);
        EXPECT_EQ(ai().playerIsBehind, c.behind);
    }
    // The same place gave true in the first case, so only the player being inactive can explain
    // the false below.
    player().setPosition({0.0f, 0.0f, -2.0f});
    object("Player").setActive(false);
    frames(1);
    EXPECT_FALSE(ai().playerIsBehind) << "an inactive player is nowhere";
}

TEST_F(CreatureAiTest, EyePointsStandAboveTheCreatureAndItsTarget) {
    load({{1.0f, 0.0f, 2.0f}});
    ai().eyeHeight = 1.2f;
    // Measured from the deer's actual position, not the spawn point, so a small shift in height on
    // the mesh does not matter.
    EXPECT_EQ(ai().eyePosition(), deer() + eng::Vec3(0.0f, 1.2f, 0.0f));
    EXPECT_EQ(ai().targetEyePosition(), ai().eyePosition()) << "no target: its own eyes";
    ai().target = player();
    ai().targetEyeHeight = 0.5f;
    // The target's own eye height is used: 0 + 0.5 = 0.5, where the creature's would give 1.2.
    EXPECT_EQ(ai().targetEyePosition(), eng::Vec3(20.0f, 0.5f, 20.0f));
}

TEST_F(CreatureAiTest, PartsLeftUnsetAreTakenFromTheCreaturesTree) {
    load({{0.0f, 0.0f, 0.0f}, true, true});
    EXPECT_EQ(ai().agent.get(), &agent());
    EXPECT_EQ(ai().animator.get(), object("Deer/Head").getComponent<eng::Animator>());
    std::vector<eng::Collider*> colliders;
    for (const eng::Ref<eng::Collider>& c : ai().colliders) {
        colliders.push_back(c.get());
    }
    // The order matters: the creature's own collider comes first, then the child's. The ground's
    // collider must not appear, as the search stays within the creature's tree.
    EXPECT_THAT(colliders, ElementsAre(object("Deer").getComponent<eng::SphereCollider>(),
                                       object("Deer/Head").getComponent<eng::BoxCollider>()));
}

} // namespace
