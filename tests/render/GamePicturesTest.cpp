// Pictures of the assembled game, taken as `--screenshot` takes them (the
// player's view, app::screenshotView), after playing the scenes through the
// engine loop as a player would. Each check is what a person would see.
#include "app/Aimer.h"
#include "app/ScreenshotView.h"
#include "app/ScriptStep.h"
#include "content/BuildOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "game/hunting/CharacterDamage.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "tests/render/support/Offscreen.h"
#include "tests/render/support/PictureSpot.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::gl::Picture;

// Stands for empty background in the checks below, which allow some distance from it and do not
// ask for an exact match.
const Picture::Pixel skyPixel{140, 178, 219, 255};

// The sum of the three channel differences, from 0 to 765, with alpha left out. White against
// skyPixel gives 115 + 77 + 36 = 228.
int colourGap(Picture::Pixel a, Picture::Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// Also runs from 0 to 765; skyPixel gives 140 + 178 + 219 = 537.
int brightness(Picture::Pixel p) {
    return p.r + p.g + p.b;
}

using PicturePoint = render_testing::PictureSpot;

// Runs scenes in an engine that draws 320x180 pictures off screen. The pictures show the engine's
// state at the moment of the call, so two taken with no frames run between them differ only by
// what the view leaves out.
class GamePicture : public render_testing::OffscreenEngineTest<320, 180> {
protected:
    void startAt(const std::string& scene, int level = 0) {
        // The level is global and outlives a test, so it is set on every start, and before the
        // scene starts so that its scripts can read it from their first frame.
        GlobalScripts::CurrLevelIndex = level;
        start(content::buildOrder(), scene);
        seconds(0.6);
    }
    eng::gl::ViewSource view() { return app::screenshotView(engine()); }
    Picture take() { return renderer().draw(engine(), view()); }
    Picture takeWithout(const eng::GameObject& left) {
        eng::gl::ViewSource source = view();
        // The view's own rule is copied before it is replaced, so whatever it already hid stays
        // hidden. It may be empty, hence the test before the call.
        const auto hidden = source.hidden;
        source.hidden = [&left, hidden](const eng::GameObject& object) {
            return &object == &left || (hidden && hidden(object));
        };
        const auto backdrop = source.backdrop;
        // The object is taken out of the backdrop rule as well, so that it is not picked for the
        // backdrop while being hidden from the rest.
        source.backdrop = [&left, backdrop](const eng::GameObject& object) {
            return &object != &left && backdrop && backdrop(object);
        };
        return renderer().draw(engine(), source);
    }
    // Where the player's view shows a world point, when in the picture.
    std::optional<PicturePoint> seen(eng::Vec3 world) {
        return render_testing::spotOf(view(), world, pictureWidth, pictureHeight);
    }
    // Whether the UI rectangle (screen pixels) holds a pixel unlike the sky.
    static bool marked(const Picture& picture, eng::Rect rect) {
        // The rectangle is in screen pixels and the picture may be smaller. With a screen 1280
        // wide the factor is 320 / 1280 = 0.25, and x = 400 lands on column 100.
        const float sx =
            static_cast<float>(picture.width) / static_cast<float>(eng::Screen::width());
        const float sy =
            static_cast<float>(picture.height) / static_cast<float>(eng::Screen::height());
        // The edges are cut to the picture, so a rectangle partly outside is searched where it
        // overlaps, and one wholly outside runs no loop and counts as unmarked.
        const int right = std::min(picture.width, static_cast<int>((rect.x + rect.width) * sx));
        const int bottom = std::min(picture.height, static_cast<int>((rect.y + rect.height) * sy));
        for (int y = std::max(0, static_cast<int>(rect.y * sy)); y < bottom; ++y) {
            for (int x = std::max(0, static_cast<int>(rect.x * sx)); x < right; ++x) {
                // One pixel is enough; the margin of 40 lets small differences in the sky's shade
                // pass as sky.
                if (colourGap(picture.at(x, y), skyPixel) > 40) {
                    return true;
                }
            }
        }
        return false;
    }
    const eng::UiBox* uiBox(const std::string& name) {
        // Lays out both scenes afresh, so the box matches the UI as it is now. The pointer
        // returned leads into boxes_ and is void after the next call. With two objects of one name
        // the first in layout order wins, and null means that no box has the name.
        boxes_ = eng::layOutUi({&engine().persistentScene(), engine().activeScene()});
        for (const eng::UiBox& box : boxes_) {
            if (box.object->name == name) {
                return &box;
            }
        }
        return nullptr;
    }

    std::vector<eng::UiBox> boxes_; // as uiBox last laid them out
};

// Each at the rectangle its screen's layout gives it, where a tap reaches it.
// (The consent panel waits for its picture, which a test run does not serve.)
TEST_F(GamePicture, AScreensButtonShowsWhereTheUiPutsItOverTheBackground) {
    const struct {
        const char* scene;
        std::vector<std::string> buttons;
    } screens[] = {{"Splash", {"OpenBtn"}}, {"MainMenu_Snow", {"PlayBtn", "ExitBtn"}}};
    for (const auto& [scene, buttons] : screens) {
        startAt(scene);
        // No frame runs between this picture and the layouts below, so the rectangles fit what was
        // drawn.
        const Picture picture = take();
        for (const std::string& button : buttons) {
            const eng::UiBox* box = uiBox(button);
            ASSERT_NE(box, nullptr) << scene << " shows no " << button;
            EXPECT_TRUE(box->placed) << scene << ": " << button;
            EXPECT_EQ(std::optional(box->rect), eng::screenRectOf(*box->object)) << button;
            const eng::Vec2 centre{box->rect.x + box->rect.width / 2,
                                   box->rect.y + box->rect.height / 2};
            // boxes_ still holds the layout that box came from. The tap must reach this very
            // button, so one covered by another button would fail here although its rectangle is
            // right.
            EXPECT_EQ(eng::buttonAt(boxes_, centre), box->object->getComponent<eng::Button>())
                << "a tap at the middle of " << button;
            EXPECT_TRUE(marked(picture, box->rect)) << scene << ": " << button;
            // A strip as high as the button that starts 60 screen pixels to its right. It must be
            // plain sky, which shows that the mark found above comes from the button and not from
            // the background.
            const eng::Rect beside{box->rect.x + box->rect.width + 60, box->rect.y, 600,
                                   box->rect.height};
            EXPECT_FALSE(marked(picture, beside)) << scene << ": beside " << button;
        }
    }
}

TEST_F(GamePicture, ASnowLevelAfterPlayHasTheTerrainBelowTheSky) {
    startAt("Snow_GP", 0);
    click("Canvas/PlayButton");
    seconds(1.0);
    const Picture picture = take();
    // The right half, above and below the HUD's buttons: the sky at the top,
    // the snow at the bottom.
    for (int x = pictureWidth / 2; x < pictureWidth; x += 16) {
        // The two limits leave a gap: sky must be within 10 of the sky colour and terrain more
        // than 40 away, so a shade in between fails one of the checks.
        EXPECT_LT(colourGap(picture.at(x, 2), skyPixel), 10) << "sky at " << x;
        const Picture::Pixel ground = picture.at(x, pictureHeight - 3);
        EXPECT_GT(colourGap(ground, skyPixel), 40) << "terrain at " << x;
    }
}

TEST_F(GamePicture, ADugPitShowsDarkerWhereTheHeightmapSaysItIs) {
    startAt("Snow_GP", 2);
    click("Canvas/PlayButton");
    // A single frame lets the click take effect, so this picture shows the ground before any of
    // the drags.
    frames(1);
    const Picture before = take();
    // Holds an axis for count frames, then lets go and runs one more frame so that the game sees
    // the axis at rest before the next drag.
    const auto drag = [this](std::string_view axis, float value, int count) {
        kits::controls::OnScreenControls::setAxis(axis, value);
        frames(count);
        kits::controls::OnScreenControls::setAxis(axis, 0.0f);
        frames(1);
    };
    // Each drag has an opposite of equal length. The brightness check reads the same pixel in both
    // pictures, so it depends on the view ending close to where it began.
    drag("Mouse X", -1.0f, 60);
    drag("Joystick Move Y", 1.0f, 60);
    drag("Joystick Move Y", -1.0f, 60);
    drag("Mouse X", 1.0f, 60);
    const eng::Terrain* terrain = eng::Terrain::activeTerrain();
    ASSERT_NE(terrain, nullptr);
    const eng::TerrainData& data = *terrain->terrainData;
    const auto heights = data.allHeights();
    // The heightmap itself tells where the pit is, so no position is written into the test. Equal
    // lowest samples give the first of them.
    const auto lowest = std::min_element(heights.begin(), heights.end());
    const int resolution = data.heightmapResolution();
    // Samples lie row by row, so the remainder is the column along x and the quotient the row
    // along z: with a resolution of 5, cell 13 is column 3, row 2.
    const auto cell = static_cast<int>(lowest - heights.begin());
    // The samples span one gap fewer than their number, hence resolution - 1. Only x and z of this
    // are used; the stored height is a fraction and is scaled by the terrain's full height below.
    const eng::Vec3 spacing = data.size() / static_cast<float>(resolution - 1);
    const eng::Vec3 pit =
        terrain->gameObject().transform().position() +
        eng::Vec3(static_cast<float>(cell % resolution) * spacing.x, *lowest * data.size().y,
                  static_cast<float>(cell / resolution) * spacing.z);
    const std::optional<PicturePoint> at = seen(pit);
    ASSERT_TRUE(at.has_value()) << "the pit is out of the player's view";
    const Picture after = take();
    // The pit must be darker by more than 30 of the 765 steps, so a slight change of shade does
    // not pass for digging.
    EXPECT_LT(brightness(after.at(at->x, at->y)) + 30, brightness(before.at(at->x, at->y)))
        << "at " << at->x << ", " << at->y;
}

TEST_F(GamePicture, AHuntingLevelShowsTheDeerWhereItStands) {
    startAt("GamePlay", 10);
    click("Canvas/PlayButton");
    seconds(1.0);
    // The player's thumb turns the view onto the nearest deer, as a script's aim does.
    app::Aimer aimer;
    // aimAt answers with an empty text when it has found a target, so a failure prints its reason.
    ASSERT_EQ(aimer.aimAt(scene(), app::AimAction{"CharacterDamage", {}, true, {}}), "");
    // Steering comes before the frame that uses it. The limit of 120 frames keeps a target that is
    // never reached from hanging the test.
    for (int frame = 0; frame < 120 && aimer.aiming(); ++frame) {
        aimer.steer();
        frames(1);
    }
    // Ends as the last active object in scene order that carries CharacterDamage, or null when
    // there is none.
    const eng::GameObject* deer = nullptr;
    for (eng::GameObject* object : scene().objectsInOrder()) {
        if (object->activeInHierarchy() && object->getComponent<CharacterDamage>() != nullptr) {
            deer = object;
        }
    }
    ASSERT_NE(deer, nullptr);
    // The point sampled is one unit above the deer's origin.
    const std::optional<PicturePoint> at = seen(deer->transform().position() + eng::Vec3(0, 1, 0));
    ASSERT_TRUE(at.has_value()) << "the deer is out of the hunter's view";
    const Picture shown = take();
    // Drawn from the same state as the picture before it, so a change at that pixel can come only
    // from the deer, whatever its colour or the ground's.
    const Picture without = takeWithout(*deer);
    EXPECT_GT(colourGap(shown.at(at->x, at->y), without.at(at->x, at->y)), 30)
        << deer->name << " at " << at->x << ", " << at->y;
}

TEST_F(GamePicture, TheAirBattleShowsThePlaneAndItsHud) {
    startAt("AirCombat");
    click("Canvas/PlayButton");
    seconds(1.0);
    const Picture picture = take();
    for (const char* hud : {"killedtext", "healthtext", "ammotext"}) {
        const eng::UiBox* box = uiBox(hud);
        ASSERT_NE(box, nullptr) << hud;
        EXPECT_TRUE(marked(picture, box->rect)) << hud << " \"" << box->text << "\"";
    }
    const eng::GameObject* plane = scene().findByPath("DAVUVA PLANE");
    ASSERT_NE(plane, nullptr);
    const std::optional<PicturePoint> at = seen(plane->transform().position());
    ASSERT_TRUE(at.has_value()) << "the plane is out of the view behind it";
    // As with the deer, the pixel at the plane's origin must change when the plane is left out.
    EXPECT_GT(colourGap(picture.at(at->x, at->y), takeWithout(*plane).at(at->x, at->y)), 30);
}

TEST_F(GamePicture, TwoPicturesOfADriveDifferWhereTheTruckWas) {
    startAt("Snow_GP", 0);
    click("Canvas/PlayButton");
    seconds(1.0);
    // A fixed viewpoint: the player's own view may move with the truck, and then a changed pixel
    // would not prove that the truck had moved.
    eng::GameObject& watcher = scene().createObject("Watcher");
    watcher.transform().setPosition({0, 20, -70});
    watcher.transform().setEulerAngles({35, 0, 0});
    // Only the transform is given and the other members stay empty. It is held by address, so the
    // watcher must outlive both pictures.
    const eng::gl::ViewSource fixed{&watcher.transform(), {}, {}, {}, {}};
    const eng::GameObject& truck = object("Truck");
    const auto shotAndPlace = [&] {
        // The aspect ratio must be that of the picture, or the computed point would not fall on
        // the truck drawn in it.
        const eng::gl::ViewPoint at = eng::gl::viewFrom(fixed, 320.0f / 180.0f);
        const glm::vec4 clip = at.projection * at.view * glm::vec4(truck.transform().position(), 1);
        // Dividing by w gives -1 to 1 on both axes, which is spread over 320 columns and 180 rows.
        // Rows count downwards, so y is turned over: 0 gives row 90 and 0.5 gives row 45.
        const PicturePoint point{static_cast<int>((clip.x / clip.w + 1.0f) * 160.0f),
                                 static_cast<int>((1.0f - clip.y / clip.w) * 90.0f)};
        return std::pair{renderer().draw(engine(), fixed), point};
    };
    const auto [first, was] = shotAndPlace();
    engine().input().setAxis("Drive Throttle", 1.0f);
    seconds(2.0);
    engine().input().setAxis("Drive Throttle", 0.0f);
    const auto [second, is] = shotAndPlace();
    // The two points must lie more than 8 pixels apart, columns and rows added, or both checks
    // below would look at nearly the same spot.
    ASSERT_GT(std::abs(was.y - is.y) + std::abs(was.x - is.x), 8) << "the truck drove on";
    // At the old place the first picture has the truck and the second has the ground; at the new
    // place it is the other way round. Both must differ, so a truck that stayed or one that
    // vanished would not pass.
    EXPECT_GT(colourGap(first.at(was.x, was.y), second.at(was.x, was.y)), 30) << "where it was";
    EXPECT_GT(colourGap(first.at(is.x, is.y), second.at(is.x, is.y)), 30) << "where it is";
}

} // namespace
