// What the renderer shows of a scene built here and stepped by the engine.
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/SceneView.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "tests/render/support/Offscreen.h"
#include "tests/support/TestEngine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <functional>

namespace {

using eng::gl::Picture;

// These two must match the sizes given to DrawnScene's base below; the tests use them to find the
// centre pixel, (32, 18).
constexpr int shotWidth = 64;
constexpr int shotHeight = 36;

// Sums the channel gaps and leaves alpha out, so it runs from 0 for the same colour to 765 for
// black against white. The tests take more than 30 as "not the sky".
int difference(Picture::Pixel a, Picture::Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A camera at (0, 0, -10) looking along +z, over whatever `build` adds.
class DrawnScene : public render_testing::OffscreenEngineTest<64, 36> {
protected:
    // Starts a fresh scene, steps it two frames and draws it. The engine keeps running that scene
    // afterwards, so a test can change its data and draw again without calling this a second time.
    Picture shoot(const std::function<void(eng::Scene&)>& build) {
        eng::SceneRegistry scenes;
        // The camera is made before `build` runs, so `build` can look it up by path and move it,
        // as lookDown does.
        scenes.add("Drawn", [build](eng::Scene& scene) {
            eng::GameObject& camera = scene.createObject("Camera");
            camera.transform().setPosition({0, 0, -10});
            camera.addComponent<eng::Camera>();
            build(scene);
        });
        start(scenes);
        engine().frame();
        engine().frame();
        return renderer().draw(engine());
    }
};

// Kinematic, so gravity does not pull the shape away from the centre during the frames stepped
// before the picture.
eng::GameObject& body(eng::Scene& scene, const char* name) {
    eng::GameObject& object = scene.createObject(name);
    object.addComponent<eng::RigidBody>().isKinematic = true;
    return object;
}

// A square of side 2 facing the camera, with texture coordinates.
std::shared_ptr<eng::Mesh> facingSquare() {
    auto mesh = std::make_shared<eng::Mesh>("Square");
    mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Both triangles run clockwise as seen from the camera's side (-z): lower left, upper right,
    // lower right, then lower left, upper left, upper right. Reversing the order would turn the
    // face away.
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

// Leaves the square at the origin, 10 units in front of the camera. The material is shared with
// the caller, who can repaint its texture after the scene is built.
eng::GameObject& square(eng::Scene& scene, std::shared_ptr<eng::Material> material) {
    eng::GameObject& object = scene.createObject("Square");
    object.addComponent<eng::MeshFilter>().sharedMesh = facingSquare();
    object.addComponent<eng::MeshRenderer>().sharedMaterial = std::move(material);
    return object;
}

// Each case gets a scene of its own, with its shape on the camera's axis. The centre pixel is
// compared with the corner (0, 0), which stands for the sky, so a shape large enough to reach the
// corner would spoil the test.
TEST_F(DrawnScene, ShowsWhatAPersonWouldSeeAtTheCentre) {
    struct Case {
        const char* what;
        std::function<void(eng::Scene&)> build;
        bool shows;
    };
    const std::vector<Case> cases{
        {"a body's box", [](eng::Scene& s) { body(s, "Crate").addComponent<eng::BoxCollider>(); },
         true},
        {"a body's sphere",
         [](eng::Scene& s) { body(s, "Ball").addComponent<eng::SphereCollider>(); }, true},
        {"a body's capsule",
         [](eng::Scene& s) { body(s, "Deer").addComponent<eng::CapsuleCollider>(); }, true},
        {"a box on a body's child",
         [](eng::Scene& s) {
             // The collider is on the child and the rigid body on its parent, so the box must show
             // although its own object has no body.
             eng::GameObject& arm = s.createObject("Arm", &body(s, "Machine"));
             arm.addComponent<eng::BoxCollider>();
         },
         true},
        {"a static box",
         [](eng::Scene& s) { s.createObject("Wall").addComponent<eng::BoxCollider>(); }, true},
        {"a trigger",
         [](eng::Scene& s) { body(s, "Sensor").addComponent<eng::BoxCollider>().isTrigger = true; },
         false},
        {"an inactive object",
         [](eng::Scene& s) {
             eng::GameObject& crate = body(s, "Crate");
             crate.addComponent<eng::BoxCollider>();
             crate.setActive(false);
         },
         false},
        {"a box behind the camera",
         [](eng::Scene& s) {
             eng::GameObject& crate = body(s, "Crate");
             // Ten units behind the camera and still on its axis: a projection that ignored the
             // sign of the depth would put it right at the centre.
             crate.transform().setPosition({0, 0, -20});
             crate.addComponent<eng::BoxCollider>();
         },
         false},
    };
    for (const Case& c : cases) {
        const Picture picture = shoot(c.build);
        const int centre = difference(picture.at(shotWidth / 2, shotHeight / 2), picture.at(0, 0));
        EXPECT_EQ(centre > 30, c.shows) << c.what << " (difference from the sky " << centre << ")";
    }
}

// One box is moved right and one up, and the mirrored pixels must be exactly sky, so a picture
// flipped either way fails.
TEST_F(DrawnScene, ThingsOnTheCameraRightShowOnThePictureRightAndAboveShowAbove) {
    const Picture picture = shoot([](eng::Scene& s) {
        eng::GameObject& right = body(s, "Right");
        right.transform().setPosition({5, 0, 0}); // 47 pixels from the left
        right.addComponent<eng::BoxCollider>();
        eng::GameObject& up = body(s, "Up");
        // At this depth 5 units are about 15 pixels, so 2.5 units are about 8: the box sits some 8
        // rows above centre row 18, near row 9, which is read below. Rows count down from the top.
        up.transform().setPosition({0, 2.5f, 0});
        up.addComponent<eng::BoxCollider>();
    });
    const Picture::Pixel sky = picture.at(0, 0);
    EXPECT_GT(difference(picture.at(47, shotHeight / 2), sky), 30);
    EXPECT_EQ(difference(picture.at(64 - 47, shotHeight / 2), sky), 0);
    EXPECT_GT(difference(picture.at(shotWidth / 2, shotHeight / 4), sky), 30);
    EXPECT_EQ(difference(picture.at(shotWidth / 2, shotHeight * 3 / 4), sky), 0);
}

TEST_F(DrawnScene, AMeshShowsItsMaterialsColourAndItsTexturesPaint) {
    auto red = std::make_shared<eng::Material>("Red");
    red->color = {1, 0, 0, 1};
    const Picture plain = shoot([&](eng::Scene& s) { square(s, red); });
    const Picture::Pixel redPixel = plain.at(shotWidth / 2, shotHeight / 2);
    // The colour is lit before it reaches the picture, so the test asks for a strong red and
    // almost no green or blue, not for 255.
    EXPECT_GT(redPixel.r, 100);
    EXPECT_LT(redPixel.g, 20);
    EXPECT_LT(redPixel.b, 20);

    auto painted = std::make_shared<eng::Material>("Painted");
    painted->mainTexture = std::make_shared<eng::Texture2D>(4, 4);
    // All 16 texels get the same paint, so the result does not depend on which texel falls under
    // the centre pixel.
    painted->mainTexture->fillBlock(0, 0, 4, 4, eng::Color32{0, 255, 0, 255});
    const Picture green = shoot([&](eng::Scene& s) { square(s, painted); });
    const Picture::Pixel greenPixel = green.at(shotWidth / 2, shotHeight / 2);
    EXPECT_GT(greenPixel.g, 100);
    EXPECT_LT(greenPixel.r, 20);

    // Painted again between pictures: the new paint shows.
    painted->mainTexture->fillBlock(0, 0, 4, 4, eng::Color32{0, 0, 255, 255});
    // Neither a new scene nor a frame comes between the two pictures, so the draw itself has to
    // notice the changed texels.
    const Picture blue = renderer().draw(engine());
    EXPECT_GT(blue.at(shotWidth / 2, shotHeight / 2).b, 100);
    EXPECT_LT(blue.at(shotWidth / 2, shotHeight / 2).g, 20);
}

// The picture's projection is the engine's: the world point the engine puts
// under a pixel is drawn at that pixel.
TEST(SceneViewProjection, PutsTheEnginesPointUnderAPixelAtThatPixel) {
    // The screen size is static state that outlives a test, and this test has no fixture, so it
    // resets the statics here and again at its end.
    eng::resetStatics();
    // Has the same proportions as the 64 / 36 passed to viewFrom; with another aspect the two
    // projections would disagree in x.
    eng::Screen::setSize(64, 36);
    eng::SceneRegistry scenes;
    scenes.add("Lens", [](eng::Scene& scene) {
        eng::GameObject& object = scene.createObject("Camera");
        // Moved, pitched and turned, with a set field of view, so that a swapped axis or a wrong
        // sign cannot cancel out as it could for a camera at the origin.
        object.transform().setPosition({3, 2, -5});
        object.transform().setEulerAngles({12, 30, 0});
        auto& camera = object.addComponent<eng::Camera>();
        camera.fieldOfView = 50;
    });
    eng::Engine engine(scenes);
    engine.loadScene(0);
    engine.frame();
    const eng::Camera& camera = *eng::gl::activeCamera(engine);
    const eng::gl::ViewPoint view = eng::gl::viewFrom(eng::gl::activeView(engine), 64.0f / 36.0f);
    for (const eng::Vec2 pixel : {eng::Vec2(10, 10), eng::Vec2(50, 20), eng::Vec2(32, 18)}) {
        const eng::Vec3 world = camera.screenToWorldPoint(pixel, 7.0f);
        const glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.0f);
        const eng::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
        // Maps -1..1 back to 0..64, and below to 0..36. Pixel (10, 10) stands for about (-0.69,
        // -0.44), left of and below the centre: y grows upwards here, unlike the rows of a
        // Picture.
        EXPECT_NEAR((ndc.x + 1.0f) * 32.0f, pixel.x, 0.01f);
        EXPECT_NEAR((ndc.y + 1.0f) * 18.0f, pixel.y, 0.01f);
    }
    eng::resetStatics();
}

// Flat ground of 65 x 65 samples over 64 m, so one sample a metre, at half of the 10 m height
// range: 5 m. The scene's terrain and the test share `data_`, which is how a dig made after the
// first picture reaches the next one.
class DrawnTerrain : public DrawnScene {
protected:
    std::shared_ptr<eng::TerrainData> data_ =
        std::make_shared<eng::TerrainData>(65, eng::Vec3(64, 10, 64), 16, 1);

    // Moves the camera over the middle of the terrain, 35 m above the flat ground, and pitches it
    // straight down.
    Picture lookDown() {
        return shoot([this](eng::Scene& s) {
            eng::GameObject& camera = *s.findByPath("Camera");
            camera.transform().setPosition({32, 40, 32});
            camera.transform().setEulerAngles({90, 0, 0});
            s.createObject("Terrain").addComponent<eng::Terrain>().terrainData = data_;
        });
    }
    // Lowers rows `first` to `first + rows - 1`, columns 24 to 40, by 2 m.
    void dig(int first, int rows) {
        // 17 samples a row, for columns 24 to 40 with both ends counted; column 32 is under the
        // camera. 0.3 of 10 m is 3 m.
        std::vector<float> block(static_cast<std::size_t>(17 * rows), 0.3f);
        data_->setHeights(24, first, 17, rows, block);
    }
    void SetUp() override {
        DrawnScene::SetUp();
        // A skip in the base set-up only leaves that function, so it has to be checked here too.
        if (IsSkipped()) {
            return;
        }
        std::vector<float> flat(65u * 65u, 0.5f);
        data_->setHeights(0, 0, 65, 65, flat);
    }
};

TEST_F(DrawnTerrain, FillsThePictureBelowTheCameraAndADugPitShowsDarker) {
    const Picture before = lookDown();
    const Picture::Pixel ground = before.at(shotWidth / 2, shotHeight / 2);
    EXPECT_GT(difference(ground, Picture::Pixel{140, 178, 219, 255}), 30) << "not the sky";
    // Rows 28 to 36, centred on row 32, so the pit lies under the centre pixel while pixel (4, 4)
    // looks at ground that was not dug.
    dig(28, 9);
    engine().frame();
    const Picture after = renderer().draw(engine());
    const Picture::Pixel pit = after.at(shotWidth / 2, shotHeight / 2);
    const Picture::Pixel beside = after.at(4, 4);
    EXPECT_LT(pit.r + pit.g + pit.b + 60, beside.r + beside.g + beside.b);
    EXPECT_EQ(beside, before.at(4, 4)) << "the ground away from the pit is unchanged";
}

// Each dig is followed by one draw, so an update counts that dig alone. The three digs lie inside
// the map, at its first row and at its last.
TEST_F(DrawnTerrain, ADigSendsOnlyTheRowsItChangedAndTheirNeighbours) {
    lookDown();
    const auto first = renderer().lastTerrainUpdate(*data_);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->bytesSent, 0u) << "nothing changed since the mesh was made";
    for (const auto& [row, rows] : {std::pair{10, 3}, std::pair{0, 2}, std::pair{60, 5}}) {
        dig(row, rows);
        renderer().draw(engine());
        const auto update = renderer().lastTerrainUpdate(*data_);
        // One row is added on each side unless the dig touches the map's edge. Rows 10 to 12 send
        // 9 to 13, five rows; rows 0 and 1 send three; rows 60 to 64 send six.
        const int below = row > 0 ? 1 : 0;
        const int above = row + rows < 65 ? 1 : 0;
        EXPECT_EQ(update->rows, rows + below + above) << "dig at row " << row;
        // Whole rows are sent, though a dig changes only 17 of the 65 columns.
        EXPECT_EQ(update->bytesSent, static_cast<std::uint64_t>(update->rows) * update->rowBytes);
    }
    renderer().draw(engine());
    EXPECT_EQ(renderer().lastTerrainUpdate(*data_)->bytesSent, 0u) << "an unchanged picture";
}

} // namespace
