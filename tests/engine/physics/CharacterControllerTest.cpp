// The character controller through the engine loop: a walker moved from its
// own update, as the creatures are, over terrain and against static boxes.
// It stands on the ground, slides along walls, climbs low ledges and never
// passes through the ground or a wall, however far one move goes.
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine_tests {
namespace {

using eng::CharacterController;
using eng::CollisionFlags;
using eng::Vec3;
using testing::HasSubstr;

// Walks at `pace` metres a second across and falls under gravity while
// airborne; the fall is never reset, so the controller's collision is what
// holds it on the ground.
class PacedWalker : public eng::BehaviourOf<PacedWalker> {
public:
    Vec3 pace{0};
    float fall = 0;
    CollisionFlags lastFlags = CollisionFlags::None;

    void update() override {
        auto& c = *gameObject().getComponent<CharacterController>();
        const float dt = eng::Time::deltaTime();
        if (!c.isGrounded()) {
            fall -= 9.81f * dt;
        }
        lastFlags = c.move(Vec3(pace.x, fall, pace.z) * dt);
    }
};

// A 65 x 65 map, 64 m square and 10 m high, flat at 5 m with its corner at
// (-32, -5, -32): the surface is at y = 0.
eng::GameObject& ground(eng::Scene& s) {
    eng::GameObject& o = s.createObject("Ground");
    o.tag = "Terrain";
    o.transform().setPosition({-32, -5, -32});
    auto& terrain = o.addComponent<eng::Terrain>();
    terrain.terrainData =
        eng::TerrainAssets::getOrCreate("WalkGround", 65, Vec3(64, 10, 64), 8, 1, 0.5f);
    o.addComponent<eng::TerrainCollider>();
    return o;
}

// A 2 m capsule of radius 0.5 whose feet are at `feet`.
eng::GameObject& walkerAt(eng::Scene& s, Vec3 feet, bool walks = true) {
    eng::GameObject& o = s.createObject("Deer");
    o.transform().setPosition(feet + Vec3(0, 1, 0));
    o.addComponent<CharacterController>();
    if (walks) {
        o.addComponent<PacedWalker>();
    }
    return o;
}

class Walking : public PhysicsTest {
protected:
    CharacterController& controller() {
        return *object("Deer").getComponent<CharacterController>();
    }
    PacedWalker& walker() { return *object("Deer").getComponent<PacedWalker>(); }
    float feet() { return object("Deer").transform().position().y - 1.0f; }
};

TEST_F(Walking, FallsOntoTheTerrainAndStandsThereGrounded) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, 3, 0});
    });
    EXPECT_FALSE(controller().isGrounded());
    frames(60);
    EXPECT_TRUE(controller().isGrounded());
    EXPECT_TRUE(hasFlag(walker().lastFlags, CollisionFlags::Below));
    EXPECT_NEAR(feet(), 0.0f, 0.15f) << "on the surface, within the skin";
    // The fall is never reset: each move still pushes down at the speed it
    // landed with, and the ground holds it.
    EXPECT_LT(walker().fall, -5.0f);
    frames(120);
    EXPECT_NEAR(feet(), 0.0f, 0.15f);
    EXPECT_TRUE(controller().isGrounded());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Walking, WalksAcrossTheTerrainAndFollowsItDown) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, 0.05f, 0});
    });
    // The ground ahead slopes down 2 m over 8 m (samples 40..48 along x).
    std::vector<float> slope(65 * 65);
    for (int z = 0; z < 65; ++z) {
        for (int x = 0; x < 65; ++x) {
            const float drop = std::clamp((x - 40) / 8.0f, 0.0f, 1.0f) * 0.2f;
            slope[std::size_t(z * 65 + x)] = 0.5f - drop;
        }
    }
    eng::Terrain::activeTerrain()->terrainData->setHeights(0, 0, 65, 65, slope);
    walker().pace = {3, 0, 0};
    frames(300); // 6 s: 18 m, from x 0 to 18
    const Vec3 p = object("Deer").transform().position();
    EXPECT_NEAR(p.x, 18.0f, 0.5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(feet(), -2.0f, 0.2f) << "down the slope onto the lower ground";
    EXPECT_TRUE(controller().isGrounded());
    EXPECT_NEAR(controller().velocity().x, 3.0f, 0.1f);
}

TEST_F(Walking, OneLongMoveNeverPassesThroughTheGroundOrAWall) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        boxAt(s, "Wall", {5, 2, 0}, {0.2f, 4, 10});
        walkerAt(s, {0, 50, 0}, false);
    });
    EXPECT_TRUE(hasFlag(controller().move({0, -1000, 0}), CollisionFlags::Below));
    EXPECT_NEAR(feet(), 0.0f, 0.15f);
    EXPECT_TRUE(controller().isGrounded());

    const CollisionFlags flags = controller().move({500, 0, 0});
    EXPECT_TRUE(hasFlag(flags, CollisionFlags::Sides));
    const float x = object("Deer").transform().position().x;
    EXPECT_LT(x, 5.0f - 0.1f - 0.5f + 1e-3f) << "stopped short of the wall's face";
    EXPECT_GT(x, 5.0f - 0.1f - 0.5f - 0.2f);
}

TEST_F(Walking, SlidesAlongAWallItWalksInto) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        boxAt(s, "Wall", {3, 2, 0}, {0.2f, 4, 40});
        walkerAt(s, {0, 0.05f, 0});
    });
    walker().pace = {3, 0, 3}; // into the wall at 45 degrees
    frames(100);               // 2 s: 6 m along each axis, were there no wall
    const Vec3 p = object("Deer").transform().position();
    EXPECT_NEAR(p.x, 3.0f - 0.1f - 0.5f, 0.15f) << "against the wall";
    EXPECT_NEAR(p.z, 6.0f, 0.3f) << "sliding on along it";
    EXPECT_TRUE(hasFlag(walker().lastFlags, CollisionFlags::Sides));
    EXPECT_TRUE(controller().isGrounded());
}

TEST_F(Walking, ClimbsALedgeUpToItsStepOffsetAndNoHigher) {
    const struct {
        const char* name;
        float ledge;
        bool climbs;
    } cases[] = {
        {"a kerb", 0.2f, true},
        {"a wall", 0.6f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadStepping([&](eng::Scene& s) {
            ground(s);
            boxAt(s, "Ledge", {6, c.ledge / 2, 0}, {4, c.ledge, 4});
            walkerAt(s, {0, 0.05f, 0});
        });
        walker().pace = {3, 0, 0};
        frames(100); // 2 s: to x = 6, the ledge's middle
        const float x = object("Deer").transform().position().x;
        if (c.climbs) {
            EXPECT_NEAR(x, 6.0f, 0.3f);
            EXPECT_NEAR(feet(), c.ledge, 0.15f) << "up on the ledge";
        } else {
            EXPECT_NEAR(x, 4.0f - 0.5f, 0.15f) << "held at its face";
            EXPECT_NEAR(feet(), 0.0f, 0.15f);
        }
        EXPECT_TRUE(controller().isGrounded());
        TearDown();
    }
}

TEST_F(Walking, PassesThroughTriggersIgnoredPairsAndItsOwnRig) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        eng::GameObject& deer = walkerAt(s, {0, 0.05f, 0}, false);
        boxAt(s, "Zone", {2, 1, 0}, {0.5f, 2, 2}, true);
        boxAt(s, "Fence", {4, 1, 0}, {0.2f, 2, 2});
        boxAt(s, "Antlers", {0.8f, 1, 0}, {0.5f, 0.5f, 0.5f}, false, &deer);
    });
    eng::Physics::ignoreCollision(controller(), *object("Fence").getComponent<eng::Collider>());
    const CollisionFlags flags = controller().move({6, 0, 0});
    EXPECT_FALSE(hasFlag(flags, CollisionFlags::Sides));
    EXPECT_NEAR(object("Deer").transform().position().x, 6.0f, 1e-3f);

    eng::Physics::ignoreCollision(controller(), *object("Fence").getComponent<eng::Collider>(),
                                  false);
    controller().move({-6, 0, 0});
    EXPECT_NEAR(object("Deer").transform().position().x, 4.1f + 0.5f, 0.15f)
        << "the fence stops it once no longer ignored";
}

TEST_F(Walking, TheBonesOfItsOwnRagdollNeitherStopItNorArePushedByIt) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        eng::GameObject& deer = walkerAt(s, {0, 0.05f, 0}, false);
        eng::GameObject& bone =
            boxAt(s, "Chest", {0.3f, 1.2f, 0}, {0.6f, 0.6f, 0.6f}, false, &deer);
        bodyOn(bone, false, false);
        contactProbe(bone, "chest");
    });
    frames(10);
    expectNear(object("Deer/Chest").transform().position(), {0.3f, 1.2f, 0}, 1e-4f);
    EXPECT_EQ(Journal::count("chest.onCollisionEnter Deer"), 0u);
    controller().move({0, 0, 2});
    EXPECT_NEAR(object("Deer").transform().position().z, 2.0f, 1e-3f);
}

TEST_F(Walking, AWalkerStartingInTheGroundComesUpOnIt) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, -0.6f, 0}, false);
    });
    EXPECT_TRUE(hasFlag(controller().move({0, 0, 0}), CollisionFlags::Below));
    EXPECT_NEAR(feet(), 0.0f, 0.15f);

    // The ground raised under a standing walker (sample 32 is x = 0).
    controller().move({0, -0.1f, 0});
    eng::Terrain::activeTerrain()->terrainData->setHeights(30, 30, 5, 5,
                                                           std::vector<float>(25, 0.55f));
    controller().move({0, -0.1f, 0});
    EXPECT_NEAR(feet(), 0.5f, 0.15f);
}

// A creature on a kinematic body walks through where the walker stands: the
// walker is not carried along (it moves only when told to), yet a walk into
// the creature is stopped, and a walk out of it is let go.
TEST_F(Walking, AKinematicBodyWalkingThroughItNeverCarriesIt) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, 0.05f, 0});
        bodyOn(boxAt(s, "Stag", {-3, 1, 0}, {0.8f, 1.4f, 1.8f}), true);
    });
    frames(10);
    const Vec3 standing = object("Deer").transform().position();
    slide("Stag", 0.05f, 120); // 6 m along x, through the walker and past it
    const Vec3 after = object("Deer").transform().position();
    EXPECT_NEAR(after.x, standing.x, 1e-3f);
    EXPECT_NEAR(after.z, standing.z, 1e-3f);
    EXPECT_NEAR(feet(), 0.0f, 0.15f);
    EXPECT_TRUE(controller().isGrounded());

    // Standing still inside the creature's box: the walk on into it is
    // stopped or let through, never turned into a push; the walk away goes.
    object("Stag").transform().setPosition({0.3f, 1, 0});
    frames(2);
    EXPECT_NEAR(object("Deer").transform().position().x, standing.x, 1e-3f);
    walker().pace = {-3, 0, 0};
    frames(50);
    EXPECT_NEAR(object("Deer").transform().position().x, standing.x - 3.0f, 0.2f)
        << "walked out of the box it stood in";

    // Walking into a creature that stands still is stopped at its side.
    walker().pace = {3, 0, 0};
    frames(100);
    EXPECT_NEAR(object("Deer").transform().position().x, 0.3f - 0.4f - 0.5f, 0.15f);
    EXPECT_TRUE(hasFlag(walker().lastFlags, CollisionFlags::Sides));
}

TEST_F(Walking, ItBlocksRaysAndCastsLikeAnyCollider) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, 0.05f, 0}, false).layer = 13;
    });
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::raycast({-5, 1, 0}, {1, 0, 0}, hit, 10.0f, 8192));
    EXPECT_EQ(hit.collider, &controller());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    const eng::Bounds b = controller().bounds();
    expectNear(b.center, {0, 1.05f, 0}, 1e-4f);
    expectNear(b.extents, {0.5f, 1, 0.5f}, 1e-4f);
    // From the middle of its own bounds a ray passes out of it to the ground.
    ASSERT_TRUE(eng::Physics::raycast(b.center, {0, -1, 0}, hit, 2.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &object("Ground"));
}

TEST_F(Walking, MisuseIsReportedAndMovesNothing) {
    loadStepping([](eng::Scene& s) {
        ground(s);
        walkerAt(s, {0, 0.05f, 0}, false);
    });
    const Vec3 start = object("Deer").transform().position();
    EXPECT_EQ(controller().move({NAN, 0, 0}), CollisionFlags::None);
    controller().setEnabled(false);
    EXPECT_EQ(controller().move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(object("Deer").transform().position(), start);
    controller().setEnabled(true);
    controller().skinWidth = -1.0f;
    controller().move({1, 0, 0});
    controller().move({1, 0, 0});
    EXPECT_NEAR(object("Deer").transform().position().x, 2.0f, 1e-3f) << "a safe skin is used";
    EXPECT_THAT(errors(),
                testing::ElementsAre(HasSubstr("CharacterController.move on 'Deer': the motion "
                                               "is not a number"),
                                     HasSubstr("CharacterController.move on 'Deer': the "
                                               "controller is disabled"),
                                     HasSubstr("CharacterController on 'Deer': skinWidth")))
        << "a bad setting is reported once";
}

} // namespace
} // namespace engine_tests
