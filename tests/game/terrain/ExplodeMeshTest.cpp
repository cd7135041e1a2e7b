// Breaking a mesh through the engine loop: the object breaks before its
// first frame, the pieces fly and vanish a second later.
#include "game/terrain/ExplodeMesh.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/flow/LevelSceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Every expected world position below is this point plus an offset. Because it is not the origin,
// a piece left in the mesh's own coordinates would miss its expected place.
const eng::Vec3 SourceAt{10, 2, -4};

// Two sub-meshes of two triangles each around the origin: a square in the
// xy plane and one in the xz plane, each triangle well off the centre.
std::shared_ptr<eng::Mesh> twoSquares(bool withNormals = true, bool withUV = true) {
    // The two squares share no vertex, so each corner has a normal and a texture coordinate of its
    // own at the same index.
    auto mesh = std::make_shared<eng::Mesh>("Crate");
    mesh->setVertices({{1, 1, 0},
                       {3, 1, 0},
                       {3, 3, 0},
                       {1, 3, 0}, // sub-mesh 0
                       {-1, 0, -1},
                       {-3, 0, -1},
                       {-3, 0, -3},
                       {-1, 0, -3}}); // sub-mesh 1
    if (withNormals) {
        mesh->setNormals({{0, 0, 1},
                          {0, 0, 1},
                          {0, 0, 1},
                          {0, 0, 1},
                          {0, 1, 0},
                          {0, 1, 0},
                          {0, 1, 0},
                          {0, 1, 0}});
    }
    if (withUV) {
        mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});
    }
    // Indices count through the whole vertex list and do not restart in the second sub-mesh. Each
    // square is split along a diagonal: corners 0, 1, 2 and 0, 2, 3, then 4, 5, 6 and 4, 6, 7.
    mesh->setTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->setTriangles({4, 5, 6, 4, 6, 7}, 1);
    return mesh;
}

// What a test may vary about the object to be broken. The defaults give a sound case, with one
// material for each of the two sub-meshes, no turn and unit scale, so a test sets only the field
// it is about.
struct Source {
    std::shared_ptr<eng::Mesh> mesh = twoSquares();
    std::vector<std::string> materials{"Snow", "Rock"};
    eng::Vec3 scale{1, 1, 1};
    eng::Vec3 eulerDegrees{0, 0, 0};
    // When false the object gets no MeshFilter at all, which differs from a filter without a mesh.
    bool withFilter = true;
};

// Each test describes an object in a Source, hands it to startBreaking, and reads the result back
// from the scene through pieces() and the helpers that take a single piece. The helpers
// dereference the components they look up, so they may be given only pieces that have a filter
// with a mesh and a renderer.
class ExplodeMeshTest : public testing_support::LevelSceneTest {
protected:
    void startBreaking(const Source& source) {
        // The lambda holds its own copy of the source, so it does not depend on the caller's
        // variable. The mesh inside is a shared pointer, so the scene uses the same mesh object as
        // the test.
        startScene(
            1,
            [source](eng::Scene& scene, eng::GameObject&) {
                eng::GameObject& object = scene.createObject("Crate");
                object.transform().setPosition(SourceAt);
                object.transform().setEulerAngles(source.eulerDegrees);
                object.transform().setLocalScale(source.scale);
                if (source.withFilter) {
                    object.addComponent<eng::MeshFilter>().sharedMesh = source.mesh;
                }
                auto& renderer = object.addComponent<eng::MeshRenderer>();
                for (const std::string& name : source.materials) {
                    renderer.sharedMaterials.push_back(std::make_shared<eng::Material>(name));
                }
                // Added last, when the transform, the mesh and the materials are already in place
                // for the component to read.
                object.addComponent<ExplodeMesh>();
            },
            false);
    }

    // Finds the pieces by the prefix of their names, in scene order. The tests index into this
    // result: with the default mesh, 0 and 1 come from the first sub-mesh and 2 and 3 from the
    // second. Another scene object whose name starts with "Tri" would be counted too.
    std::vector<eng::GameObject*> pieces() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : scene().objectsInOrder()) {
            // An object already marked for destruction can still be in the scene's list, so it is
            // left out here and counts as vanished.
            if (o->name.starts_with("Tri") && !o->destroyPending()) {
                out.push_back(o);
            }
        }
        return out;
    }
    std::vector<std::string> pieceNames() {
        std::vector<std::string> names;
        for (eng::GameObject* piece : pieces()) {
            names.push_back(piece->name);
        }
        return names;
    }
    static const eng::Mesh& meshOf(eng::GameObject& piece) {
        return *piece.getComponent<eng::MeshFilter>()->sharedMesh;
    }
    static std::string materialOf(eng::GameObject& piece) {
        const eng::Material* m = piece.getComponent<eng::MeshRenderer>()->drawnMaterial();
        // A null material becomes a text, so a test can compare it like any other name.
        return m == nullptr ? "(none)" : m->name;
    }
    // Where the piece's triangle is in the world.
    static eng::Vec3 middleOf(eng::GameObject& piece) {
        // The mean of the corners, which is not the piece's own position. For corners (1,1,0),
        // (3,1,0), (3,3,0) the mean is about (2.33, 1.67, 0), while the centre of the bounds is
        // (2, 2, 0).
        const auto& v = meshOf(piece).vertices();
        return piece.transform().transformPoint((v[0] + v[1] + v[2]) / 3.0f);
    }
    // The piece's corners in the world, each rounded to a thousandth.
    static std::vector<eng::Vec3> worldCorners(eng::GameObject& piece) {
        std::vector<eng::Vec3> out;
        for (const eng::Vec3& v : meshOf(piece).vertices()) {
            // Rounding removes the small float errors of the transform, so the corners can be
            // compared for exact equality with ElementsAre.
            out.push_back(glm::round(piece.transform().transformPoint(v) * 1000.0f) / 1000.0f);
        }
        return out;
    }
    static bool near(eng::Vec3 a, eng::Vec3 b) { return glm::length(a - b) < 1e-4f; }
    static bool finite(eng::Vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
};

TEST_F(ExplodeMeshTest, EachTriangleBecomesAPieceNamedByItsPlaceInItsSubMesh) {
    startBreaking({});
    auto all = pieces();
    // Numbering restarts in each sub-mesh, so names are not unique and a piece can't be looked up
    // by name alone.
    EXPECT_THAT(pieceNames(), ElementsAre("Tri0", "Tri1", "Tri0", "Tri1"));
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> materials;
    for (eng::GameObject* piece : all) {
        materials.push_back(materialOf(*piece));
        EXPECT_NE(piece->getComponent<eng::BoxCollider>(), nullptr);
        ASSERT_NE(piece->getComponent<eng::RigidBody>(), nullptr);
        EXPECT_FALSE(piece->getComponent<eng::RigidBody>()->useGravity);
        // The same three corners twice, the second time in reverse order, so the piece has a face
        // to either side and doesn't disappear when it is seen from behind.
        EXPECT_THAT(meshOf(*piece).triangles(0), ElementsAre(0, 1, 2, 2, 1, 0));
    }
    EXPECT_THAT(materials, ElementsAre("Snow", "Snow", "Rock", "Rock"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ExplodeMeshTest, APieceKeepsItsTrianglesCornersNormalsAndTextureCoordinates) {
    startBreaking({});
    ASSERT_EQ(pieces().size(), 4u);
    // Source corner 1 is not used by this triangle, so the piece's corners 0, 1, 2 stand for
    // source corners 0, 2, 3, and normals and coordinates must follow the same choice.
    eng::GameObject& second = *pieces()[1]; // corners 0, 2, 3
    EXPECT_THAT(worldCorners(second),
                ElementsAre(SourceAt + eng::Vec3(1, 1, 0), SourceAt + eng::Vec3(3, 3, 0),
                            SourceAt + eng::Vec3(1, 3, 0)));
    EXPECT_THAT(meshOf(second).normals(),
                ElementsAre(eng::Vec3(0, 0, 1), eng::Vec3(0, 0, 1), eng::Vec3(0, 0, 1)));
    EXPECT_THAT(meshOf(second).uv(),
                ElementsAre(eng::Vec2(0, 0), eng::Vec2(1, 1), eng::Vec2(0, 1)));
}

// Each piece starts where its triangle is, its mesh centred on the centre of
// the triangle's bounds: no two pieces of the break share a starting point.
TEST_F(ExplodeMeshTest, EachPieceStartsAtItsTrianglesBoundsCentreTurnedAsTheObject) {
    Source source;
    source.eulerDegrees = {0, 90, 0};
    startBreaking(source);
    ASSERT_EQ(pieces().size(), 4u);
    const eng::Quat turn = glm::quat(glm::radians(eng::Vec3(0, 90, 0)));
    // The first triangle spans (1,1,0) to (3,3,0), so its bounds centre is (2,2,0). A quarter turn
    // about y takes that to (0,2,-2), which puts the piece at (10,4,-6).
    const eng::Vec3 first = SourceAt + turn * eng::Vec3(2, 2, 0);
    EXPECT_TRUE(near(pieces()[0]->transform().position(), first));
    for (eng::GameObject* piece : pieces()) {
        SCOPED_TRACE(piece->name);
        const auto& v = meshOf(*piece).vertices();
        const eng::Vec3 low = glm::min(v[0], glm::min(v[1], v[2]));
        const eng::Vec3 high = glm::max(v[0], glm::max(v[1], v[2]));
        // The corners are stored relative to the piece's position, so their bounds must be centred
        // on zero.
        EXPECT_TRUE(near((low + high) * 0.5f, eng::Vec3(0)));
        // Each bounds centre of this mesh is about 2.83 m from the object, so a piece left at the
        // object's own position fails here.
        EXPECT_GT(glm::length(piece->transform().position() - SourceAt), 1.0f);
    }
}

TEST_F(ExplodeMeshTest, TheSourceIsGoneAfterItsFirstFrame) {
    startBreaking({});
    frames(1);
    EXPECT_EQ(scene().findByPath("Crate"), nullptr);
}

TEST_F(ExplodeMeshTest, TheXScaleEnlargesThePiecesInEveryDirection) {
    Source source;
    // Only x is scaled, yet y and z are expected to double as well: corner (3,1,0) lands at offset
    // (6,2,0), where scaling by axis would give (6,1,0).
    source.scale = {2, 1, 1};
    startBreaking(source);
    ASSERT_EQ(pieces().size(), 4u);
    EXPECT_THAT(worldCorners(*pieces()[0]),
                ElementsAre(SourceAt + eng::Vec3(2, 2, 0), SourceAt + eng::Vec3(6, 2, 0),
                            SourceAt + eng::Vec3(6, 6, 0)));
    EXPECT_THAT(worldCorners(*pieces()[3]),
                ElementsAre(SourceAt + eng::Vec3(-2, 0, -2), SourceAt + eng::Vec3(-6, 0, -6),
                            SourceAt + eng::Vec3(-2, 0, -6)));
}

TEST_F(ExplodeMeshTest, PiecesFlyAwayFromTheObjectAndVanishAfterASecond) {
    startBreaking({});
    std::vector<eng::Vec3> before;
    for (eng::GameObject* piece : pieces()) {
        before.push_back(middleOf(*piece));
    }
    ASSERT_EQ(before.size(), 4u);
    seconds(0.5);
    auto flying = pieces();
    // The loop pairs the pieces with the earlier list by index, so all four must still be there.
    ASSERT_EQ(flying.size(), 4u);
    for (std::size_t i = 0; i < flying.size(); ++i) {
        SCOPED_TRACE(flying[i]->name);
        const eng::Vec3 moved = middleOf(*flying[i]) - before[i];
        const eng::Vec3 outward = before[i] - SourceAt;
        EXPECT_GT(glm::length(moved), 0.1f);
        // A positive dot product means the movement has a part pointing outward. It allows for a
        // path that isn't exactly radial.
        EXPECT_GT(glm::dot(moved, outward), 0.0f) << "away from the object";
    }
    // 0.5 s and 0.45 s make 0.95 s, and the next step brings it to 1.05 s, so the two checks stand
    // on either side of the one-second life.
    seconds(0.45);
    EXPECT_EQ(pieces().size(), 4u) << "still there just before a second";
    seconds(0.1);
    EXPECT_TRUE(pieces().empty());
    EXPECT_EQ(errorCount(), 0u);
}

// The spin is a torque about the object's up axis; a box's inertia tilts the
// turn that follows, so the test asks only that the pieces turn, by numbers.
TEST_F(ExplodeMeshTest, PiecesSpinAndTheSpinIsANumber) {
    Source source;
    source.eulerDegrees = {0, 0, 90}; // up is -x
    startBreaking(source);
    seconds(0.1);
    float fastest = 0.0f;
    for (eng::GameObject* piece : pieces()) {
        SCOPED_TRACE(piece->name);
        const eng::Vec3 spin = piece->getComponent<eng::RigidBody>()->angularVelocity();
        // Must come before the maximum: std::max(fastest, NaN) returns fastest, so a spin that is
        // not a number would otherwise go unnoticed.
        ASSERT_TRUE(finite(spin));
        fastest = std::max(fastest, glm::length(spin));
    }
    // Every spin must be finite, but only the fastest has to pass the threshold.
    EXPECT_GT(fastest, 0.1f);
}

TEST_F(ExplodeMeshTest, AMeshWithoutNormalsOrTextureCoordinatesGivesPiecesWithout) {
    struct Case {
        const char* what;
        bool normals;
        bool uv;
    };
    for (const Case& c : {Case{"neither", false, false}, Case{"normals only", true, false},
                          Case{"coordinates only", false, true}}) {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh fixture, so pieces and logged errors from the case before are
        // not counted. The framework's own SetUp and TearDown pair with the first and last calls
        // here.
        TearDown();
        SetUp();
        Source source;
        source.mesh = twoSquares(c.normals, c.uv);
        startBreaking(source);
        ASSERT_EQ(pieces().size(), 4u);
        for (eng::GameObject* piece : pieces()) {
            // A missing list must stay empty in the piece, not be filled with zeros.
            EXPECT_EQ(meshOf(*piece).normals().size(), c.normals ? 3u : 0u);
            EXPECT_EQ(meshOf(*piece).uv().size(), c.uv ? 3u : 0u);
        }
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(ExplodeMeshTest, SubMeshesPastTheMaterialsTakeTheLastOneAndAreReported) {
    Source source;
    source.materials = {"Snow"};
    startBreaking(source);
    std::vector<std::string> materials;
    for (eng::GameObject* piece : pieces()) {
        materials.push_back(materialOf(*piece));
    }
    // Sub-mesh 1 has no material at its index and takes index 0, the last one there is.
    EXPECT_THAT(materials, ElementsAre("Snow", "Snow", "Snow", "Snow"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "ExplodeMesh"));
}

TEST_F(ExplodeMeshTest, WithoutMaterialsThePiecesAreMadeBareAndItIsReported) {
    Source source;
    // With an empty list there is no last material to fall back on. The break must still go ahead
    // and leave the renderers without one.
    source.materials = {};
    startBreaking(source);
    ASSERT_EQ(pieces().size(), 4u);
    EXPECT_EQ(materialOf(*pieces()[0]), "(none)");
    EXPECT_TRUE(logged(eng::LogLevel::Error, "ExplodeMesh"));
}

// A triangle around the object's own position, lying flat in an axis plane:
// it is pushed along the object's up axis and its box keeps some thickness.
TEST_F(ExplodeMeshTest, ATriangleAroundTheCentreGoesUpTheObjectAndHasASolidBox) {
    Source source;
    source.mesh = std::make_shared<eng::Mesh>("Flat");
    // The corners average to (0,0,0), so the direction from the object to the triangle has zero
    // length and normalising it would give no usable number.
    source.mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {0, 2, 0}});
    source.mesh->setTriangles({0, 1, 2});
    source.materials = {"Snow"};
    source.eulerDegrees = {0, 0, 90}; // up is -x
    startBreaking(source);
    ASSERT_EQ(pieces().size(), 1u);
    eng::GameObject& piece = *pieces()[0];
    const eng::Vec3 size = piece.getComponent<eng::BoxCollider>()->size;
    // The corners span 2 in x, 3 in y and nothing in z. The first two are kept as they are, and z
    // is raised to the least thickness. The object's turn does not swap them, since the size is in
    // the piece's own axes.
    EXPECT_GE(size.z, eng::BoxCollider::minFittedThickness);
    EXPECT_FLOAT_EQ(size.x, 2.0f);
    EXPECT_FLOAT_EQ(size.y, 3.0f);
    seconds(0.5);
    // Half a second is within the piece's life, so the reference taken above is still good to use.
    ASSERT_EQ(pieces().size(), 1u);
    const eng::Vec3 moved = piece.transform().position() - SourceAt;
    ASSERT_TRUE(finite(moved));
    EXPECT_LT(moved.x, -0.1f) << "along the object's up axis";
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_EQ(errorCount(), 0u);
}

// Notes the pieces a piece collides with.
class ExplodeMeshTestPieceContacts : public eng::BehaviourOf<ExplodeMeshTestPieceContacts> {
public:
    void onCollisionEnter(eng::Collision& c) override {
        // The prefix keeps hits on the wall out of the count.
        if (c.gameObject().name.starts_with("Tri")) {
            ++withPieces;
        }
    }
    int withPieces = 0;
};

// Eight triangles fanned round the centre, their boxes overlapping their
// neighbours', and a wall across the path of the first: the pieces spread
// within a few frames, never meet each other, and the wall stops the first.
TEST_F(ExplodeMeshTest, PiecesSpreadPassingThroughEachOtherButNotThroughTheWorld) {
    Source source;
    source.mesh = std::make_shared<eng::Mesh>("Fan");
    // Corner 0 is the centre that all eight triangles share. Each then adds two corners of its
    // own.
    std::vector<eng::Vec3> corners{{0, 0, 0}};
    std::vector<int> indices;
    for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(45.0f * static_cast<float>(k));
        const float b = glm::radians(45.0f * static_cast<float>(k + 1));
        // One outer corner is raised and the other lowered by 0.2, so each box is 0.4 deep in z
        // and reaches into its neighbours.
        corners.push_back({std::cos(a), std::sin(a), 0.2f});
        corners.push_back({std::cos(b), std::sin(b), -0.2f});
        // Triangle k uses corners 0, 2k+1 and 2k+2: 0, 1, 2 for the first, from 0 to 45 degrees,
        // and 0, 15, 16 for the last, from 315 to 360.
        indices.insert(indices.end(), {0, 2 * k + 1, 2 * k + 2});
    }
    source.mesh->setVertices(corners);
    source.mesh->setTriangles(indices);
    source.materials = {"Snow"};
    // The scene is built here because startBreaking has no place for the wall, which must stand
    // before the pieces start to move.
    startScene(
        1,
        [source](eng::Scene& scene, eng::GameObject&) {
            eng::GameObject& object = scene.createObject("Crate");
            object.transform().setPosition(SourceAt);
            object.addComponent<eng::MeshFilter>().sharedMesh = source.mesh;
            object.addComponent<eng::MeshRenderer>().sharedMaterials = {
                std::make_shared<eng::Material>("Snow")};
            object.addComponent<ExplodeMesh>();
            // The first piece goes along +x (its middle at about 0.6 m).
            eng::GameObject& wall = scene.createObject("Wall");
            // The wall is 0.4 thick, so its near face is 1.4 m from the object. The first piece
            // reaches 1 m at most, so it starts clear of the wall.
            wall.transform().setPosition(SourceAt + eng::Vec3(1.6f, 0, 0));
            wall.addComponent<eng::BoxCollider>().size = {0.4f, 20, 20};
        },
        false);
    ASSERT_EQ(pieces().size(), 8u);
    std::vector<ExplodeMeshTestPieceContacts*> contacts;
    std::vector<eng::Vec3> start;
    for (eng::GameObject* piece : pieces()) {
        // Added before any further frame runs, so contacts are counted from the first step of the
        // flight.
        contacts.push_back(&piece->addComponent<ExplodeMeshTestPieceContacts>());
        start.push_back(piece->transform().position());
    }
    frames(5);
    float nearest = 1e9f;
    const auto all = pieces();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const float now =
                glm::length(all[i]->transform().position() - all[j]->transform().position());
            const float then = glm::length(start[i] - start[j]);
            // Checks every pair once, against its distance at the start. The order of pieces()
            // links the two lists.
            EXPECT_GT(now, then) << all[i]->name << " and " << all[j]->name << " spread";
            nearest = std::min(nearest, now);
        }
    }
    // The pointers gathered above are read after this wait, so together with the five frames it
    // has to stay below the pieces' one-second life.
    seconds(0.8);
    for (ExplodeMeshTestPieceContacts* c : contacts) {
        EXPECT_EQ(c->withPieces, 0) << c->gameObject().name << " met another piece";
    }
    // The near face is at 10 + 1.6 - 0.2 = 11.4 in world x.
    const float wallFace = SourceAt.x + 1.6f - 0.2f;
    EXPECT_LT(all[0]->transform().position().x, wallFace) << "the wall stops the first piece";
    // Piece 4 covers 180 to 225 degrees and flies away from the wall. This bounds how far it may
    // get.
    EXPECT_GT(all[4]->transform().position().x, SourceAt.x - 30.0f);
    EXPECT_GT(glm::length(all[2]->transform().position() - start[2]), 1.0f) << "the others fly on";
}

TEST_F(ExplodeMeshTest, WithoutAMeshTheObjectIsReportedAndLeftWhole) {
    Source source;
    source.withFilter = false;
    startBreaking(source);
    // A broken object is gone after its first frame, so finding this one after two shows that it
    // was left alone.
    frames(2);
    EXPECT_TRUE(pieces().empty());
    EXPECT_NE(scene().findByPath("Crate"), nullptr);
    // The message must name the object, so that whoever reads the log can find it in the scene.
    EXPECT_TRUE(logged(eng::LogLevel::Error, "ExplodeMesh on 'Crate'"));
}

} // namespace
