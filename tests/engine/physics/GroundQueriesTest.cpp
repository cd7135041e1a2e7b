// Queries over a level with terrain: rays straight down from high up, with
// and without a limit, sphere casts on one layer, the hit record, and the
// static shapes of the level as engine code walks them.
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/CreatureLayer.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine_tests {
namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vec3;

// Terrain 256 m square, its surface at y = 0; a deer (layer 13, a kinematic
// body on its root and a dynamic one on its chest) and a rock (layer 0)
// side by side along +x; a trigger over the rock.
class GroundQueries : public PhysicsTest {
protected:
    // Builds the level afresh for each test. The ground starts at y = -10 and is 20 m tall with a
    // height of 0.5, so its surface lies at -10 + 0.5 x 20 = 0 and the 2 m boxes centred at y = 1
    // stand on it.
    void SetUp() override {
        PhysicsTest::SetUp();
        loadStepping([](eng::Scene& s) {
            eng::GameObject& g = s.createObject("Ground");
            g.tag = "Terrain";
            g.transform().setPosition({-128, -10, -128});
            g.addComponent<eng::Terrain>().terrainData =
                eng::TerrainAssets::getOrCreate("Hills", 129, Vec3(256, 20, 256), 8, 1, 0.5f);
            g.addComponent<eng::TerrainCollider>();

            eng::GameObject& deer = boxAt(s, "Deer", {10, 1, 0}, {1, 2, 2});
            deer.layer = creatureLayer;
            bodyOn(deer, true);
            // The position is in world space although the deer is the parent: the chest fills z
            // 2.5 to 3.5, clear of the deer's own box, which ends at z = 1. A cast along z = 3
            // therefore meets the chest alone.
            eng::GameObject& chest = boxAt(s, "Chest", {10, 1.5f, 3}, {1, 1, 1}, false, &deer);
            chest.layer = creatureLayer;
            bodyOn(chest, true, false);
            boxAt(s, "Rock", {5, 1, 0}, {1, 2, 6});
            // The trigger reaches from x = 3.5 to 6.5, so it wraps the rock and lies in front of
            // it. A query along +x that counted triggers would stop here first.
            boxAt(s, "Mist", {5, 1, 0}, {3, 3, 8}, true);
        });
    }
    eng::Collider* colliderOf(const std::string& path) {
        return object(path).getComponent<eng::Collider>();
    }
};

TEST_F(GroundQueries, ARayDownWithoutALimitReachesTheTerrainFromHighUp) {
    // The column at x = -40, z = 25 is over the terrain and away from every box. The tolerance
    // grows with the height because floats get coarser: near 90000 they are about 0.008 apart, and
    // the allowance there is 0.091, against 0.001 at 10 m.
    for (const float height : {10.0f, 1000.0f, 5000.0f, 90000.0f}) {
        SCOPED_TRACE(height);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({-40, height, 25}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, colliderOf("Ground"));
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.point.y, 0.0f, height * 1e-6f + 1e-3f);
        EXPECT_NEAR(hit.distance, height, height * 1e-6f + 1e-3f);
    }
}

TEST_F(GroundQueries, ARayLimitedTo1000StopsThere) {
    RaycastHit hit;
    // The surface is 999 m away, just inside the limit. From 1001 m the ray ends 1 m above the
    // ground and must report nothing.
    EXPECT_TRUE(Physics::raycast({-40, 999, 25}, {0, -1, 0}, hit, 1000.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
    EXPECT_FALSE(Physics::raycast({-40, 1001, 25}, {0, -1, 0}, hit, 1000.0f));
    EXPECT_FALSE(Physics::raycast({-40, 1500, 25}, {0, -1, 0}, hit, 1000.0f));
    EXPECT_TRUE(Physics::raycast({-40, 1500, 25}, {0, -1, 0}, hit)) << "unlimited, it reaches";
}

TEST_F(GroundQueries, ASphereCastOnTheCreatureLayerPassesEverythingElse) {
    RaycastHit hit;
    // The sphere travels at y = 1 with radius 0.2, so it clears the ground. The rock's near face
    // is at 4.5 and the trigger before it has to be ignored.
    ASSERT_TRUE(Physics::sphereCast({0, 1, 0}, 0.2f, {1, 0, 0}, hit, 750.0f));
    EXPECT_EQ(hit.collider, colliderOf("Rock")) << "every layer: the rock is first";

    // With the mask the rock no longer blocks the way. The deer's near face is at x = 9.5, and the
    // distance is how far the sphere's centre travels until it touches: 9.5 - 0.2 = 9.3.
    ASSERT_TRUE(Physics::sphereCast({0, 1, 0}, 0.2f, {1, 0, 0}, hit, 750.0f, creatureMask));
    EXPECT_EQ(hit.collider, colliderOf("Deer"));
    EXPECT_EQ(hit.rigidbody, object("Deer").getComponent<eng::RigidBody>());
    EXPECT_NEAR(hit.point.x, 9.5f, 0.05f);
    EXPECT_NEAR(hit.distance, 9.3f, 0.05f);

    ASSERT_TRUE(Physics::sphereCast({0, 1.5f, 3}, 0.2f, {1, 0, 0}, hit, 750.0f, creatureMask));
    EXPECT_EQ(hit.collider, colliderOf("Deer/Chest"));
    EXPECT_EQ(hit.rigidbody, object("Deer/Chest").getComponent<eng::RigidBody>())
        << "the chest's own body, not the deer's";

    // Nothing in the level is on layer 12, and the next cast looks away from both creature boxes,
    // so each must miss for its own reason.
    EXPECT_FALSE(Physics::sphereCast({0, 1, 0}, 0.2f, {1, 0, 0}, hit, 750.0f, 1 << 12));
    EXPECT_FALSE(Physics::sphereCast({0, 1, 0}, 0.2f, {-1, 0, 0}, hit, 750.0f, creatureMask));
}

TEST_F(GroundQueries, TheStaticShapesAreTheTerrainAndTheFixedSolids) {
    // The scale is changed after loading and no frame is run, so the walk below has to work out
    // the rock's shape from its transform as it is now.
    object("Rock").transform().setLocalScale({2, 1, 1});
    std::map<std::string, eng::WorldShape> seen;
    // The shapes are copied into a map by object name, which works because the names in this level
    // are unique; two objects of one name would count once.
    engine().physics().forEachStaticCollider(
        [&](const eng::WorldShape& shape) { seen[shape.collider->gameObject().name] = shape; });
    ASSERT_EQ(seen.size(), 2u) << "bodies' colliders and triggers are not static";
    const eng::WorldShape& ground = seen.at("Ground");
    EXPECT_EQ(ground.kind, eng::ColliderShape::Kind::HeightField);
    // A height field is placed by its lowest corner and measured by its full size, unlike the box
    // below, which has its centre and half extents.
    expectNear(ground.position, {-128, -10, -128});
    expectNear(ground.extent, {256, 20, 256});
    ASSERT_NE(ground.heights, nullptr);
    EXPECT_EQ(ground.heights->heightmapResolution(), 129);

    const eng::WorldShape& rock = seen.at("Rock");
    EXPECT_EQ(rock.kind, eng::ColliderShape::Kind::Box);
    expectNear(rock.position, {5, 1, 0});
    // Size (1, 2, 6) times scale (2, 1, 1) is (2, 2, 6), and half of that is (1, 1, 3).
    expectNear(rock.halfExtents, {1, 1, 3}); // its object's scale applied
}

TEST_F(GroundQueries, AWalkerIsNoStaticShapeAndBoundsFollowTheirObjects) {
    eng::GameObject& walker = scene().createObject("Walker");
    walker.transform().setPosition({0, 1, -20});
    walker.addComponent<eng::CharacterController>();
    int count = 0;
    engine().physics().forEachStaticCollider([&](const eng::WorldShape&) { ++count; });
    // The ground and the rock, as before the walker was added.
    EXPECT_EQ(count, 2);

    const struct {
        const char* path;
        Vec3 center;
        Vec3 extents;
    } cases[] = {
        {"Rock", {5, 1, 0}, {0.5f, 1, 3}},
        {"Deer/Chest", {10, 1.5f, 3}, {0.5f, 0.5f, 0.5f}},
        {"Ground", {0, 0, 0}, {128, 10, 128}},
        {"Walker", {0, 1, -20}, {0.5f, 1, 0.5f}},
    };
    // Turned after loading with no step in between, so bounds() must read the current pose. The
    // deer itself is left out of the table because its extents change; it is checked after the
    // loop.
    object("Deer").transform().setEulerAngles({0, 90, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const eng::Bounds b = object(c.path).getComponent<eng::Collider>()->bounds();
        if (std::string(c.path) == "Deer/Chest") {
            // Turned a quarter round the deer's centre: now at (13, 1.5, 0).
            expectNear(b.center, {13, 1.5f, 0}, 1e-4f);
        } else {
            expectNear(b.center, c.center, 1e-4f);
        }
        expectNear(b.extents, c.extents, 1e-4f);
    }
    // A turned box's bounds swap its axes.
    expectNear(colliderOf("Deer")->bounds().extents, {1, 1, 0.5f}, 1e-4f);
}

} // namespace
} // namespace engine_tests
