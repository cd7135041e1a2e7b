// The navigation mesh of a live scene: what it covers, sampling points onto
// it, its lifetime with its surface and scene, and builds that cannot be.
#include "engine/nav/Navigation.h"
#include "tests/engine/nav/NavScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine_tests {
namespace {

using eng::Navigation;
using eng::Vec3;
using ::testing::HasSubstr;

// Checks the navigation mesh through the static Navigation calls on small scenes. Most tests load
// a level whose NavMeshSurface builds the mesh at its start, then probe it with samplePosition,
// which gives the nearest point of the mesh within a reach, or nothing. The last test has no
// surface and calls Navigation::build itself. The mesh is a snapshot: changed ground shows only
// after another build. Refused calls and failed builds are read back from errors(), so tests that
// count messages depend on nothing else having logged one.
class NavMesh : public NavScene {};

TEST_F(NavMesh, TheSurfaceBuildsItAtItsStart) {
    loadLevel();
    EXPECT_TRUE(Navigation::hasNavMesh());
    EXPECT_TRUE(object("Navigation").getComponent<eng::NavMeshSurface>()->built());
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(NavMesh, SamplingFindsTheGroundAndNotTheWallOrBeyondTheEdge) {
    loadLevel();
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        bool found;
    };
    // The reach is a 3D distance: a point 1 m up is found with 1.5 m and missed with 0.5 m. The
    // wall's middle is 1 m from its nearest side faces, so 0.5 m cannot get out of it. At x = 45
    // the ground ends 5 m away, beyond the 2 m reach, while x = 40.5 is only about 1 m from the
    // walkable edge.
    const Case cases[] = {
        {"open ground", {8, 0, 8}, 0.5f, true},
        {"a metre above the ground", {8, 1, 8}, 1.5f, true},
        {"too far above the ground", {8, 1, 8}, 0.5f, false},
        {"inside the wall", {20, 0.5f, 20}, 0.5f, false},
        {"past the terrain's edge", {45, 0, 20}, 2.0f, false},
        {"just past the edge, within reach", {40.5f, 0, 20}, 2.0f, true},
        {"a negative distance", {8, 0, 8}, -1.0f, false},
    };
    for (const Case& c : cases) {
        const auto hit = Navigation::samplePosition(c.point, c.maxDistance);
        EXPECT_EQ(hit.has_value(), c.found) << c.what;
        if (hit) {
            EXPECT_LE(hit->distance, c.maxDistance) << c.what;
            EXPECT_NEAR(hit->position.y, 0.0f, 0.2f) << c.what;
            // The distance runs from the point asked for to the point returned, height included.
            EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f) << c.what;
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(NavMesh, TheWalkableAreaKeepsTheAgentsRadiusFromTheEdge) {
    loadLevel();
    const auto hit = Navigation::samplePosition({40.5f, 0, 20}, 2.0f);
    ASSERT_TRUE(hit);
    // The terrain ends at x = 40, and an agent's centre must stay a radius of 0.5 m inside it, so
    // the nearest walkable x is about 39.5.
    EXPECT_NEAR(hit->position.x, levelSide - 0.5f, 0.3f);
    EXPECT_NEAR(hit->position.z, 20.0f, 1e-3f);
}

TEST_F(NavMesh, SamplingAPointThatIsNotANumberIsRefused) {
    loadLevel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One call has the NaN in the point, the other in the reach; each logs its own error, hence
    // the two counted below.
    EXPECT_FALSE(Navigation::samplePosition({nan, 0, 0}, 1.0f));
    EXPECT_FALSE(Navigation::samplePosition({1, 0, 1}, nan));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[0], HasSubstr("Navigation.samplePosition"));
    EXPECT_THAT(errors()[0], HasSubstr("must be numbers"));
}

TEST_F(NavMesh, ItGoesWithItsSceneAndWithItsSurface) {
    // Two scenes are registered here, instead of using loadLevel, so that the test can leave the
    // level for one without a surface.
    start(eng::SceneRegistry()
              .add("Level",
                   [](eng::Scene& s) {
                       s.createObject("Navigation").addComponent<eng::NavMeshSurface>();
                       flatGround(s);
                   })
              .add("Menu", [](eng::Scene& s) { s.createObject("Title"); }));
    frames(1);
    ASSERT_TRUE(Navigation::hasNavMesh());

    eng::GameObject& surface = object("Navigation");
    surface.setActive(false);
    EXPECT_FALSE(Navigation::hasNavMesh());
    surface.setActive(true);
    EXPECT_TRUE(Navigation::hasNavMesh()) << "enabled again, it builds again";

    engine().loadScene("Menu");
    frames(1);
    EXPECT_FALSE(Navigation::hasNavMesh());
    // With no mesh, sampling comes back empty.
    EXPECT_FALSE(Navigation::samplePosition({8, 0, 8}, 1.0f));
}

TEST_F(NavMesh, ARebuildFollowsTheChangedTerrain) {
    loadLevel();
    ASSERT_TRUE(Navigation::samplePosition({8, 0, 8}, 0.5f));
    // A cliff 5 m high along x = 5 .. 10 m: the ground beyond it climbs out of reach.
    auto data = eng::TerrainAssets::get("NavGround");
    std::vector<float> raised(33 * 33, 0.0f);
    for (int z = 0; z < 33; ++z) {
        for (int x = 0; x < 33; ++x) {
            // Rows run along z, 33 samples over 40 m, so they lie 1.25 m apart: sample 4 is at x =
            // 5 m and sample 5 at 6.25 m. Heights are fractions of the terrain's 10 m, so 0.5 is 5
            // m, and the ground at x = 8 is raised.
            raised[z * 33 + x] = x <= 4 ? 0.0f : 0.5f;
        }
    }
    data->setHeights(0, 0, 33, 33, raised);
    EXPECT_TRUE(Navigation::samplePosition({8, 0, 8}, 0.5f)) << "not rebuilt yet";
    ASSERT_TRUE(object("Navigation").getComponent<eng::NavMeshSurface>()->buildNavMesh());
    EXPECT_FALSE(Navigation::samplePosition({8, 0, 8}, 0.5f));
    // Same x and z as before, now asked for at the new height.
    const auto up = Navigation::samplePosition({8, 5, 8}, 0.5f);
    ASSERT_TRUE(up);
    EXPECT_NEAR(up->position.y, 5.0f, 0.2f);
}

TEST_F(NavMesh, BadSettingsAreNamedAndBuildNothing) {
    struct Case {
        const char* field;
        void (*spoil)(eng::NavMeshBuildSettings&);
    };
    const Case cases[] = {
        {"agentHeight",
         [](eng::NavMeshBuildSettings& s) {
             s.agentHeight = 0;
         }},
        {"agentRadius",
         [](eng::NavMeshBuildSettings& s) {
             s.agentRadius = -1;
         }},
        {"agentMaxSlope",
         [](eng::NavMeshBuildSettings& s) {
             s.agentMaxSlope = 90;
         }},
        {"cellSize",
         [](eng::NavMeshBuildSettings& s) {
             // Infinity would pass a plain test for being above zero, so this case needs a check
             // for finite values.
             s.cellSize = std::numeric_limits<float>::infinity();
         }},
        {"cellHeight",
         [](eng::NavMeshBuildSettings& s) {
             s.cellHeight = 0;
         }},
        {"tileSize",
         [](eng::NavMeshBuildSettings& s) {
             // A positive size can be refused too, when it is too small.
             s.tileSize = 2;
         }},
        {"maxAgents",
         [](eng::NavMeshBuildSettings& s) {
             s.maxAgents = 0;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults with one field spoiled, so the single error must
        // name that field.
        eng::NavMeshBuildSettings settings;
        c.spoil(settings);
        // Messages of the previous case are dropped, or the count of one below would fail from the
        // second case on.
        eng::Debug::sink().clear();
        loadLevel({}, settings);
        EXPECT_FALSE(Navigation::hasNavMesh()) << c.field;
        ASSERT_EQ(errors().size(), 1u) << c.field;
        EXPECT_THAT(errors()[0], HasSubstr("the navigation mesh was not built"));
        EXPECT_THAT(errors()[0], HasSubstr(c.field));
    }
}

TEST_F(NavMesh, NothingToWalkOnIsReported) {
    load([](eng::Scene& s) {
        s.createObject("Navigation").addComponent<eng::NavMeshSurface>();
        eng::GameObject& zone = s.createObject("Zone");
        auto& box = zone.addComponent<eng::BoxCollider>();
        box.size = {10, 1, 10};
        // The box would be large enough to stand on; being a trigger is what leaves the scene
        // without ground.
        box.isTrigger = true; // triggers are not ground
    });
    EXPECT_FALSE(Navigation::hasNavMesh());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("no active terrain and no static collider"));
}

TEST_F(NavMesh, AStaticBoxAloneIsGroundToo) {
    load([](eng::Scene& s) {
        s.createObject("Navigation").addComponent<eng::NavMeshSurface>();
        eng::GameObject& floor = s.createObject("Floor");
        // The box is 1 m thick and centred at -0.5, so its top is at y = 0.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().size = {20, 1, 20};
    });
    ASSERT_TRUE(Navigation::hasNavMesh());
    const auto hit = Navigation::samplePosition({3, 0, -3}, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 0.0f, 0.2f);
}

TEST_F(NavMesh, CollidersOutsideTheLayerMaskAreLeftOut) {
    eng::NavMeshBuildSettings settings;
    // Every layer bit is set except 9, the one the wall is put on below.
    settings.layerMask = ~(1u << 9);
    load([settings](eng::Scene& s) {
        s.createObject("Navigation").addComponent<eng::NavMeshSurface>().settings = settings;
        flatGround(s);
        wall(s).layer = 9;
    });
    // This point lies in the middle of the wall's footprint, so it is found only if the wall was
    // left out of the build.
    EXPECT_TRUE(Navigation::samplePosition({20, 0, 20}, 0.5f)) << "the wall is not carved out";
}

// The mesh and crowd belong to the engine, as its physics world does: a mesh
// built by hand (no surface owns it) is the engine's, and a new engine starts
// with none.
TEST_F(NavMesh, AMeshBelongsToItsEngineAndTheNextEngineStartsWithout) {
    load([](eng::Scene& s) { flatGround(s); });
    ASSERT_FALSE(Navigation::hasNavMesh());
    ASSERT_TRUE(Navigation::build());
    EXPECT_TRUE(engine().navigation().hasMesh());
    EXPECT_TRUE(Navigation::samplePosition({8, 0, 8}, 0.5f));

    // Loading again replaces the engine, so engine() below is the new one, and the mesh built by
    // hand must not show through the static calls either.
    load([](eng::Scene& s) { flatGround(s); });
    EXPECT_FALSE(Navigation::hasNavMesh());
    EXPECT_FALSE(engine().navigation().hasMesh());
    EXPECT_FALSE(Navigation::samplePosition({8, 0, 8}, 0.5f));
}

} // namespace
} // namespace engine_tests
