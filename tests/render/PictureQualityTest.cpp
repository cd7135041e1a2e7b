// What makes a picture worth looking at: no sky through the ground where
// terrain chunks of different detail meet, the alphamap's paint, see-through
// materials blended in order, textures sent once while unchanged, and the
// game's views framed as their cameras mean them.
#include "app/ScreenshotView.h"
#include "content/BuildOrder.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/SceneDrawer.h"
#include "engine/render/gl/TerrainPaint.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "game/state/GlobalScripts.h"
#include "tests/render/support/Offscreen.h"

#include <glm/vec4.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using eng::gl::Picture;

int qualityGap(Picture::Pixel a, Picture::Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Picture::Pixel qualityPixelOf(eng::Vec3 colour) {
    const auto byte = [](float c) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(colour.r), byte(colour.g), byte(colour.b), 255};
}

const Picture::Pixel qualitySky{140, 178, 219, 255};

// A scene built here with a camera named "Camera" at the origin, stepped two frames.
class QualityScene : public render_testing::OffscreenEngineTest<160, 90> {
protected:
    Picture shoot(const std::function<void(eng::Scene&, eng::GameObject&)>& build) {
        eng::SceneRegistry scenes;
        scenes.add("Quality", [build](eng::Scene& scene) {
            eng::GameObject& camera = scene.createObject("Camera");
            camera.addComponent<eng::Camera>().farClipPlane = 5000.0f; // no fog
            build(scene, camera);
        });
        start(scenes);
        frames(2);
        return renderer().draw(engine());
    }
};

// A square of side 2 facing -z, in one colour.
eng::GameObject& qualitySquare(eng::Scene& scene, const char* name, eng::Vec3 at,
                               eng::Color colour) {
    auto mesh = std::make_shared<eng::Mesh>("QualitySquare");
    mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    auto material = std::make_shared<eng::Material>(name);
    material->color = colour;
    eng::GameObject& object = scene.createObject(name);
    object.transform().setPosition(at);
    object.addComponent<eng::MeshFilter>().sharedMesh = mesh;
    object.addComponent<eng::MeshRenderer>().sharedMaterial = material;
    return object;
}

// Down each column the sky ends where the ground begins; sky below the
// ground is the view passing under it. The columns well inside the
// picture's sides are read.
int qualitySkyUnderGround(const Picture& picture) {
    int through = 0;
    for (int x = 40; x < picture.width - 40; ++x) {
        bool ground = false;
        for (int y = 0; y < picture.height; ++y) {
            const bool sky = qualityGap(picture.at(x, y), qualitySky) < 6;
            ground = ground || !sky;
            through += ground && sky ? 1 : 0;
        }
    }
    return through;
}

// Flat ground 256 m a side with trenches (every other column of samples,
// 5 m deep) running up to the border between the third and fourth rows of
// chunks, seen from above the third row: it is drawn whole, the fourth at
// half its samples, so the fourth's edge runs straight over the trenches'
// ends and only a skirt keeps the view down a trench from passing under the
// ground there. The trenches are there from the start, or dug after a
// first picture of the flat ground (deeper than its skirts then hang).
TEST_F(QualityScene, NoSkyShowsThroughTheGroundWhereChunksOfDifferentDetailMeet) {
    constexpr int trenchRows = 8;
    std::vector<float> trenches(257u * trenchRows);
    for (std::size_t i = 0; i < trenches.size(); ++i) {
        trenches[i] = i % 257u % 2u == 1u ? 0.0f : 0.5f;
    }
    for (const bool dugLater : {false, true}) {
        for (const float pitch : {30.0f, 34.0f, 38.0f}) {
            auto data = std::make_shared<eng::TerrainData>(257, eng::Vec3(256, 10, 256), 16, 1);
            data->setHeights(0, 0, 257, 257, std::vector<float>(257u * 257u, 0.5f));
            const auto dig = [&] {
                data->setHeights(0, 3 * eng::gl::TerrainMesh::chunkCells - trenchRows + 1, 257,
                                 trenchRows, trenches);
            };
            if (!dugLater) {
                dig();
            }
            Picture picture = shoot([&](eng::Scene& scene, eng::GameObject& camera) {
                camera.transform().setPosition({128, 45, 36});
                camera.transform().setEulerAngles({pitch, 0, 0});
                // A narrow lens keeps the terrain's side rims out of the columns read.
                camera.getComponent<eng::Camera>()->fieldOfView = 40.0f;
                scene.createObject("Ground").addComponent<eng::Terrain>().terrainData = data;
            });
            if (dugLater) {
                dig();
                frames(1);
                picture = renderer().draw(engine());
            }
            EXPECT_EQ(qualitySkyUnderGround(picture), 0)
                << "sky pixels under the ground, looking down " << pitch << " degrees"
                << (dugLater ? ", dug after a first picture" : "");
            EXPECT_GT(qualityGap(picture.at(picture.width / 2, picture.height - 1), qualitySky), 30)
                << "the ground fills the bottom";
        }
    }
}

// Flat snow seen from straight above; a layer painted over a patch shows
// there in its colour, the rest stays snow, and the picture re-sends only
// the rows of vertices over the patch.
TEST_F(QualityScene, APaintedPatchShowsInItsLayersColourAndOnlyItsRowsAreSentAgain) {
    auto data = std::make_shared<eng::TerrainData>(65, eng::Vec3(64, 10, 64), 64, 3);
    data->setHeights(0, 0, 65, 65, std::vector<float>(65u * 65u, 0.5f));
    const Picture snow = shoot([&](eng::Scene& scene, eng::GameObject& camera) {
        camera.transform().setPosition({32, 60, 32});
        camera.transform().setEulerAngles({90, 0, 0});
        scene.createObject("Ground").addComponent<eng::Terrain>().terrainData = data;
    });
    const Picture::Pixel centre = snow.at(80, 45);
    EXPECT_GT(centre.r + centre.g + centre.b, 3 * 180) << "unpainted ground is snow-white";

    for (const auto& [layer, weight] :
         {std::pair{2, 1.0f}, std::pair{1, 1.0f}, std::pair{1, 0.5f}}) {
        // Cells 24 to 39 both ways: the middle quarter of the map.
        std::vector<float> patch(16u * 16u * 3u, 0.0f);
        for (std::size_t cell = 0; cell < 16u * 16u; ++cell) {
            patch[cell * 3 + static_cast<std::size_t>(layer)] = weight;
        }
        data->setAlphamaps(24, 24, 16, 16, patch);
        const Picture painted = renderer().draw(engine());
        const auto update = renderer().lastTerrainUpdate(*data);
        ASSERT_TRUE(update.has_value());
        EXPECT_GT(update->rows, 0);
        EXPECT_LE(update->rows, 20) << "the patch covers 16 of the 65 rows";
        EXPECT_EQ(update->bytesSent, static_cast<std::uint64_t>(update->rows) * update->rowBytes);

        const eng::Vec3 wanted =
            weight * eng::gl::layerColour(layer) + (1.0f - weight) * eng::gl::snowColour;
        const Picture::Pixel at = painted.at(80, 45);
        const Picture::Pixel beside = painted.at(10, 10);
        const float light = static_cast<float>(at.r + at.g + at.b) /
                            std::max(1.0f, 255.0f * (wanted.r + wanted.g + wanted.b));
        // The same hue as the layer's colour (lit by the same sun as the snow).
        EXPECT_LT(qualityGap(at, qualityPixelOf(wanted * light)), 24)
            << "layer " << layer << " weight " << weight;
        EXPECT_GT(qualityGap(at, centre), 40) << "layer " << layer << " weight " << weight;
        EXPECT_EQ(beside, snow.at(10, 10)) << "the ground away from the patch is still snow";
    }
    renderer().draw(engine());
    EXPECT_EQ(renderer().lastTerrainUpdate(*data)->bytesSent, 0u) << "nothing changed";
}

// A half see-through blue square before an opaque red one, each put in the
// scene before or after the other: the centre shows both mixed, and what is
// behind the blue square beside the red one is the sky mixed with blue.
TEST_F(QualityScene, ASeeThroughColourBlendsOverWhatIsBehindItWhateverTheSceneOrder) {
    for (const bool clearFirst : {true, false}) {
        const Picture picture = shoot([&](eng::Scene& scene, eng::GameObject& camera) {
            camera.transform().setPosition({0, 0, -10});
            const auto clear = [&] {
                qualitySquare(scene, "Glass", {0, 0, -4}, {0, 0, 1, 0.5f})
                    .transform()
                    .setLocalScale({3, 3, 1});
            };
            if (clearFirst) {
                clear();
            }
            qualitySquare(scene, "Wall", {0, 0, 0}, {1, 0, 0, 1});
            if (!clearFirst) {
                clear();
            }
        });
        const Picture::Pixel middle = picture.at(80, 45);
        EXPECT_GT(middle.r, 40) << "the red wall shows through, glass first " << clearFirst;
        EXPECT_GT(middle.b, 40) << "the glass tints it, glass first " << clearFirst;
        // Beside the wall (1 m from the centre at 10 m is 8 px; the glass
        // reaches 3 m at 6 m, 40 px): the sky through the glass.
        const Picture::Pixel aside = picture.at(80 + 25, 45);
        EXPECT_GT(qualityGap(aside, qualitySky), 30);
        EXPECT_GT(aside.g, 60) << "the sky shows through";
        EXPECT_EQ(picture.at(2, 2), qualitySky) << "no glass at the corner";
    }
    // Two see-through squares, the far one green, the near one blue: the
    // near one is drawn last, so its colour weighs more.
    const Picture stacked = shoot([&](eng::Scene& scene, eng::GameObject& camera) {
        camera.transform().setPosition({0, 0, -10});
        qualitySquare(scene, "Near", {0, 0, -6}, {0, 0, 1, 0.6f});
        qualitySquare(scene, "Far", {0, 0, -3}, {0, 1, 0, 0.6f});
    });
    const Picture::Pixel both = stacked.at(80, 45);
    EXPECT_GT(both.b, both.g) << "the near blue lies over the far green";
    EXPECT_GT(both.g, 30) << "and the green shows through it";
}

class QualityGuiTexture : public eng::BehaviourOf<QualityGuiTexture> {
public:
    std::shared_ptr<eng::Texture2D> texture = std::make_shared<eng::Texture2D>(8, 8);
    void onGUI() override { eng::GUI::drawTexture(eng::Rect{0, 0, 400, 400}, texture); }
};

// The same textures over many pictures are sent once; new texels send them
// again, and the new paint shows.
TEST_F(QualityScene, TexturesAreSentOnceWhileTheirTexelsStayTheSame) {
    auto material = std::make_shared<eng::Material>("Painted");
    material->mainTexture = std::make_shared<eng::Texture2D>(4, 4);
    material->mainTexture->fillBlock(0, 0, 4, 4, eng::Color32{0, 255, 0, 255});
    QualityGuiTexture* gui = nullptr;
    shoot([&](eng::Scene& scene, eng::GameObject& camera) {
        camera.transform().setPosition({0, 0, -10});
        eng::GameObject& square = qualitySquare(scene, "Square", {0, 0, 0}, {1, 1, 1, 1});
        square.getComponent<eng::MeshRenderer>()->sharedMaterial = material;
        gui = &scene.createObject("Hud").addComponent<QualityGuiTexture>();
        gui->texture->fillBlock(0, 0, 8, 8, eng::Color32{255, 0, 255, 255});
    });
    ASSERT_NE(gui, nullptr);
    const std::uint64_t first = renderer().textureUploads();
    EXPECT_EQ(first, 2u) << "the material's texture and the GUI's";
    for (int picture = 0; picture < 5; ++picture) {
        frames(1);
        renderer().draw(engine());
    }
    EXPECT_EQ(renderer().textureUploads(), first) << "unchanged textures are not sent again";

    material->mainTexture->fillBlock(0, 0, 4, 4, eng::Color32{0, 0, 255, 255});
    gui->texture->fillBlock(0, 0, 8, 8, eng::Color32{255, 255, 0, 255});
    frames(1);
    const Picture repainted = renderer().draw(engine());
    EXPECT_EQ(renderer().textureUploads(), first + 2) << "each repainted texture is sent again";
    EXPECT_GT(repainted.at(80, 45).b, 100) << "the material's new paint";
    const Picture::Pixel hud = repainted.at(5, 5);
    EXPECT_GT(hud.r, 200) << "the GUI's new paint";
    EXPECT_GT(hud.g, 200) << "the GUI's new paint";
}

// The game's own scenes, as `--screenshot` takes them.
class QualityFraming : public render_testing::OffscreenEngineTest<320, 180> {
protected:
    eng::gl::ViewSource view() { return app::screenshotView(engine()); }
    std::optional<std::pair<int, int>> seen(eng::Vec3 world) {
        const eng::gl::ViewPoint at = eng::gl::viewFrom(view(), 320.0f / 180.0f);
        const glm::vec4 clip = at.projection * at.view * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) {
            return std::nullopt;
        }
        const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 160.0f);
        const int y = static_cast<int>((1.0f - clip.y / clip.w) * 90.0f);
        if (x < 0 || y < 0 || x >= 320 || y >= 180) {
            return std::nullopt;
        }
        return std::pair{x, y};
    }
    Picture without(const eng::GameObject& left) {
        eng::gl::ViewSource source = view();
        const auto hidden = source.hidden;
        source.hidden = [&left, hidden](const eng::GameObject& object) {
            return &object == &left || (hidden && hidden(object));
        };
        return renderer().draw(engine(), source);
    }
};

// Level 2 sets the chase view in front of the excavator, where the truck it
// loads stands between the two: the view comes in past the truck and the
// excavator shows where it stands.
TEST_F(QualityFraming, TheLoadingLevelsChaseViewShowsTheExcavatorPastTheTruckInFrontOfIt) {
    GlobalScripts::CurrLevelIndex = 2;
    start(content::buildOrder(), "Snow_GP");
    seconds(0.6);
    click("Canvas/PlayButton");
    seconds(3.0); // past the loading level's orbit
    const eng::GameObject& excavator = object("Excavator");
    const auto at = seen(excavator.transform().position() + eng::Vec3(0, 1.5f, 0));
    ASSERT_TRUE(at.has_value()) << "the excavator is out of the chase view";
    const Picture shown = renderer().draw(engine(), view());
    EXPECT_GT(
        qualityGap(shown.at(at->first, at->second), without(excavator).at(at->first, at->second)),
        30)
        << "at " << at->first << ", " << at->second;
    // Round the machine the snow-white floor, not the sky, lies under the horizon.
    EXPECT_GT(qualityGap(shown.at(300, 175), qualitySky), 30);
}

} // namespace
