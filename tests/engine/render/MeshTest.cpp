// Meshes and what shows them: validation, bounds, a filter's own instance
// against the shared asset, a renderer's material list and its own copies,
// and copies made from templates.
#include "engine/render/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/support/Near.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine_tests {
namespace {

using eng::Material;
using eng::Mesh;
using eng::MeshFilter;
using eng::MeshRenderer;
using eng::Vec2;
using eng::Vec3;
using testing::HasSubstr;

// A 2 by 1 rectangle of two triangles that share the edge from corner 0 to corner 2. The vertices
// go in first because the mesh checks texture coordinates and indices against their count. Each
// call makes a new mesh.
std::shared_ptr<Mesh> quad(const char* name = "Quad") {
    auto m = std::make_shared<Mesh>(name);
    m->setVertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    m->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->setTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// All cases write to the same mesh. That works because a refused write leaves it as it was, so no
// case can disturb the next; the checks after the loop confirm it.
TEST(MeshTest, BadListsAreRefusedNamingTheMeshAndChangeNothing) {
    const auto m = quad();
    const std::uint64_t changes = m->changeCount();
    // The mesh has four vertices, so 4 is the first index out of range. Normals and texture
    // coordinates must match that count, and a single vertex would leave indices 1 to 3 pointing
    // at nothing. With sub-mesh -1 the indices themselves are valid, so it is the number that is
    // refused.
    const struct {
        const char* name;
        std::function<void()> write;
        const char* says;
    } cases[] = {
        {"an index past the vertices",
         [&] {
             m->setTriangles({0, 1, 4});
         },
         "index 4"},
        {"a negative index",
         [&] {
             m->setTriangles({0, -1, 2});
         },
         "index -1"},
        {"no whole triangles",
         [&] {
             m->setTriangles({0, 1});
         },
         "no whole triangles"},
        {"a negative sub-mesh",
         [&] {
             m->setTriangles({0, 1, 2}, -1);
         },
         "sub-mesh -1"},
        {"vertices the triangles still use",
         [&] {
             m->setVertices({{0, 0, 0}});
         },
         "sub-mesh 0"},
        {"normals of another count",
         [&] {
             m->setNormals({{0, 0, 1}});
         },
         "1 normals"},
        {"uvs of another count",
         [&] {
             m->setUV({{0, 0}, {1, 1}});
         },
         "2 texture"},
        {"a negative sub-mesh count", [&] { m->setSubMeshCount(-2); }, "negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("Mesh 'Quad'"));
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
    // The counter goes unchanged too, so code that watches it is not told of a change that did not
    // happen.
    EXPECT_EQ(m->changeCount(), changes);
    EXPECT_EQ(m->triangles(0).size(), 6u);
    EXPECT_EQ(m->vertices().size(), 4u);
    // No refused write added a sub-mesh: reading number 1 still throws. The cast marks the result
    // as unused on purpose.
    EXPECT_THROW(static_cast<void>(m->triangles(1)), std::out_of_range);
}

TEST(MeshTest, SubMeshesGrowAsWrittenAndBoundsHoldEveryVertex) {
    const auto m = quad();
    // Writing sub-mesh 2 of a mesh that has only number 0 creates number 1 as an empty one between
    // them. The triangles then add up to 2 + 0 + 1 = 3.
    m->setTriangles({1, 2, 3}, 2);
    EXPECT_EQ(m->subMeshCount(), 3);
    EXPECT_TRUE(m->triangles(1).empty());
    EXPECT_EQ(m->triangleCount(), 3);
    // Again four vertices, so the existing triangles stay valid. x runs from -1 to 3, y from 0 to
    // 5 and z from -2 to 2, which gives the centre (1, 2.5, 0) and the size (4, 5, 4).
    m->setVertices({{-1, 0, 2}, {3, 0, 0}, {0, 5, 0}, {0, 0, -2}});
    const eng::Bounds b = m->bounds();
    expectNear(b.center, {1, 2.5f, 0});
    expectNear(b.size(), {4, 5, 4});
    // Without vertices the bounds are a point at the origin, not the inverted or infinite box an
    // unfinished minimum and maximum search would give.
    const eng::Bounds none = Mesh().bounds();
    EXPECT_EQ(none.center, Vec3(0));
    EXPECT_EQ(none.extents, Vec3(0));
}

// One triangle's lists are held inside the mesh, longer ones elsewhere: a
// list of either size, set from a span or a vector, reads back the same, in
// the mesh and in its copy, and one size gives way to the other.
TEST(MeshTest, ListsOfEverySizeReadBackAsWrittenFromSpansAndVectors) {
    const std::vector<Vec3> three{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vec3> four{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    // Six indices over three vertices: the same triangle seen from both sides, so the index list
    // is longer than the vertex list. The other list has three triangles over four vertices.
    const std::vector<int> twoFaced{0, 1, 2, 2, 1, 0};
    const std::vector<int> nine{0, 1, 2, 0, 2, 3, 3, 2, 1};
    const struct {
        const char* name;
        // References to the vectors above, which outlive the table, so nothing is copied for the
        // cases.
        const std::vector<Vec3>& vertices;
        const std::vector<int>& indices;
        bool fromSpans;
    } cases[] = {
        {"one triangle from spans", three, twoFaced, true},
        {"one triangle from vectors", three, twoFaced, false},
        {"a quad from spans", four, nine, true},
        {"a quad from vectors", four, nine, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> uv(c.vertices.size(), Vec2(0.5f, 0.25f));
        Mesh m("Piece");
        if (c.fromSpans) {
            // The explicit spans choose the span overloads, while the other branch passes the
            // vectors themselves.
            m.setVertices(std::span<const Vec3>(c.vertices));
            m.setNormals(std::span<const Vec3>(c.vertices));
            m.setUV(std::span<const Vec2>(uv));
            m.setTriangles(std::span<const int>(c.indices));
        } else {
            m.setVertices(c.vertices);
            // The positions serve as normals merely because they have the right count; their
            // direction does not matter here.
            m.setNormals(c.vertices);
            m.setUV(uv);
            m.setTriangles(c.indices);
        }
        // Copied after all lists are set. Reading both afterwards shows that the copy has the full
        // contents, wherever a list of that size is held.
        const Mesh copy = m;
        for (const Mesh* read : std::array<const Mesh*, 2>{&m, &copy}) {
            EXPECT_THAT(read->vertices(), testing::ElementsAreArray(c.vertices));
            EXPECT_THAT(read->normals(), testing::ElementsAreArray(c.vertices));
            EXPECT_THAT(read->uv(), testing::ElementsAreArray(uv));
            EXPECT_THAT(read->triangles(0), testing::ElementsAreArray(c.indices));
            EXPECT_EQ(read->triangleCount(), static_cast<int>(c.indices.size() / 3));
        }
    }
    // A quad written over one triangle, and one triangle over the quad.
    Mesh m("Piece");
    m.setVertices(std::span<const Vec3>(three));
    m.setTriangles(std::span<const int>(twoFaced));
    // Growing goes vertices first, since index 3 is refused until there are four of them.
    m.setVertices(std::span<const Vec3>(four));
    m.setTriangles(std::span<const int>(nine));
    EXPECT_THAT(m.vertices(), testing::ElementsAreArray(four));
    // Shrinking goes the other way round: the triangles must stop using vertex 3 before it is
    // taken away, or setVertices would refuse.
    m.setTriangles(std::span<const int>(twoFaced));
    m.setVertices(std::span<const Vec3>(three));
    EXPECT_THAT(m.vertices(), testing::ElementsAreArray(three));
    EXPECT_THAT(m.triangles(0), testing::ElementsAreArray(twoFaced));
    // A span refused changes nothing, as a vector refused does.
    const std::array<int, 3> outside{0, 1, 3};
    EXPECT_THROW(m.setTriangles(std::span<const int>(outside)), std::invalid_argument);
    EXPECT_THAT(m.triangles(0), testing::ElementsAreArray(twoFaced));
}

// Dropped sub-meshes come back empty, the first one too.
TEST(MeshTest, SubMeshesDroppedComeBackEmpty) {
    const auto m = quad();
    m->setTriangles({1, 2, 3}, 1);
    // Zero is allowed and drops the first sub-mesh as well. Growing again afterwards must not
    // bring the old triangles back.
    m->setSubMeshCount(0);
    EXPECT_EQ(m->triangleCount(), 0);
    m->setSubMeshCount(2);
    EXPECT_TRUE(m->triangles(0).empty());
    EXPECT_TRUE(m->triangles(1).empty());
    // The same for a later sub-mesh alone: number 1 is filled, dropped and asked for again, and
    // has to come back empty while number 0 stays throughout.
    m->setTriangles({0, 1, 2}, 1);
    m->setSubMeshCount(1);
    m->setSubMeshCount(2);
    EXPECT_TRUE(m->triangles(1).empty());
}

class Showing : public SceneTest {
protected:
    // Creates an object with both components and hands them shared assets, as a scene would.
    // Passing the same pointer for two objects makes them share one mesh or material.
    eng::GameObject& shown(eng::Scene& s, const char* name, std::shared_ptr<Mesh> mesh,
                           std::vector<std::shared_ptr<Material>> materials = {}) {
        eng::GameObject& o = s.createObject(name);
        o.addComponent<MeshFilter>().sharedMesh = std::move(mesh);
        o.addComponent<MeshRenderer>().sharedMaterials = std::move(materials);
        return o;
    }
    // Dereferences the lookup without a check, so the object at this path must have the component.
    MeshFilter& filter(const char* path) { return *object(path).getComponent<MeshFilter>(); }
    MeshRenderer& renderer(const char* path) { return *object(path).getComponent<MeshRenderer>(); }
};

TEST_F(Showing, AnObjectsOwnMeshChangesThatObjectAlone) {
    const auto asset = quad();
    load(
        [&](eng::Scene& s) {
            shown(s, "A", asset);
            shown(s, "B", asset);
        },
        withoutPhysics());
    EXPECT_FALSE(filter("A").hasOwnMesh());
    // The first call to mesh() copies the asset, and the filter shows that copy from then on.
    // Reading sharedMesh alone makes no copy.
    Mesh& own = filter("A").mesh();
    EXPECT_TRUE(filter("A").hasOwnMesh());
    EXPECT_EQ(filter("A").sharedMesh.get(), &own) << "the instance is what it shows now";
    EXPECT_EQ(&filter("A").mesh(), &own) << "made once";
    // The list keeps four vertices so that the copied triangles stay valid. The asset and object
    // B, which shares it, must not see the change.
    own.setVertices({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}});
    EXPECT_EQ(asset->vertices()[1], Vec3(2, 0, 0));
    EXPECT_EQ(filter("B").sharedMesh, asset);

    filter("A").sharedMesh = asset; // a new asset: the next access copies it afresh
    EXPECT_FALSE(filter("A").hasOwnMesh());
    // (2, 0, 0) comes from the asset; the 9 written to the earlier instance is gone with it.
    EXPECT_EQ(filter("A").mesh().vertices()[1], Vec3(2, 0, 0));
}

TEST_F(Showing, WithoutAnAssetTheOwnMeshIsEmpty) {
    // mesh() returns a reference, so even a filter without an asset has to supply a mesh, and it
    // is one without vertices.
    load([&](eng::Scene& s) { shown(s, "A", nullptr); }, withoutPhysics());
    EXPECT_TRUE(filter("A").mesh().vertices().empty());
}

TEST_F(Showing, TheFirstEntryIsSharedMaterialAndMaterial) {
    const auto red = std::make_shared<Material>("Red");
    const auto blue = std::make_shared<Material>("Blue");
    load(
        [&](eng::Scene& s) {
            shown(s, "Listed", quad(), {red, blue});
            // Setting the single material on a renderer with an empty list creates the first
            // entry, which the size check below confirms.
            s.createObject("Single").addComponent<MeshRenderer>().sharedMaterial = red;
            s.createObject("Bare").addComponent<MeshRenderer>();
        },
        withoutPhysics());
    EXPECT_EQ(renderer("Listed").sharedMaterial.get(), red);
    EXPECT_EQ(renderer("Single").sharedMaterials.size(), 1u);
    renderer("Listed").sharedMaterial = blue;
    EXPECT_EQ(renderer("Listed").sharedMaterials[0], blue);
    EXPECT_EQ(renderer("Listed").sharedMaterials.size(), 2u) << "only the first is replaced";

    EXPECT_EQ(renderer("Bare").drawnMaterial(), nullptr);
    EXPECT_FALSE(renderer("Bare").sharedMaterial);
    // There is no asset to copy here, so material() makes a new one, and the renderer draws it
    // from then on.
    renderer("Bare").material().name = "Own";
    EXPECT_EQ(renderer("Bare").drawnMaterial()->name, "Own");
}

TEST_F(Showing, OwnMaterialsAreCopiesThatShareTheTexture) {
    const auto paint = std::make_shared<Material>("Paint");
    const auto trim = std::make_shared<Material>("Trim");
    paint->mainTexture = std::make_shared<eng::Texture2D>(4, 4);
    load(
        [&](eng::Scene& s) {
            shown(s, "Car", quad(), {paint, trim});
            shown(s, "Other", quad(), {paint, trim});
        },
        withoutPhysics());
    MeshRenderer& car = renderer("Car");
    // Asking for material() copies the first entry alone; the rest of the list still points at the
    // shared assets.
    car.material().color = eng::Color{1, 0, 0, 1};
    EXPECT_EQ(car.drawnMaterial(1), trim.get()) << "the second is still the asset";
    // materials() copies the entries that are still shared. The first is already the renderer's
    // own and is kept, so the red set above survives.
    const auto& own = car.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->color, (eng::Color{1, 0, 0, 1})) << "material() was the first copy";
    EXPECT_NE(own[1], trim);
    EXPECT_EQ(own[1]->name, "Trim");
    own[1]->color = eng::Color{0, 0, 1, 1};
    EXPECT_EQ(trim->color, eng::Color{}) << "the asset is untouched";
    EXPECT_EQ(renderer("Other").drawnMaterial(1), trim.get());
    EXPECT_EQ(car.drawnMaterial(2), nullptr) << "past the list";

    EXPECT_EQ(own[0]->mainTexture, paint->mainTexture) << "a copy shares the texture";
    // Written through the car's copy and read through the asset: copying a material copies the
    // pointer to its texture, not the pixels, so painting on it shows on both.
    own[0]->mainTexture->fillBlock(0, 0, 1, 1, eng::Color32{0, 0, 0, 255});
    EXPECT_EQ(paint->mainTexture->getPixel(0, 0), (eng::Color32{0, 0, 0, 255}));
}

TEST_F(Showing, ACopyFromATemplateKeepsItsOwnCopiesApart) {
    const auto asset = quad();
    const auto paint = std::make_shared<Material>("Paint");
    load([&](eng::Scene& s) { shown(s, "Original", asset, {paint}); }, withoutPhysics());
    // Both calls give the original its own instances before it is used as a template, so the copy
    // has edited instances to take over and not just shared assets.
    filter("Original").mesh().name = "Edited";
    renderer("Original").material().name = "Own";
    eng::GameObject& copy = object("Original").scene().instantiate(object("Original"));
    auto& copiedFilter = *copy.getComponent<MeshFilter>();
    auto& copiedRenderer = *copy.getComponent<MeshRenderer>();
    ASSERT_TRUE(copiedFilter.hasOwnMesh());
    // The new object starts with the edited contents but in instances of its own, so later edits
    // on either side stay apart.
    EXPECT_NE(copiedFilter.sharedMesh, filter("Original").sharedMesh);
    EXPECT_EQ(copiedFilter.mesh().name, "Edited");
    EXPECT_NE(copiedRenderer.drawnMaterial(), renderer("Original").drawnMaterial());
    EXPECT_EQ(copiedRenderer.drawnMaterial()->name, "Own");
    // Clears the first entry of the copy alone; if both renderers used one list, the original
    // would lose its material as well.
    copiedRenderer.sharedMaterial = nullptr;
    EXPECT_EQ(renderer("Original").sharedMaterial.get(), paint)
        << "its own list, not the original's";
}

} // namespace
} // namespace engine_tests
