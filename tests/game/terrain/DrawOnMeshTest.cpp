// Painting with the pointer through the engine loop: a camera at the origin
// looks along +z at a square canvas 5 m away whose texture coordinates run
// over a small window around a chosen point, so the pointer at the screen's
// centre touches that point of the texture.
#include "game/terrain/DrawOnMesh.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/game/flow/LevelSceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Used for width and height, so a texture coordinate times 256 gives the texel on both axes.
constexpr int Side = 256;
const eng::Color32 White{255, 255, 255, 255};
const eng::Color32 Black{0, 0, 0, 255};

// The shape the pointer's ray meets; the mesh collider is the only one that lets paint through.
enum class Solid { Mesh, Box, Sphere };

// The texels painted black: how many, and the box around them.
struct Painted {
    int count = 0;
    // The box starts inside out, so the first painted texel sets all four sides, and an unpainted
    // texture leaves minX at 256 and maxX at -1.
    int minX = Side, minY = Side, maxX = -1, maxY = -1;
};

class DrawOnMeshTest : public testing_support::LevelSceneTest {
protected:
    struct Canvas {
        eng::Vec2 uvAtCentre{0.5f, 0.5f};
        // With the defaults the coordinates run from 0.25 to 0.75 over the 2 m square, and its
        // centre falls on texel 128.
        float uvSpan = 0.5f; // the texture coordinates cover this much across
        Solid solid = Solid::Mesh;
        bool textured = true;
    };

    // Kept by the test as well as by the material, so that the texels can be read back after the
    // frames have run.
    std::shared_ptr<eng::Texture2D> texture = std::make_shared<eng::Texture2D>(Side, Side);

    // A painter camera (and, away from it, a second camera looking elsewhere
    // set as its `cam`) and the canvas.
    void startPainting(const Canvas& canvas, int pixelsSize = 10) {
        startScene(
            1,
            [this, canvas, pixelsSize](eng::Scene& scene, eng::GameObject&) {
                eng::GameObject& elsewhere = scene.createObject("OtherCamera");
                // From y = 50 this camera's ray passes far above the canvas, which reaches only
                // from y = -1 to 1. If the painter used it, nothing would be painted.
                elsewhere.transform().setPosition({0, 50, 0});
                auto& other = elsewhere.addComponent<eng::Camera>();
                eng::GameObject& painter = scene.createObject("Painter");
                painter.addComponent<eng::Camera>();
                auto& draw = painter.addComponent<DrawOnMesh>();
                draw.cam = &other;
                draw.PixelsSize = pixelsSize;
                addCanvas(scene, canvas);
            },
            false);
    }

    void addCanvas(eng::Scene& scene, const Canvas& canvas) {
        eng::GameObject& object = scene.createObject("Canvas3D");
        object.transform().setPosition({0, 0, 5});
        auto mesh = std::make_shared<eng::Mesh>("Square");
        mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
        // The centre lies on the diagonal the two triangles share, halfway between low and high,
        // so either triangle gives exactly uvAtCentre there.
        const eng::Vec2 low = canvas.uvAtCentre - eng::Vec2(canvas.uvSpan * 0.5f);
        const eng::Vec2 high = canvas.uvAtCentre + eng::Vec2(canvas.uvSpan * 0.5f);
        mesh->setUV({low, {high.x, low.y}, high, {low.x, high.y}});
        mesh->setTriangles({0, 1, 2, 0, 2, 3});
        object.addComponent<eng::MeshFilter>().sharedMesh = mesh;
        auto material = std::make_shared<eng::Material>("Snow");
        if (canvas.textured) {
            material->mainTexture = texture;
        }
        object.addComponent<eng::MeshRenderer>().sharedMaterial = material;
        switch (canvas.solid) {
        case Solid::Mesh:
            // It is given no mesh here, so it is added after the filter already holds one.
            object.addComponent<eng::MeshCollider>();
            break;
        case Solid::Box:
            // The box and the sphere also lie across the ray, so a missing mark means the hit was
            // refused and not that the pointer missed.
            object.addComponent<eng::BoxCollider>().size = {2, 2, 0.1f};
            break;
        case Solid::Sphere:
            object.addComponent<eng::SphereCollider>().radius = 1;
            break;
        }
    }

    // Holds the pointer at the centre of the screen for a few frames.
    void holdAtCentre(int frameCount = 3) {
        // The position is set before the press, so the first held frame already points at the
        // centre. The key is not released: it stays down for all the frames, and painting the same
        // square again changes nothing.
        eng::Input::state().setMousePosition(
            {eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f});
        eng::Input::state().pressKey(eng::InputState::primaryPointer);
        frames(frameCount);
    }

    Painted painted() const {
        Painted p;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const eng::Color32 texel = texture->getPixel(x, y);
                // A new texture is white throughout, so any other texel was painted, and it has to
                // be pure black.
                if (texel == White) {
                    continue;
                }
                EXPECT_EQ(texel, Black) << "texel " << x << ", " << y;
                ++p.count;
                p.minX = std::min(p.minX, x);
                p.minY = std::min(p.minY, y);
                p.maxX = std::max(p.maxX, x);
                p.maxY = std::max(p.maxY, y);
            }
        }
        return p;
    }
    void expectBlock(int minX, int minY, int maxX, int maxY) const {
        const Painted p = painted();
        EXPECT_EQ(p.minX, minX);
        EXPECT_EQ(p.minY, minY);
        EXPECT_EQ(p.maxX, maxX);
        EXPECT_EQ(p.maxY, maxY);
        // The count must equal the area of the box, which rules out gaps: 128 to 137 both ways is
        // 10 * 10 = 100 texels.
        EXPECT_EQ(p.count, (maxX - minX + 1) * (maxY - minY + 1)) << "a solid square";
    }
};

TEST_F(DrawOnMeshTest, TheCentreOfTheTexturePaintsTheTenTexelsFromItsMiddle) {
    startPainting({});
    holdAtCentre();
    // 0.5 * 256 = 128 is the square's lower left texel and not its middle, so ten texels end at
    // 137.
    expectBlock(128, 128, 137, 137);
    // Setting texels alone does not make them visible; the texture also has to be applied.
    EXPECT_GT(texture->timesApplied(), 0);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(DrawOnMeshTest, NothingIsPaintedWhileThePointerIsUp) {
    startPainting({});
    eng::Input::state().setMousePosition(
        {eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f});
    frames(3);
    EXPECT_EQ(painted().count, 0);
    // An idle pointer must not cause an upload of the unchanged texture either.
    EXPECT_EQ(texture->timesApplied(), 0);
}

TEST_F(DrawOnMeshTest, OnlyTexturedObjectsWithAMeshColliderTakePaint) {
    struct Case {
        const char* what;
        Solid solid;
        bool textured;
        int texels;
    };
    const Case cases[] = {
        {"mesh collider", Solid::Mesh, true, 100},
        {"box collider", Solid::Box, true, 0},
        {"sphere collider", Solid::Sphere, true, 0},
        {"no texture", Solid::Mesh, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp once, so each row ends that engine and starts
        // another, which also empties the error log. The last one is ended by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // A new texture for each row, made before the scene that puts it in the material; the old
        // one would still carry the previous row's paint.
        texture = std::make_shared<eng::Texture2D>(Side, Side);
        Canvas canvas;
        canvas.solid = c.solid;
        canvas.textured = c.textured;
        startPainting(canvas);
        holdAtCentre();
        EXPECT_EQ(painted().count, c.texels);
        EXPECT_EQ(errorCount(), 0u);
    }
}

// The texel under the pointer is the coordinate times 256, truncated; the
// square reaches ten texels right and up from it and keeps to the texture.
TEST_F(DrawOnMeshTest, ASquarePastAnEdgeIsClippedToTheTexture) {
    struct Case {
        const char* what;
        eng::Vec2 uv;
        int minX, minY, maxX, maxY; // maxX < minX: nothing painted
    };
    // Worked for "left": -0.021 * 256 = -5.4, truncated towards zero to -5, so the square covers
    // -5 to 4 and five columns remain. Rounding down to -6 would leave only four. At -0.041 it
    // starts at -10 and ends at -1, just outside. The products of "far off" exceed a 32-bit int,
    // and that row must still paint nothing and report nothing.
    const Case cases[] = {
        {"left", {-0.021f, 0.5f}, 0, 128, 4, 137},      // from texel -5
        {"bottom", {0.5f, -0.021f}, 128, 0, 137, 4},    // from texel -5
        {"right", {0.981f, 0.5f}, 251, 128, 255, 137},  // from texel 251
        {"top", {0.5f, 0.981f}, 128, 251, 137, 255},    // from texel 251
        {"lower left", {-0.021f, -0.021f}, 0, 0, 4, 4}, //
        {"upper right", {0.981f, 0.981f}, 251, 251, 255, 255},
        {"just past the left", {-0.041f, 0.5f}, 0, 0, -1, 0}, // from texel -10
        {"past the right", {1.001f, 0.5f}, 0, 0, -1, 0},      // from texel 256
        {"far off", {-3.0e7f, 4.0e7f}, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        texture = std::make_shared<eng::Texture2D>(Side, Side);
        Canvas canvas;
        canvas.uvAtCentre = c.uv;
        // The whole canvas now covers about half a texel (0.002 * 256), so a small error in the
        // hit point barely moves the coordinate.
        canvas.uvSpan = 0.002f;
        startPainting(canvas);
        holdAtCentre();
        // These rows have no box to compare, so only the count is checked.
        if (c.maxX < c.minX) {
            EXPECT_EQ(painted().count, 0);
        } else {
            expectBlock(c.minX, c.minY, c.maxX, c.maxY);
        }
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(DrawOnMeshTest, ASizeBelowOneTexelPaintsNothingAndIsReportedOnce) {
    for (int size : {0, -3}) {
        SCOPED_TRACE(size);
        TearDown();
        SetUp();
        texture = std::make_shared<eng::Texture2D>(Side, Side);
        startPainting({}, size);
        // Five held frames give the error five chances to appear, and the count below allows just
        // one.
        holdAtCentre(5);
        EXPECT_EQ(painted().count, 0);
        ASSERT_EQ(errorCount(), 1u);
        const std::string error = log().texts(eng::LogLevel::Error).front();
        EXPECT_NE(error.find("DrawOnMesh"), std::string::npos) << error;
        EXPECT_NE(error.find(std::to_string(size)), std::string::npos) << error;
    }
}

TEST_F(DrawOnMeshTest, PaintsThroughTheCameraOnItsOwnObject) {
    startPainting({});
    auto& draw = *object("Painter").getComponent<DrawOnMesh>();
    // startPainting set `cam` to the other camera, so this shows that the component replaced it
    // with the one on its own object.
    EXPECT_EQ(draw.cam.get(), object("Painter").getComponent<eng::Camera>());
    holdAtCentre();
    EXPECT_EQ(painted().count, 100);
}

TEST_F(DrawOnMeshTest, PaintGoesIntoTheSharedTextureThroughTheObjectsOwnMaterial) {
    startPainting({});
    holdAtCentre();
    // The object's own material is a copy that still points to the same texture, so the paint
    // reaches the texture the test holds while the shared material object is left alone.
    auto& renderer = *object("Canvas3D").getComponent<eng::MeshRenderer>();
    EXPECT_NE(renderer.drawnMaterial(), renderer.sharedMaterial.get().get())
        << "painting takes the object's own material";
    EXPECT_EQ(renderer.material().mainTexture, texture);
}

TEST_F(DrawOnMeshTest, WithoutACameraOnItsObjectItReportsAndUsesTheOneSet) {
    startScene(
        1,
        [this](eng::Scene& scene, eng::GameObject&) {
            // The lens stands at the origin like the usual painter camera, so the same ray meets
            // the canvas and the full 100 texels are expected.
            eng::GameObject& lens = scene.createObject("Lens");
            auto& camera = lens.addComponent<eng::Camera>();
            scene.createObject("Painter").addComponent<DrawOnMesh>().cam = &camera;
            addCanvas(scene, {});
        },
        false);
    holdAtCentre();
    EXPECT_EQ(painted().count, 100);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "DrawOnMesh")) << "the missing camera is reported";
}

} // namespace
