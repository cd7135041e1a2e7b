// The UI over the picture: the retained UI where the layout puts it, and
// the immediate-mode GUI's draws at their rectangles.
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/render/support/Offscreen.h"
#include "tests/support/TestEngine.h"

namespace {

using eng::gl::Picture;

// Draws a scene's UI into a small offscreen picture and checks which areas are marked. Each test
// registers a scene, starts the engine, steps two frames so that the scene is loaded, and only
// then draws. Rectangles are in screen pixels; the tests count on a 1920 by 1080 screen, so 320 by
// 180 makes the scale 1/6. `marksRect` takes the picture's top-right corner as the background, so
// a scene used with it must leave that corner undrawn.
constexpr int uiWidth = 320;
constexpr int uiHeight = 180;

// Issues one button and one label through the immediate-mode GUI. The test repeats these two
// rectangles as literals, so both places must change together.
class HudDrawer : public eng::BehaviourOf<HudDrawer> {
public:
    void onGUI() override {
        eng::GUI::button(eng::Rect{600, 300, 600, 240}, "Fire");
        eng::GUI::label(eng::Rect{1500, 900, 300, 60}, "Score 12");
    }
};

// Sums the differences of the three colour channels; alpha does not count.
int distance(Picture::Pixel a, Picture::Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Whether any pixel of the screen rectangle (in screen pixels) differs from
// the picture's top-right corner.
bool marksRect(const Picture& picture, eng::Rect rect) {
    // Scale from screen to picture pixels, one for each direction, so the picture need not have
    // the screen's proportions.
    const float sx = static_cast<float>(picture.width) / static_cast<float>(eng::Screen::width());
    const float sy = static_cast<float>(picture.height) / static_cast<float>(eng::Screen::height());
    const Picture::Pixel background = picture.at(picture.width - 1, 0);
    // Starting one pixel in and stopping before the far edge keeps a neighbour's border from
    // counting. At 1/6, {600, 300, 600, 240} is searched over x 101 to 199 and y 51 to 89.
    for (int y = static_cast<int>(rect.y * sy) + 1;
         y < static_cast<int>((rect.y + rect.height) * sy); ++y) {
        for (int x = static_cast<int>(rect.x * sx) + 1;
             x < static_cast<int>((rect.x + rect.width) * sx); ++x) {
            // The threshold lets small colour differences pass as background.
            if (distance(picture.at(x, y), background) > 40) {
                return true;
            }
        }
    }
    return false;
}

using UiPicture = render_testing::OffscreenEngineTest<uiWidth, uiHeight>;

TEST_F(UiPicture, TheGuiDrawListShowsAtItsRectanglesAndNowhereElse) {
    eng::SceneRegistry scenes;
    scenes.add("Hud", [](eng::Scene& s) { s.createObject("Hud").addComponent<HudDrawer>(); });
    start(scenes);
    frames(2);
    const Picture picture = renderer().draw(engine());
    EXPECT_TRUE(marksRect(picture, {600, 300, 600, 240})) << "the button";
    EXPECT_TRUE(marksRect(picture, {1500, 900, 300, 60})) << "the label";
    // This area starts 60 below the button's bottom edge at 540 and ends 100 left of the label at
    // 1500.
    EXPECT_FALSE(marksRect(picture, {0, 600, 1400, 400})) << "where nothing is drawn";
}

TEST_F(UiPicture, TheRetainedUiShowsEachShownElementWhereTheLayoutPutsIt) {
    eng::SceneRegistry scenes;
    scenes.add("Menu", [](eng::Scene& s) {
        eng::GameObject& canvas = s.createObject("Canvas");
        eng::GameObject& play = s.createObject("PlayBtn", &canvas);
        play.addComponent<eng::Button>();
        // As a child of the button the caption becomes that button's label, so it gets no box of
        // its own in the layout.
        s.createObject("Caption", &play).addComponent<eng::Text>().text = "Play";
        s.createObject("Hidden", &canvas).addComponent<eng::Button>();
        // The object exists but is inactive, which must keep it out of both the layout and the
        // picture.
        s.findByPath("Canvas/Hidden")->setActive(false);
        s.createObject("Loading", &canvas).addComponent<eng::Slider>().setValue(0.5f);
    });
    start(scenes);
    frames(2);
    const std::vector<eng::UiBox> boxes =
        eng::layOutUi({&engine().persistentScene(), engine().activeScene()});
    // Stops the test here on a wrong count, since the lines below index both boxes.
    ASSERT_EQ(boxes.size(), 2u) << "the play button (its caption its label) and the slider";
    EXPECT_EQ(boxes[0].text, "Play");
    EXPECT_EQ(boxes[1].kind, eng::UiBox::Kind::Slider);
    EXPECT_FLOAT_EQ(boxes[1].fill, 0.5f);
    const Picture picture = renderer().draw(engine());
    // The layout's own rectangles are the expectation, so this checks that drawing and layout
    // agree, not where exactly the boxes lie.
    for (const eng::UiBox& box : boxes) {
        EXPECT_TRUE(marksRect(picture, box.rect)) << box.object->name;
    }
    const eng::Rect below{0, boxes[1].rect.y + boxes[1].rect.height + 20, 1900, 400};
    EXPECT_FALSE(marksRect(picture, below)) << "the hidden button takes no row";
}

// Creates a child of `parent` whose rect transform covers `at`, and returns it so the caller can
// add the element to draw.
eng::GameObject& uiDrawingPlaced(eng::Scene& s, eng::GameObject& parent, std::string name,
                                 eng::Rect at) {
    eng::GameObject& o = s.createObject(std::move(name), &parent);
    auto& rect = o.addComponent<eng::RectTransform>();
    // With both anchors and the pivot at zero, position and size can be taken straight from `at`,
    // the same numbers the test later probes in screen pixels.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {at.x, at.y};
    rect.sizeDelta = {at.width, at.height};
    return o;
}

// On a canvas: an image in its colour, a text in the middle of its rectangle
// and a slider as a bar filled from the left to its value, each at its rect
// transform's rectangle.
TEST_F(UiPicture, PlacedElementsDrawAtTheirOwnRectangles) {
    eng::SceneRegistry scenes;
    scenes.add("Hud", [](eng::Scene& s) {
        eng::GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<eng::Canvas>();
        uiDrawingPlaced(s, canvas, "Panel", {0, 0, 600, 300}).addComponent<eng::Image>().color = {
            1, 0, 0, 1};
        uiDrawingPlaced(s, canvas, "Title", {900, 420, 600, 240}).addComponent<eng::Text>().text =
            "SNOW";
        uiDrawingPlaced(s, canvas, "Loading", {360, 840, 1200, 120})
            .addComponent<eng::Slider>()
            .setValue(0.25f);
    });
    start(scenes);
    frames(2);
    const Picture picture = renderer().draw(engine());
    const Picture::Pixel panel = picture.at(50, 25); // the middle of {0, 0, 600, 300}, at 1/6
    EXPECT_GT(panel.r, 200);
    EXPECT_LT(panel.g + panel.b, 60);
    // Starts 60 past the panel's edge at 600 and ends at 360, above the title at 420.
    EXPECT_FALSE(marksRect(picture, {660, 0, 1260, 360})) << "right of the panel";

    // The title's rectangle has its centre at (1200, 540), and so does this smaller one.
    EXPECT_TRUE(marksRect(picture, {1050, 480, 300, 120})) << "the text in its middle";
    EXPECT_FALSE(marksRect(picture, {900, 420, 120, 240})) << "a short text leaves its left side";
    EXPECT_FALSE(marksRect(picture, {1380, 420, 120, 240})) << "and its right side";

    // The bar runs from 360 to 1560, so a value of 0.25 fills it up to 660. This probe at 480 is
    // inside the fill and the next, at 1260, is well past it; 900 is the bar's middle height.
    const Picture::Pixel filled = picture.at((360 + 120) / 6, 900 / 6);
    const Picture::Pixel track = picture.at((360 + 900) / 6, 900 / 6);
    // Compares channels with each other and with the track, so the exact shade of the fill may
    // change without failing the test.
    EXPECT_GT(filled.g, filled.r + 60) << "the filled quarter";
    EXPECT_LT(track.g + 60, filled.g) << "the rest of the bar";
    EXPECT_FALSE(marksRect(picture, {0, 990, 1920, 90})) << "below the bar";
}

} // namespace
