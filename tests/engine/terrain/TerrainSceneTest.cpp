// Terrains in running scenes: assets that outlive scene loads, the height
// under a point, and which terrain is the active one.
#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainAssets.h"
#include "tests/engine/support/SceneTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine_tests {
namespace {

using eng::Terrain;
using eng::TerrainAssets;
using eng::TerrainData;
using eng::Vec3;

// A 33 x 33 map, 64 m square and 20 m high, flat at a quarter of its height.
std::shared_ptr<TerrainData> field(std::string_view name = "Field") {
    // The name is the key. The first call creates the map at 0.25 x 20 m = 5 m; a later call with
    // the same name returns that same map with its edits, and the fill value has no effect. With
    // 33 samples over 64 m there are 32 steps of 2 m.
    return TerrainAssets::getOrCreate(name, 33, Vec3(64, 20, 64), 16, 2, 0.25f);
}

// The corner is where sample (0, 0) sits, not the middle of the terrain, and its y is added to
// sampled heights. The component belongs to the new object, so the returned reference is good only
// while that object lives; the data is shared.
Terrain& terrainAt(eng::Scene& s, std::string name, Vec3 corner,
                   std::shared_ptr<TerrainData> data) {
    eng::GameObject& o = s.createObject(std::move(name));
    o.transform().setPosition(corner);
    auto& t = o.addComponent<Terrain>();
    t.terrainData = std::move(data);
    return t;
}

class TerrainScene : public SceneTest {};

TEST_F(TerrainScene, GetOrCreateMakesTheAssetOnceAndGetFindsIt) {
    EXPECT_EQ(TerrainAssets::get("Field"), nullptr);
    const auto first = field();
    EXPECT_FLOAT_EQ(first->height(10, 20), 0.25f);
    // The settings differ from the first call in every value, so a map rebuilt or resized by the
    // second call could not pass for the old one. The comparison below is of pointers, not
    // contents.
    const auto again = TerrainAssets::getOrCreate("Field", 65, Vec3(1, 1, 1), 4, 1, 0.9f);
    EXPECT_EQ(again, first) << "the later call's settings are not used";
    EXPECT_EQ(again->heightmapResolution(), 33);
    EXPECT_EQ(TerrainAssets::get("Field"), first);
    EXPECT_NE(field("Other"), first);
}

TEST_F(TerrainScene, ADugPitIsStillThereAfterTheSceneLoadsAgain) {
    // The builder runs again on the second load and calls field() again. The pit survives because
    // that call finds the existing asset instead of making a flat one.
    start(eng::SceneRegistry().add("Main",
                                   [](eng::Scene& s) { terrainAt(s, "Ground", {}, field()); }));
    engine().frame();
    Terrain* terrain = Terrain::activeTerrain();
    ASSERT_NE(terrain, nullptr);
    // Covers samples 4 and 5 on both axes. The checks after the reload use (5, 5), the last one
    // dug, and (6, 6), just outside.
    terrain->terrainData->setHeights(4, 4, 2, 2, std::vector<float>(4, 0.05f));

    engine().loadScene("Main");
    engine().frame();
    // The active terrain is looked up again because the first pointer belongs to a component of
    // the scene that was replaced.
    Terrain* reloaded = Terrain::activeTerrain();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FLOAT_EQ(reloaded->terrainData->height(5, 5), 0.05f);
    EXPECT_FLOAT_EQ(reloaded->terrainData->height(6, 6), 0.25f);
}

TEST_F(TerrainScene, SampleHeightReadsWorldMetresBetweenSamples) {
    load([](eng::Scene& s) { terrainAt(s, "Ground", {100, 3, -50}, field()); });
    Terrain& t = *Terrain::activeTerrain();
    // One sample step is 2 m; sample (1, 0) raised to 1 (20 m).
    t.terrainData->setHeights(1, 0, 1, 1, std::vector<float>{1.0f});
    // Heights include the corner's y of 3, and the y of the query point is ignored, as the 99
    // shows. At x 101 the point is 1 m, half a step, from the corner: (5 + 20) / 2 = 12.5. Moving
    // half a step along z too averages that with the flat next row: (12.5 + 5) / 2 = 8.75. Points
    // off the map take the nearest edge sample, so x 90 reads sample (0, 0).
    const struct {
        const char* name;
        Vec3 at;
        float height;
    } cases[] = {
        {"on the flat", {120, 0, -30}, 3 + 5},
        {"on the raised sample", {102, 99, -50}, 3 + 20},
        {"half way to it along x", {101, 0, -50}, 3 + 12.5f},
        {"half way along x and z", {101, 0, -49}, 3 + (12.5f + 5) / 2},
        {"off the map, held to its edge", {90, 0, -50}, 3 + 5},
        {"off the far corner", {500, 0, 500}, 3 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(t.sampleHeight(c.at), c.height, 1e-4f);
    }
    t.terrainData = nullptr;
    EXPECT_FLOAT_EQ(t.sampleHeight({120, 0, -30}), 3.0f) << "no data: the object's height";
}

TEST_F(TerrainScene, TheActiveTerrainIsTheLastEnabledThatIsStillOn) {
    load([](eng::Scene& s) {
        terrainAt(s, "Summer", {}, field("Summer"));
        // Winter is created last but its object is switched off, so being newest is not enough to
        // make it the active terrain.
        terrainAt(s, "Winter", {}, field("Winter")).gameObject().setActive(false);
    });
    Terrain& summer = *object("Summer").getComponent<Terrain>();
    Terrain& winter = *object("Winter").getComponent<Terrain>();
    EXPECT_EQ(Terrain::activeTerrain(), &summer);

    // Switching the object on adds Winter behind Summer in the list, and the active terrain is the
    // last entry.
    object("Winter").setActive(true);
    EXPECT_EQ(Terrain::activeTerrain(), &winter);
    EXPECT_EQ(Terrain::activeTerrains(), (std::vector<Terrain*>{&summer, &winter}));

    // Disabling the component or deactivating its object each removes a terrain from the list. The
    // previous one takes over, and with none left the result is null.
    winter.setEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(), &summer);
    object("Summer").setActive(false);
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
    EXPECT_TRUE(Terrain::activeTerrains().empty());

    // Summer's object is still inactive here, so Winter comes back as the sole entry.
    winter.setEnabled(true);
    EXPECT_EQ(Terrain::activeTerrain(), &winter);
}

TEST_F(TerrainScene, ATerrainDestroyedWithItsSceneIsNoLongerActive) {
    start(eng::SceneRegistry()
              .add("Main", [](eng::Scene& s) { terrainAt(s, "Ground", {}, field()); })
              .add("Empty", [](eng::Scene&) {}));
    engine().frame();
    ASSERT_NE(Terrain::activeTerrain(), nullptr);
    engine().loadScene("Empty");
    engine().frame();
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
    // The component that held the data is gone with its scene, so the asset store must keep a
    // reference of its own.
    EXPECT_NE(TerrainAssets::get("Field"), nullptr) << "the asset stays";
}

} // namespace
} // namespace engine_tests
