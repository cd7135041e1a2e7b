// Agents walking the level through the engine's frames: paths around the
// wall, what they report on the way, destinations and places off the mesh,
// warps, stopping, and the settings they are given.
#include "engine/core/Statics.h"
#include "engine/time/Time.h"
#include "tests/engine/nav/NavScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine_tests {
namespace {

using eng::Navigation;
using eng::NavMeshAgent;
using eng::Vec3;
using ::testing::HasSubstr;

// Both points sit on z = 20, level with the wall's middle and 10 m either side of its centre line
// at x = 20. The straight line between them therefore crosses the wall, and the way round either
// end is equally long.
const Vec3 westOfWall{10, 0, 20};
const Vec3 eastOfWall{30, 0, 20};

// Each test loads its own level and then steers the one agent through the reference it gets back.
// Reports such as hasPath() are checked apart from the object's real position, because the two can
// differ.
class Agents : public NavScene {
protected:
    // One agent, "Deer", west of the wall.
    NavMeshAgent& loadDeer(Vec3 where = westOfWall) {
        // The speed is set while the scene is being built, so the agent already has it when the
        // level starts. A test that changes other settings does so afterwards, on the live agent.
        loadLevel([where](eng::Scene& s) { agentAt(s, "Deer", where).speed = 6.0f; });
        return agent("Deer");
    }
    // Judges arrival by where the object stands, not by remainingDistance(). Height is left out,
    // so a small gap between the mesh and the ground does not count against `within`. The goal is
    // taken by value and stays fixed while the frames run.
    bool arrives(NavMeshAgent& a, Vec3 goal, float within, int most) {
        return runUntil(
            [&] {
                const Vec3 p = a.transform().position();
                return std::hypot(p.x - goal.x, p.z - goal.z) <= within;
            },
            most);
    }
};

// An agent without a path reports its own place as its destination and 0 as the remaining
// distance. A caller that waits for a small remaining distance must therefore check hasPath() and
// pathPending() too. The 0.15 m tolerance leaves room for being placed on the mesh.
TEST_F(Agents, AnAgentOnTheGroundJoinsTheCrowdWhereItStands) {
    NavMeshAgent& deer = loadDeer();
    EXPECT_TRUE(deer.isOnNavMesh());
    EXPECT_EQ(Navigation::agentCount(), 1u);
    EXPECT_EQ(Navigation::agentsOnNavMesh(), 1u);
    EXPECT_FALSE(deer.hasPath());
    EXPECT_FALSE(deer.pathPending());
    EXPECT_EQ(deer.remainingDistance(), 0.0f);
    expectNear(deer.destination(), westOfWall, 0.15f);
    frames(10);
    expectNear(at("Deer"), westOfWall, 0.15f);
    expectNear(deer.velocity(), Vec3(0), 1e-4f);
}

TEST_F(Agents, ItWalksAroundTheWallToItsDestination) {
    NavMeshAgent& deer = loadDeer();
    // The request is accepted at once but the path is found later. Until then the remaining
    // distance is infinite, so a check for "nearly there" cannot succeed too early. The
    // destination can already be read.
    ASSERT_TRUE(deer.setDestination(eastOfWall));
    EXPECT_TRUE(deer.pathPending());
    EXPECT_EQ(deer.remainingDistance(), std::numeric_limits<float>::infinity());
    expectNear(deer.destination(), eastOfWall, 0.2f);

    // Both values are gathered frame by frame, since the end position alone would not show a walk
    // through the wall. The wall's ends are at z = 10 and z = 30, each 10 m from the line z = 20,
    // so a route round one of them must stray more than 10 m.
    bool crossedTheWall = false;
    float farthestFromLine = 0.0f;
    const bool arrived = runUntil(
        [&] {
            const Vec3 p = at("Deer");
            crossedTheWall = crossedTheWall || overWall(p);
            farthestFromLine = std::max(farthestFromLine, std::abs(p.z - 20.0f));
            return glm::distance(p, eastOfWall) < 0.3f;
        },
        600);
    EXPECT_TRUE(arrived) << "stopped at " << at("Deer").x << ", " << at("Deer").z;
    EXPECT_FALSE(crossedTheWall);
    EXPECT_GT(farthestFromLine, 10.0f) << "went round an end of the wall";
    EXPECT_NEAR(at("Deer").y, 0.0f, 0.2f);
    // Arriving does not drop the path: hasPath() stays true and only the remaining distance shows
    // that the walk is over.
    EXPECT_TRUE(deer.hasPath());
    EXPECT_LT(deer.remainingDistance(), 0.3f);
}

TEST_F(Agents, RemainingDistanceFollowsThePathAndFalls) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination(eastOfWall));
    // The distance is infinite while the path is pending, so the first reading has to wait for it.
    ASSERT_TRUE(runUntil([&] { return !deer.pathPending(); }, 10));
    EXPECT_TRUE(deer.hasPath());
    const float first = deer.remainingDistance();
    // Round an end of the wall: longer than the 20 m straight across.
    EXPECT_GT(first, 2.0f * std::hypot(10.0f, 10.0f));
    // The bounds come from two simple detours. Two diagonals from the start to the wall's end and
    // on to the goal give 2 * 14.14 = 28.3 m, which is too short because the wall has width.
    // Walking 10 m along, 20 m across and 10 m back gives 40 m, which cuts no corner.
    EXPECT_LT(first, 40.0f);
    float last = first;
    for (int i = 0; i < 8; ++i) {
        frames(30);
        const float now = deer.remainingDistance();
        EXPECT_LT(now, last) << "after " << (i + 1) * 30 << " frames";
        last = now;
    }
}

// The mesh ends at z = 39.5, a radius inside the 40 m terrain, so z = 41 is about 1.5 m off it and
// is snapped back. The point at 100 is far out of reach. Refusing it changes nothing: an agent
// with no path still has none, and one with a path keeps it.
TEST_F(Agents, ADestinationOffTheMeshIsRefusedAndOneNearItIsSnapped) {
    NavMeshAgent& deer = loadDeer();
    EXPECT_FALSE(deer.setDestination({100, 0, 100}));
    EXPECT_FALSE(deer.hasPath());
    EXPECT_FALSE(deer.pathPending());
    expectNear(deer.destination(), westOfWall, 0.15f);
    EXPECT_TRUE(errors().empty()) << "a refused destination is no error";

    ASSERT_TRUE(deer.setDestination({10, 0, 41}));
    EXPECT_NEAR(deer.destination().z, levelSide - 0.5f, 0.3f) << "the mesh ends a radius in";
    EXPECT_FALSE(deer.setDestination({100, 0, 100}));
    EXPECT_NEAR(deer.destination().z, levelSide - 0.5f, 0.3f) << "the path it had stays";
    // The goal is the snapped destination; the point first asked for lies off the mesh and could
    // not be reached within 0.1 m.
    EXPECT_TRUE(arrives(deer, deer.destination(), 0.1f, 300))
        << "all the way to the edge: " << at("Deer").z << " of " << deer.destination().z << " at "
        << deer.velocity().z << " m/s";
}

// An agent off the mesh still counts in agentCount() but not in agentsOnNavMesh(). The one error
// comes from the attempt to send it; standing off the mesh adds none here. The frames that follow
// must leave its object exactly where it was.
TEST_F(Agents, AnAgentOffTheMeshSaysSoAndCannotBeSent) {
    NavMeshAgent& stray = loadDeer({60, 0, 60});
    EXPECT_FALSE(stray.isOnNavMesh());
    EXPECT_EQ(Navigation::agentCount(), 1u);
    EXPECT_EQ(Navigation::agentsOnNavMesh(), 0u);
    EXPECT_FALSE(stray.setDestination(eastOfWall));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("NavMeshAgent on 'Deer'"));
    EXPECT_THAT(errors()[0], HasSubstr("needs an active agent on the navigation mesh"));
    frames(5);
    expectNear(at("Deer"), {60, 0, 60});
    expectNear(stray.velocity(), Vec3(0));
}

// Being placed forgives some height but little sideways distance. One metre above the ground still
// joins and six do not. The middle of the wall is about 1.5 m from walkable ground, 1 m to the
// face plus the 0.5 m radius, and that is already too far.
TEST_F(Agents, AnAgentInTheAirOrInsideTheWallIsOffTheMesh) {
    struct Case {
        const char* what;
        Vec3 where;
        bool on;
    };
    const Case cases[] = {
        {"on the ground", {5, 0, 5}, true},        {"a little above it", {5, 1, 5}, true},
        {"high above it", {5, 6, 5}, false},       {"inside the wall", {20, 0, 20}, false},
        {"beside the terrain", {-3, 0, 5}, false},
    };
    for (const Case& c : cases) {
        // Each case loads a new level, so the agent has to be taken from that call and not kept
        // from the case before.
        EXPECT_EQ(loadDeer(c.where).isOnNavMesh(), c.on) << c.what;
    }
}

// The returned bool tells whether the agent ended up on the mesh, not whether it moved. A warp to
// x = -20 returns false, yet the object goes there, the path is dropped and no error is logged.
TEST_F(Agents, WarpPutsItOnTheMeshOrTakesItOff) {
    NavMeshAgent& deer = loadDeer({60, 0, 60});
    ASSERT_FALSE(deer.isOnNavMesh());
    EXPECT_TRUE(deer.warp({5, 0.5f, 5}));
    EXPECT_TRUE(deer.isOnNavMesh());
    // The warp starts 0.5 m above the ground; after one frame the object stands at the height of
    // the mesh.
    frames(1);
    expectNear(at("Deer"), {5, 0, 5}, 0.15f);
    ASSERT_TRUE(deer.setDestination({8, 0, 5}));
    EXPECT_TRUE(arrives(deer, {8, 0, 5}, 0.3f, 200));

    EXPECT_FALSE(deer.warp({-20, 0, 5}));
    EXPECT_FALSE(deer.isOnNavMesh());
    EXPECT_FALSE(deer.hasPath());
    frames(3);
    expectNear(at("Deer"), {-20, 0, 5}); // off the mesh it stays where it was put
    EXPECT_TRUE(errors().empty());
}

// Unlike a warp to a real point off the mesh, this one is refused outright: the agent keeps its
// place on the mesh and the call is logged as an error. One bad component is enough.
TEST_F(Agents, WarpingToAPointThatIsNotANumberIsRefused) {
    NavMeshAgent& deer = loadDeer();
    EXPECT_FALSE(deer.warp({std::nanf(""), 0, 0}));
    EXPECT_FALSE(deer.setDestination({0, std::nanf(""), 0}));
    EXPECT_TRUE(deer.isOnNavMesh());
    expectNear(at("Deer"), westOfWall, 0.15f);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[0], HasSubstr("warp to"));
    EXPECT_THAT(errors()[1], HasSubstr("setDestination to"));
}

TEST_F(Agents, MovingItsTransformPutsItThereAndItCarriesOn) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(10);
    // Writing the transform of an agent that updates its position acts like a warp that keeps the
    // path. The 0.3 m tolerance allows for the step it may already take from there in the same
    // frame.
    deer.transform().setPosition({5, 0, 30});
    frames(1);
    EXPECT_LT(glm::distance(at("Deer"), Vec3(5, 0, 30)), 0.3f);
    EXPECT_TRUE(arrives(deer, {10, 0, 35}, 0.3f, 200)) << "the path goes on from there";

    deer.transform().setPosition({60, 0, 60});
    frames(1);
    EXPECT_FALSE(deer.isOnNavMesh());
    expectNear(at("Deer"), {60, 0, 60});
}

TEST_F(Agents, IsStoppedHaltsItAndKeepsThePath) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(30);
    deer.isStopped = true;
    // These frames give it time to brake; the position is taken only afterwards, so the next 30
    // frames can show that it no longer creeps.
    frames(60);
    const Vec3 halted = at("Deer");
    frames(30);
    expectNear(at("Deer"), halted, 1e-3f);
    EXPECT_LT(glm::length(deer.velocity()), 1e-3f);
    EXPECT_TRUE(deer.hasPath());
    deer.isStopped = false;
    EXPECT_TRUE(arrives(deer, {10, 0, 35}, 0.3f, 300));
}

// The goal is 15 m away along z. With a stopping distance of 3 the agent rests near z = 32, with 0
// near z = 35. It keeps its path in both cases, so the remaining distance settles at about the
// stopping distance and not at 0.
TEST_F(Agents, ItBrakesToStopAtItsStoppingDistance) {
    for (float stopping : {0.0f, 3.0f}) {
        NavMeshAgent& deer = loadDeer();
        deer.stoppingDistance = stopping;
        ASSERT_TRUE(deer.setDestination({10, 0, 35}));
        frames(300);
        const Vec3 p = at("Deer");
        EXPECT_NEAR(std::hypot(p.x - 10.0f, p.z - 35.0f), stopping, 0.15f) << stopping;
        EXPECT_LT(glm::length(deer.velocity()), 1e-2f) << stopping;
        EXPECT_TRUE(deer.hasPath()) << stopping;
        EXPECT_LE(deer.remainingDistance(), stopping + 0.15f) << stopping;
    }
}

TEST_F(Agents, ResetPathDropsThePathAndItComesToRest) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(30);
    // The path and the distance are gone as soon as the call returns, but the agent still has
    // speed to lose, so its rest is checked only after more frames.
    deer.resetPath();
    EXPECT_FALSE(deer.hasPath());
    EXPECT_EQ(deer.remainingDistance(), 0.0f);
    expectNear(deer.destination(), at("Deer"));
    frames(90);
    EXPECT_LT(glm::length(deer.velocity()), 1e-3f);
    EXPECT_LT(at("Deer").z, 34.0f);
}

TEST_F(Agents, ItTurnsToFaceWhereItGoesAtItsAngularSpeed) {
    NavMeshAgent& deer = loadDeer();
    deer.angularSpeed = 90.0f;
    ASSERT_TRUE(deer.setDestination({1, 0, 20})); // due west: heading 270
    frames(20);
    // It starts at yaw 0 and turns down through 360 towards 270. At 90 degrees a second, falling
    // below 300 would take over two thirds of a second, longer than these 20 frames. Turning the
    // long way would give a small yaw instead.
    const float early = eng::math::yawOf(deer.transform().rotation());
    EXPECT_GT(early, 300.0f) << "turning the short way, at most 90 degrees a second";
    frames(50);
    ASSERT_GT(glm::length(deer.velocity()), 1.0f) << "still on its way";
    EXPECT_NEAR(eng::math::yawOf(deer.transform().rotation()), 270.0f, 1.0f);
}

// With both writes off, the agent walks on in the crowd while its object stays put, so velocity()
// and the transform no longer describe the same motion. Moving the object then does not move the
// agent, unlike when updatePosition is on.
TEST_F(Agents, SettingsOffTurnTheirWritesOff) {
    NavMeshAgent& deer = loadDeer();
    deer.updatePosition = false;
    deer.updateRotation = false;
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(60);
    expectNear(at("Deer"), westOfWall, 0.15f);
    EXPECT_GT(glm::length(deer.velocity()), 1.0f) << "the agent itself walks on";
    EXPECT_NEAR(eng::math::yawOf(deer.transform().rotation()), 0.0f, 1e-3f);
    deer.transform().setPosition({30, 0, 5}); // the game moves its object its own way
    frames(5);
    EXPECT_TRUE(deer.hasPath()) << "the agent is not put there";
    EXPECT_GT(glm::length(deer.velocity()), 1.0f);
    expectNear(at("Deer"), {30, 0, 5});
}

TEST_F(Agents, NoAgentMovesWhileTimeStandsStill) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination(eastOfWall));
    frames(20);
    const Vec3 paused = at("Deer");
    eng::Time::setTimeScale(0.0f);
    frames(30);
    expectNear(at("Deer"), paused);
    // The time scale is shared by the whole engine, so it has to be set back before the walk can
    // go on.
    eng::Time::setTimeScale(1.0f);
    frames(10);
    EXPECT_GT(glm::distance(at("Deer"), paused), 0.5f);
}

// The speed is read over 60 frames but the bad value is reported a single time. The agent must
// still cover more than 2 m from z = 20, so a bad setting does not freeze it.
TEST_F(Agents, BadSettingsAreReportedOnceAndSafeValuesUsed) {
    NavMeshAgent& deer = loadDeer();
    deer.speed = -2.0f;
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(60);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("NavMeshAgent on 'Deer': speed is -2"));
    EXPECT_GT(at("Deer").z, 22.0f) << "it walks at the default speed";
}

// A disabled agent leaves the count altogether, unlike an enabled one that is merely off the mesh.
// Enabling places it by its current transform, so moving it in between is allowed. Destruction is
// checked after a frame has run.
TEST_F(Agents, DisablingTakesItOutAndEnablingPutsItBack) {
    NavMeshAgent& deer = loadDeer();
    deer.setEnabled(false);
    EXPECT_FALSE(deer.isOnNavMesh());
    EXPECT_EQ(Navigation::agentCount(), 0u);
    EXPECT_FALSE(deer.setDestination(eastOfWall));
    deer.transform().setPosition({6, 0, 6});
    deer.setEnabled(true);
    EXPECT_TRUE(deer.isOnNavMesh());
    EXPECT_EQ(Navigation::agentCount(), 1u);
    eng::destroy(deer.gameObject());
    frames(1);
    EXPECT_EQ(Navigation::agentCount(), 0u);
}

// Disabling the surface takes the mesh away and the agent with it. The destination outlives the
// gap: once the surface is enabled, the walk ends at z = 35 without a second setDestination().
TEST_F(Agents, ARebuildPlacesTheAgentsAgainAndKeepsTheirDestinations) {
    NavMeshAgent& deer = loadDeer();
    ASSERT_TRUE(deer.setDestination({10, 0, 35}));
    frames(10);
    auto& surface = *object("Navigation").getComponent<eng::NavMeshSurface>();
    surface.setEnabled(false);
    EXPECT_FALSE(deer.isOnNavMesh());
    frames(5);
    surface.setEnabled(true);
    EXPECT_TRUE(deer.isOnNavMesh());
    EXPECT_TRUE(arrives(deer, {10, 0, 35}, 0.3f, 300));
}

// The copy is made while the original has a request under way. Settings are carried over, but the
// path and the pending request are not, and the twin takes a place of its own in the crowd.
TEST_F(Agents, ACopyKeepsTheSettingsAndJoinsTheCrowdOnItsOwn) {
    NavMeshAgent& deer = loadDeer();
    deer.speed = 9.0f;
    deer.stoppingDistance = 1.5f;
    ASSERT_TRUE(deer.setDestination(eastOfWall));
    eng::GameObject& copy =
        scene().instantiate(deer.gameObject(), Vec3(5, 0, 5), eng::Quat(1, 0, 0, 0));
    auto* twin = copy.getComponent<NavMeshAgent>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->speed, 9.0f);
    EXPECT_EQ(twin->stoppingDistance, 1.5f);
    EXPECT_TRUE(twin->isOnNavMesh());
    EXPECT_FALSE(twin->hasPath());
    EXPECT_FALSE(twin->pathPending());
    EXPECT_EQ(Navigation::agentCount(), 2u);
}

TEST_F(Agents, ResetStaticsLetsGoOfTheAgents) {
    NavMeshAgent& deer = loadDeer();
    eng::resetStatics();
    EXPECT_FALSE(Navigation::hasNavMesh());
    EXPECT_EQ(Navigation::agentCount(), 0u);
    EXPECT_FALSE(deer.isOnNavMesh());
    // Nothing is expected of this frame except that it runs: the agent's component is still in the
    // scene while the crowd it belonged to is gone.
    frames(1);
}

} // namespace
} // namespace engine_tests
