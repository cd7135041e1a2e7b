// Mesh colliders through the engine loop: rays that report the triangle and
// the texture coordinate at the hit, poses and scale, sub-meshes, meshes
// edited in play, and a collider with no mesh.
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace engine_tests {
namespace {

using eng::Mesh;
using eng::Physics;
using eng::RaycastHit;
using eng::Vec2;
using eng::Vec3;

void expectUv(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "u";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "v";
}

// A skewed triangle in the z = 0 plane with uneven texture coordinates.
std::shared_ptr<Mesh> skewed() {
    // The corners are irregular and each has its own u and v, so mixing up two corners or their
    // weights changes the result instead of cancelling out.
    auto m = std::make_shared<Mesh>("Skewed");
    m->setVertices({{0, 0, 0}, {4, 1, 0}, {1, 3, 0}});
    m->setUV({{0.1f, 0.2f}, {0.9f, 0.3f}, {0.4f, 0.8f}});
    m->setTriangles({0, 1, 2});
    return m;
}

// A 2 x 1 quad in the z = 0 plane, uv 0..1 across; its two triangles in two
// sub-meshes.
std::shared_ptr<Mesh> splitQuad() {
    auto m = std::make_shared<Mesh>("Quad");
    m->setVertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    m->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // The diagonal runs from (0, 0) to (2, 1). Triangle 0 is the half below it, in sub-mesh 0, and
    // the other half is the first triangle of sub-mesh 1.
    m->setTriangles({0, 1, 2}, 0);
    m->setTriangles({0, 2, 3}, 1);
    return m;
}

eng::GameObject& meshAt(eng::Scene& s, const char* name, std::shared_ptr<Mesh> mesh,
                        Vec3 position = Vec3(0)) {
    eng::GameObject& o = s.createObject(name);
    o.transform().setPosition(position);
    // The mesh is given to the MeshFilter only. The collider is handed nothing here and finds its
    // triangles through the filter on the same object.
    o.addComponent<eng::MeshFilter>().sharedMesh = std::move(mesh);
    o.addComponent<eng::MeshCollider>();
    return o;
}

// The hit of a ray along +z from 5 m in front of `point`.
bool rayAt(Vec3 point, RaycastHit& hit) {
    // The ray starts 5 m before the point, so a surface exactly at the point is hit at distance 5.
    // The 100 m limit leaves room for meshes that have moved further away.
    return Physics::raycast(point - Vec3(0, 0, 5), {0, 0, 1}, hit, 100.0f);
}

class MeshColliders : public PhysicsTest {};

TEST_F(MeshColliders, AHitOnASkewedTriangleInterpolatesItsCornersUvs) {
    // At corner weights 0.2, 0.5, 0.3: the point (2.3, 1.4) and uv (0.59, 0.43).
    const Vec3 point(2.3f, 1.4f, 0);
    // Worked out by hand: x = 0.5 x 4 + 0.3 x 1 = 2.3, y = 0.5 x 1 + 0.3 x 3 = 1.4, u = 0.02 +
    // 0.45 + 0.12 = 0.59, v = 0.04 + 0.15 + 0.24 = 0.43.
    const Vec2 uv(0.59f, 0.43f);
    const struct {
        const char* name;
        Vec3 position;
        Vec3 scale;
        bool kinematic;
    } cases[] = {
        {"static at the origin", {0, 0, 0}, {1, 1, 1}, false},
        {"moved and scaled", {10, -3, 4}, {2, 2, 2}, false},
        {"stretched unevenly", {0, 0, 0}, {3, 0.5f, 1}, false},
        {"on a kinematic body", {-6, 1, 0}, {1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp and TearDown once round the whole test, so each case calls them
        // itself to get a scene of its own, with one "Skewed" in it.
        SetUp();
        loadStepping([&](eng::Scene& s) {
            eng::GameObject& o = meshAt(s, "Skewed", skewed(), c.position);
            o.transform().setLocalScale(c.scale);
            if (c.kinematic) {
                bodyOn(o, true);
            }
        });
        frames(1);
        RaycastHit hit;
        // The local point is carried into the world by scale and position, for example (10, -3, 4)
        // + (4.6, 2.8, 0) = (14.6, -0.2, 4). Scaling keeps the corner weights, even when it is
        // uneven, so one uv serves all the cases.
        ASSERT_TRUE(rayAt(c.position + point * c.scale, hit));
        EXPECT_EQ(hit.collider, object("Skewed").getComponent<eng::MeshCollider>());
        EXPECT_EQ(hit.triangleIndex, 0);
        expectUv(hit.textureCoord, uv);
        expectNear(hit.point, c.position + point * c.scale);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
        // The cross product of the triangle's edges points along +z, the way the ray travels, so
        // the reported normal is turned against the ray and not simply taken from the winding.
        expectNear(hit.normal, {0, 0, -1}); // facing the ray
        TearDown();
    }
}

TEST_F(MeshColliders, TheQuadsMiddleIsAtHalfAndHalfAndTrianglesCountOverSubMeshes) {
    loadStepping([](eng::Scene& s) { meshAt(s, "Quad", splitQuad()); });
    const struct {
        Vec3 point;
        int triangle;
        Vec2 uv;
    } cases[] = {
        {{1.0f, 0.5f, 0}, -2, {0.5f, 0.5f}}, // on the diagonal: either triangle
        {{1.5f, 0.25f, 0}, 0, {0.75f, 0.25f}},
        {{0.5f, 0.75f, 0}, 1, {0.25f, 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.triangle);
        RaycastHit hit;
        ASSERT_TRUE(rayAt(c.point, hit));
        // The -2 is a mark used in this table only. It differs from the -1 that a hit carries when
        // there is no triangle, so the two cannot be confused.
        if (c.triangle >= 0) {
            EXPECT_EQ(hit.triangleIndex, c.triangle);
        } else {
            EXPECT_THAT(hit.triangleIndex, testing::AnyOf(0, 1));
        }
        expectUv(hit.textureCoord, c.uv);
    }
    RaycastHit behind;
    // The same spot as the second case, now from the other side: the uv must not be mirrored.
    ASSERT_TRUE(Physics::raycast({1.5f, 0.25f, 5}, {0, 0, -1}, behind)) << "both faces collide";
    expectUv(behind.textureCoord, {0.75f, 0.25f});
    EXPECT_FALSE(Physics::raycast({2.5f, 0.5f, -5}, {0, 0, 1}, behind)) << "beside the quad";
}

TEST_F(MeshColliders, OtherCollidersReportNoTriangle) {
    loadStepping([](eng::Scene& s) { boxAt(s, "Box", {0, 0, 0}); });
    RaycastHit hit;
    ASSERT_TRUE(rayAt({0, 0, 0}, hit));
    // A box hit has to say plainly that it has no triangle, since 0 would be a valid index.
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_EQ(hit.textureCoord, Vec2(0));
}

TEST_F(MeshColliders, AnEditedMeshIsTakenAtTheNextStep) {
    loadStepping([](eng::Scene& s) { meshAt(s, "Quad", splitQuad()); });
    RaycastHit hit;
    ASSERT_TRUE(rayAt({1.5f, 0.25f, 0}, hit));
    eng::Mesh& own = object("Quad").getComponent<eng::MeshFilter>()->mesh();
    own.setVertices({{0, 0, 2}, {2, 0, 2}, {2, 1, 2}, {0, 1, 2}}); // 2 m further away
    // The new vertices are looked for only after a frame has run; nothing is claimed here about a
    // ray cast between the edit and the step.
    frames(1);
    ASSERT_TRUE(rayAt({1.5f, 0.25f, 0}, hit));
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-4f);
}

TEST_F(MeshColliders, WithoutAMeshItIsReportedAndHitsNothing) {
    loadStepping([](eng::Scene& s) {
        s.createObject("Bare").addComponent<eng::MeshCollider>();
        // This object does have a filter, but its mesh has no vertices or triangles. That must be
        // reported just like the missing filter on "Bare".
        meshAt(s, "Empty", std::make_shared<Mesh>("Empty"));
    });
    frames(1);
    RaycastHit hit;
    EXPECT_FALSE(rayAt({0, 0, 0}, hit));
    EXPECT_THAT(errors(), testing::Contains(testing::AllOf(
                              testing::HasSubstr("MeshCollider on 'Bare'"),
                              testing::HasSubstr("no MeshFilter with a mesh of triangles"))));
    EXPECT_THAT(errors(), testing::Contains(testing::HasSubstr("MeshCollider on 'Empty'")));
    expectNear(object("Empty").getComponent<eng::MeshCollider>()->bounds().size(), Vec3(0));
}

TEST_F(MeshColliders, BoundsFollowTheMeshAndThePose) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& o = meshAt(s, "Quad", splitQuad(), {10, 0, 0});
        o.transform().setLocalScale({2, 2, 2});
    });
    const eng::Bounds b = object("Quad").getComponent<eng::MeshCollider>()->bounds();
    // The quad's origin is its corner, not its middle. Scaled by 2 it spans x 10 to 14 and y 0 to
    // 2, so the centre is 2 m and 1 m off the object's position.
    expectNear(b.center, {12, 1, 0});
    expectNear(b.size(), {4, 2, 0});
}

} // namespace
} // namespace engine_tests
