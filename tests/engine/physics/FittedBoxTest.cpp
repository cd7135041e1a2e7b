// Box colliders fitted to their object's mesh: on coming to life, on request,
// never thinner than the least thickness, and copies keeping their size.
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/engine/support/Near.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine_tests {
namespace {

using eng::BoxCollider;
using eng::Mesh;
using eng::Vec3;

// Checks how a box collider takes its size from the mesh on its object. Meshes built from three
// corner points here go into a MeshFilter, a BoxCollider is added to the same object, and the
// tests compare its centre and size with bounds worked out by hand. The order of adding matters: a
// mesh that is there before the collider is fitted at once, one that comes later only on
// fitToMesh.
std::shared_ptr<Mesh> meshOf(std::vector<Vec3> vertices) {
    auto m = std::make_shared<Mesh>("Piece");
    m->setVertices(std::move(vertices));
    m->setTriangles({0, 1, 2});
    return m;
}

class FittedBoxes : public PhysicsTest {
protected:
    // Dereferences the component unchecked, so the path must name an object that has a
    // BoxCollider.
    BoxCollider& box(const char* path) { return *object(path).getComponent<BoxCollider>(); }
};

TEST_F(FittedBoxes, ABoxAddedToAMeshObjectTakesTheMeshBounds) {
    // Taken from the class, so the expected sizes follow the constant if it changes. Each axis is
    // raised to it separately: the flat triangle is thin in z only, the sliver in y and z, and the
    // single point in all three, while the centres stay those of the mesh.
    const float thin = BoxCollider::minFittedThickness;
    const struct {
        const char* name;
        std::vector<Vec3> vertices;
        Vec3 center;
        Vec3 size;
    } cases[] = {
        {"a solid corner", {{-1, 0, 0}, {1, 2, 0}, {0, 0, 3}}, {0, 1, 1.5f}, {2, 2, 3}},
        {"a flat triangle", {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {1, 0.5f, 0}, {2, 1, thin}},
        {"a sliver along x", {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}}, {2, 0, 0}, {4, thin, thin}},
        {"one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, {thin, thin, thin}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        loadStepping([&](eng::Scene& s) {
            eng::GameObject& o = s.createObject("Piece");
            // The filter must have its mesh before the next line adds the collider, or there would
            // be nothing to fit to.
            o.addComponent<eng::MeshFilter>().sharedMesh = meshOf(c.vertices);
            o.addComponent<BoxCollider>();
        });
        expectNear(box("Piece").center, c.center);
        expectNear(box("Piece").size, c.size);
        TearDown();
    }
}

TEST_F(FittedBoxes, WithoutAMeshTheBoxKeepsItsSizeUntilFitted) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Late");
        o.addComponent<BoxCollider>().size = {3, 3, 3};
        o.addComponent<eng::MeshFilter>().sharedMesh = meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
        s.createObject("Bare").addComponent<BoxCollider>();
    });
    expectNear(box("Late").size, {3, 3, 3}); // the mesh came after it
    ASSERT_TRUE(box("Late").fitToMesh());
    expectNear(box("Late").size, {2, 2, BoxCollider::minFittedThickness});
    // With no mesh to measure, the call returns false and leaves the default unit size as it was.
    EXPECT_FALSE(box("Bare").fitToMesh());
    expectNear(box("Bare").size, {1, 1, 1});
}

TEST_F(FittedBoxes, ACopyKeepsTheSizeItWasGiven) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& o = s.createObject("Original");
        o.addComponent<eng::MeshFilter>().sharedMesh = meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
        // Fitting had already made the size 2 by 2 by the least thickness. If the copy were fitted
        // again on coming to life it would return to that, so 5 by 5 by 5 proves that it was not.
        o.addComponent<BoxCollider>().size = {5, 5, 5}; // set after fitting
    });
    eng::GameObject& copy = object("Original").scene().instantiate(object("Original"));
    expectNear(copy.getComponent<BoxCollider>()->size, {5, 5, 5});
}

TEST_F(FittedBoxes, AFittedFlatPieceRestsOnTheFloor) {
    loadStepping([](eng::Scene& s) {
        boxAt(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        eng::GameObject& o = s.createObject("Piece");
        o.transform().setPosition({0, 1, 0});
        o.addComponent<eng::MeshFilter>().sharedMesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        o.addComponent<BoxCollider>();
        bodyOn(o, false);
    });
    frames(100);
    // The floor's top is at -0.5 + 0.5 = 0. The triangle lies flat in its own y = 0 plane, so its
    // box has only the least thickness as height and must come to rest just above 0, without
    // sinking in or falling through.
    EXPECT_NEAR(object("Piece").transform().position().y, 0.005f, 0.03f);
}

} // namespace
} // namespace engine_tests
