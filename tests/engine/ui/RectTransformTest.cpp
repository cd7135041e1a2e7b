// Rect transforms and canvases: an element's rectangle from its anchors,
// pivot, position and size inside its parent's, and a canvas scaled from its
// reference resolution to the screen.
#include "tests/engine/support/SceneTest.h"

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <gmock/gmock.h>

#include <optional>

namespace engine_tests {
namespace {

void rectTransformExpectNear(const eng::Rect& actual, const eng::Rect& expected) {
    constexpr float tolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Per axis, the size is the parent's size times the anchor span, plus the size field, and not
// below 0. The pivot point lies between the anchors in the pivot's proportion, plus the position;
// the corner is that point less pivot times size. For the bottom bar, width is 1920 - 40 = 1880
// and x is 960 - 940 = 20, while y is 1080 - 10 - 120 = 950. The negative size must be cut to 0
// before the pivot is applied: 960 - 0 = 960, not 985.
TEST(RectTransformMaths, AnElementsRectangleFollowsItsAnchorsPivotPositionAndSize) {
    const eng::Rect screen{0, 0, 1920, 1080};
    const struct {
        const char* what;
        eng::Rect parent;
        eng::Vec2 anchorMin, anchorMax, pivot, position, size;
        eng::Rect expected;
    } cases[] = {
        {"the default fills its parent",
         screen,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         screen},
        {"centred at a point",
         screen,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {400, 100},
         {760, 490, 400, 100}},
        {"top-left corner, pivot at its own top-left",
         screen,
         {0, 0},
         {0, 0},
         {0, 0},
         {20, 30},
         {100, 50},
         {20, 30, 100, 50}},
        {"bottom-right corner, moved in",
         screen,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {1800, 1000, 100, 50}},
        {"a bar stretched along the bottom",
         screen,
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-40, 120},
         {20, 950, 1880, 120}},
        {"stretched both ways, inset",
         screen,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -100},
         {50, 50, 1820, 980}},
        {"a stretched middle band with a pivot on its left",
         screen,
         {0.25f, 0},
         {0.75f, 1},
         {0, 0.5f},
         {10, 0},
         {100, 0},
         {490, 0, 1060, 1080}},
        {"a size that comes out negative is none",
         screen,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-50, 20},
         {960, 530, 0, 20}},
        {"inside a parent away from the origin",
         {100, 200, 400, 300},
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 10},
         {100, 50},
         {250, 210, 100, 50}},
        {"stretched inside a parent away from the origin",
         {100, 200, 400, 300},
         {0, 0},
         {1, 0.5f},
         {0, 0},
         {5, 5},
         {-10, 0},
         {105, 205, 390, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A transform made on its own, with no object or scene: rectIn takes the parent's
        // rectangle as an argument, so the arithmetic can be tested without an engine.
        eng::RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        rectTransformExpectNear(rect.rectIn(c.parent), c.expected);
    }
}

// The scale is the smaller of width / 1920 and height / 1080, so the whole reference area stays on
// screen. The canvas then measures screen size / scale in its own units. At 1080 x 1920 the scale
// is min(0.5625, 1.78) = 0.5625, which gives 1920 units across and 1920 / 0.5625 = 3413.33 down.
TEST(RectTransformMaths, ACanvasFitsItsReferenceOnTheScreenAndGivesTheRestToTheLongerSide) {
    const struct {
        eng::Vec2 screen;
        float scale;
        eng::Vec2 units;
    } cases[] = {
        {{1920, 1080}, 1.0f, {1920, 1080}},
        {{1280, 720}, 2.0f / 3.0f, {1920, 1080}},
        {{320, 180}, 1.0f / 6.0f, {1920, 1080}},
        {{3840, 2160}, 2.0f, {1920, 1080}},
        {{1080, 1920}, 0.5625f, {1920, 3413.33f}}, // portrait: the same width, taller
        {{2560, 1080}, 1.0f, {2560, 1080}},        // wider: the same height
        {{1024, 768}, 1024.0f / 1920.0f, {1920, 1440}},
    };
    // Left at its defaults, so these rows also pin the default reference resolution of 1920 x
    // 1080.
    const eng::Canvas canvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(canvas.scaleFor(c.screen), c.scale, 1e-5f);
        rectTransformExpectNear(canvas.rectFor(c.screen), {0, 0, c.units.x, c.units.y});
    }
}

// Canvas > Dialog (centred 800 x 600) > OkBtn (bottom centre of the dialog,
// 20 units up) and Title (no rect transform: fills the dialog); Loose is
// under no canvas.
class RectTransformScene : public SceneTest {
protected:
    // load also runs the first frame, so the objects are in the active scene before a test body
    // starts.
    void SetUp() override {
        load([](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<eng::Canvas>();
            eng::GameObject& dialog = s.createObject("Dialog", &canvas);
            auto& box = dialog.addComponent<eng::RectTransform>();
            // With both anchors at one point the anchor span is zero, so sizeDelta is the full
            // size of the dialog.
            box.anchorMin = box.anchorMax = {0.5f, 0.5f};
            box.sizeDelta = {800, 600};
            eng::GameObject& ok = s.createObject("OkBtn", &dialog);
            auto& rect = ok.addComponent<eng::RectTransform>();
            rect.anchorMin = rect.anchorMax = {0.5f, 1};
            // The pivot sits on the button's bottom edge, so -20 lifts that edge 20 units above
            // the dialog's. At scale 1 the top is 240 + 600 - 20 - 80 = 740.
            rect.pivot = {0.5f, 1};
            rect.anchoredPosition = {0, -20};
            rect.sizeDelta = {200, 80};
            s.createObject("Title", &dialog).addComponent<eng::Text>().text = "Quit?";
            s.createObject("Loose");
        });
    }
    // A missing rectangle is recorded as a failure with the path, and a default one is returned so
    // the test can go on. ASSERT_TRUE would not compile here, because it returns void from the
    // function.
    eng::Rect rectOf(const std::string& path) {
        const std::optional<eng::Rect> rect = eng::screenRectOf(object(path));
        EXPECT_TRUE(rect.has_value()) << path;
        return rect.value_or(eng::Rect{});
    }
};

// Results are in screen pixels: canvas units times the scale. At 1080 x 1920 the dialog's top is
// (3413.33 - 600) / 2 = 1406.67 units, and times 0.5625 that is 791.25 pixels.
TEST_F(RectTransformScene, NestedElementsFollowTheirParentsOnEveryScreenSize) {
    const struct {
        int width, height;
        eng::Rect dialog, ok;
    } cases[] = {
        {1920, 1080, {560, 240, 800, 600}, {860, 740, 200, 80}},
        {1280, 720, {373.33f, 160, 533.33f, 400}, {573.33f, 493.33f, 133.33f, 53.33f}},
        {320, 180, {93.33f, 40, 133.33f, 100}, {143.33f, 123.33f, 33.33f, 13.33f}},
        {1080, 1920, {315, 791.25f, 450, 337.5f}, {483.75f, 1072.5f, 112.5f, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // No frame is run after the resize, so rectangles have to be worked out from the current
        // screen size when asked for, not kept from the last frame.
        eng::Screen::setSize(c.width, c.height);
        rectTransformExpectNear(rectOf("Canvas/Dialog"), c.dialog);
        rectTransformExpectNear(rectOf("Canvas/Dialog/OkBtn"), c.ok);
        rectTransformExpectNear(rectOf("Canvas/Dialog/Title"), c.dialog);
        rectTransformExpectNear(rectOf("Canvas"),
                                {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    }
    EXPECT_FALSE(eng::screenRectOf(object("Loose")).has_value()) << "under no canvas";
}

// The two queries treat inactive objects differently: screenRectOf still answers for a child of a
// hidden dialog, while layOutUi leaves it out. The expected numbers are those of scale 1, so the
// test relies on the screen starting at a size that gives it.
TEST_F(RectTransformScene, AHiddenElementKeepsItsRectangleAndTheLayoutShowsItOnlyWhenShown) {
    object("Canvas/Dialog").setActive(false);
    rectTransformExpectNear(rectOf("Canvas/Dialog/Title"), {560, 240, 800, 600});
    EXPECT_THAT(eng::layOutUi({engine().activeScene()}), testing::IsEmpty());
    object("Canvas/Dialog").setActive(true);
    const std::vector<eng::UiBox> boxes = eng::layOutUi({engine().activeScene()});
    // Title is the one object here with something to draw. The canvas, the dialog and the button
    // carry no text or other visible component, so they add no boxes.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].placed);
    EXPECT_EQ(boxes[0].kind, eng::UiBox::Kind::Text);
    rectTransformExpectNear(boxes[0].rect, {560, 240, 800, 600});
}

} // namespace
} // namespace engine_tests
