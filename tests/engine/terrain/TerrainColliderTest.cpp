// The terrain's height field in the physics world: rays land on the surface,
// follow block writes at once, and bodies and triggers touch the ground it
// has now, not the ground it had.
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine_tests {
namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vec3;

// A 65 x 65 map, 64 m square (1 m a cell) and 10 m high, flat at 0.5 (5 m),
// its corner at (-32, -5, -32): the surface is at y = 0.
constexpr Vec3 corner{-32, -5, -32};

eng::GameObject& flatGround(eng::Scene& s) {
    eng::GameObject& o = s.createObject("Ground");
    o.tag = "Terrain";
    o.transform().setPosition(corner);
    auto& terrain = o.addComponent<eng::Terrain>();
    terrain.terrainData =
        eng::TerrainAssets::getOrCreate("Ground", 65, Vec3(64, 10, 64), 8, 1, 0.5f);
    o.addComponent<eng::TerrainCollider>();
    return o;
}

// Lowers the square of samples from (x, z), `cells` across, to `value`.
void dig(int x, int z, int cells, float value) {
    eng::Terrain::activeTerrain()->terrainData->setHeights(
        x, z, cells, cells, std::vector<float>(std::size_t(cells * cells), value));
}

class TerrainField : public PhysicsTest {};

TEST_F(TerrainField, ARayDownLandsOnTheSurfaceAndFollowsADugBlock) {
    loadStepping([](eng::Scene& s) { flatGround(s); });
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({3.3f, 20, -7.6f}, {0, -1, 0}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &object("Ground"));
    EXPECT_EQ(hit.collider->gameObject().tag, "Terrain");
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
    expectNear(hit.point, {3.3f, 0, -7.6f}, 1e-3f);
    expectNear(hit.normal, {0, 1, 0}, 1e-3f);

    // Samples 33..37 sit at world 1..5; the pit floor is 0.2 (2 m): y = -3.
    dig(33, 20, 5, 0.2f);
    ASSERT_TRUE(Physics::raycast({3.0f, 20, -10.0f}, {0, -1, 0}, hit)) << "no step needed";
    EXPECT_NEAR(hit.point.y, -3.0f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({20.0f, 20, -10.0f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "away from the pit";
}

TEST_F(TerrainField, ARayMissesOffTheMapAndPassesOutFromBelowTheSurface) {
    loadStepping([](eng::Scene& s) { flatGround(s); });
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({40, 20, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(Physics::raycast({0, -1, 0}, {0, 1, 0}, hit)) << "starting in the ground";
}

TEST_F(TerrainField, AKinematicBoxMovedIntoTheGroundCollides) {
    loadStepping([](eng::Scene& s) {
        contactProbe(flatGround(s), "ground");
        eng::GameObject& box = boxAt(s, "Bucket", {0, 2, 0});
        bodyOn(box, true);
        contactProbe(box, "bucket");
    });
    frames(3);
    EXPECT_EQ(Journal::count("bucket.onCollisionEnter Ground"), 0u);
    for (int i = 0; i < 8; ++i) {
        eng::Transform& t = object("Bucket").transform();
        t.setPosition(t.position() - Vec3(0, 0.25f, 0));
        frames(1);
    }
    EXPECT_EQ(Journal::count("bucket.onCollisionEnter Ground"), 1u);
    EXPECT_EQ(Journal::count("ground.onCollisionEnter Bucket"), 1u);
}

TEST_F(TerrainField, ADynamicBoxRestsOnTheSurfaceAndFallsIntoAPitDugUnderIt) {
    loadStepping([](eng::Scene& s) {
        flatGround(s);
        bodyOn(boxAt(s, "Crate", {0.5f, 1.0f, 0.5f}), false);
    });
    frames(60);
    EXPECT_NEAR(object("Crate").transform().position().y, 0.5f, 0.05f);
    dig(28, 28, 9, 0.3f); // world -4..4 down to y = -2
    frames(150);
    EXPECT_NEAR(object("Crate").transform().position().y, -1.5f, 0.05f);
}

TEST_F(TerrainField, ATriggerInTheGroundStopsTouchingOnceThePitIsDugBelowIt) {
    loadStepping([](eng::Scene& s) {
        flatGround(s);
        eng::GameObject& zone = boxAt(s, "Zone", {0, 0, 0}, {1, 1, 1}, true);
        bodyOn(zone, true);
        contactProbe(zone, "zone");
    });
    frames(2);
    EXPECT_EQ(Journal::count("zone.onTriggerEnter Ground"), 1u);
    dig(28, 28, 9, 0.2f); // the floor at y = -3, well below the zone
    frames(2);
    EXPECT_EQ(Journal::count("zone.onTriggerExit Ground"), 1u);
    Journal::clear();
    frames(3);
    EXPECT_EQ(Journal::count("zone.onTriggerStay Ground"), 0u);

    dig(28, 28, 9, 0.5f); // filled back in
    frames(2);
    EXPECT_EQ(Journal::count("zone.onTriggerEnter Ground"), 1u);
}

TEST_F(TerrainField, WithoutTerrainDataTheColliderSaysSoAndCollidesWithNothing) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Bare");
        o.addComponent<eng::TerrainCollider>();
    });
    EXPECT_THAT(errors(), testing::Contains(testing::HasSubstr(
                              "TerrainCollider on 'Bare': there is no Terrain with terrain data")));
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({1, 10, 1}, {0, -1, 0}, hit));
}

} // namespace
} // namespace engine_tests
