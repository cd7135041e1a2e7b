// The touch regions of the hunting controls: anchoring on the screen, the
// button queries, the stick and the drag pad, and drawing.
#include "tests/game/hunting/HuntingInputFixture.h"

#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "game/hunting/TouchScreenVal1.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace hunting_tests {
namespace {

using eng::Rect;
using eng::ScreenTouch;
using eng::TouchPhase;
using eng::Vec2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tolerance is absolute because some expected values are unit directions worked out through a
// square root. The label tells the passes of a looped test apart.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " y";
}

// Tighter than expectNear: the expected edges are whole pixels, which floats hold exactly, so only
// a few units in the last place are allowed.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what = {}) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what << " x";
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what << " y";
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what << " width";
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what << " height";
}

// Anchoring

struct AnchorCase {
    TouchPosition position;
    float x, y;
};

// GoogleTest prints the parameter through this operator when a case fails, and finds it by
// argument-dependent lookup, so it has to stay in the namespace of AnchorCase. Without it the
// message would be a dump of bytes.
std::ostream& operator<<(std::ostream& out, const AnchorCase& c) {
    return out << touchPositionName(c.position);
}

class TouchAnchorTest : public HuntingInputTest,
                        public ::testing::WithParamInterface<AnchorCase> {};

// On an odd 1081 x 721 screen the halves are 540 and 360, whole pixels.
TEST_P(TouchAnchorTest, EachAnchorPlacesTheRegionFromWholePixelHalves) {
    // The size has to be set before the region is built, since the constructor does the anchoring.
    // With halves of 540.5 and 360.5 the centred cases would land at 450.5 and 330.5.
    eng::Screen::setSize(1081, 721);
    const AnchorCase& c = GetParam();
    TouchScreenVal1 region(Rect{10, 20, 200, 100}, c.position);
    expectRect(region.AreaTouch, Rect{c.x, c.y, 200, 100});
    expectNear(region.restPosition(), {c.x + 100, c.y + 50}, "rest");
}

// The x and y given to the region are an offset added after anchoring, with y counted downwards.
// Right: 1081 - 200 + 10 = 891. Bottom: 721 - 100 + 20 = 641. Centred: 540 - 100 + 10 = 450 across
// and 360 - 50 + 20 = 330 down.
INSTANTIATE_TEST_SUITE_P(OddScreen, TouchAnchorTest,
                         ::testing::Values(AnchorCase{TouchPosition::Top, 450, 20},
                                           AnchorCase{TouchPosition::Middle, 450, 330},
                                           AnchorCase{TouchPosition::Bottom, 450, 641},
                                           AnchorCase{TouchPosition::TopLeft, 10, 20},
                                           AnchorCase{TouchPosition::TopRight, 891, 20},
                                           AnchorCase{TouchPosition::MiddleLeft, 10, 330},
                                           AnchorCase{TouchPosition::MiddleRight, 891, 330},
                                           AnchorCase{TouchPosition::BottomLeft, 10, 641},
                                           AnchorCase{TouchPosition::BottomRight, 891, 641}));

class TouchRegionTest : public HuntingInputTest {};

// No size is set here, so the figures rest on the fixture's 1280 x 720 screen: 1280 - 200 + 10 =
// 1090 and 720 - 100 + 20 = 640.
TEST_F(TouchRegionTest, BottomRightOnAWideScreen) {
    TouchScreenVal1 region(Rect{10, 20, 200, 100}, TouchPosition::BottomRight);
    expectRect(region.AreaTouch, Rect{1090, 640, 200, 100});
    expectNear(region.restPosition(), {1190, 690});
}

// Without a size, the region's corner and centre both fall on the screen's midpoint.
TEST_F(TouchRegionTest, TheDefaultRegionSitsInTheMiddle) {
    TouchScreenVal1 region;
    EXPECT_EQ(region.Position, TouchPosition::Middle);
    expectRect(region.AreaTouch, Rect{640, 360, 0, 0});
}

TEST_F(TouchRegionTest, AnAnchorOutsideTheNineKeepsTheAreaAndCentresTheKnobOnIt) {
    for (int value : {-1, 9, 100}) {
        TouchScreenVal1 region(Rect{10, 20, 200, 100}, TouchPosition::TopLeft);
        // Overwriting the area after construction makes an untouched one recognisable, as
        // anchoring the original rect again would not give (5, 6). The rest point is still worked
        // out anew: 5 + 40 / 2 = 25 and 6 + 20 / 2 = 16.
        region.AreaTouch = Rect{5, 6, 40, 20};
        region.Position = static_cast<TouchPosition>(value);
        region.Initial();
        expectRect(region.AreaTouch, Rect{5, 6, 40, 20}, std::to_string(value));
        expectNear(region.restPosition(), {25, 16}, std::to_string(value));
    }
}

// Queries, polled once a frame by a behaviour in a running scene

enum class Query { Press, Release, Direction, Drag };

// Runs the chosen query once per update and records the result, so a test reads one entry per
// frame. Press and Release fill answers, Direction and Drag fill directions, and the list not in
// use stays empty.
class RegionProbe : public eng::BehaviourOf<RegionProbe> {
public:
    TouchScreenVal1 region;
    Query query = Query::Press;
    bool fixdrag = false;
    // Off by default because Draw() also anchors the region anew, which would disturb tests that
    // look at the queries alone.
    bool draw = false;
    std::vector<bool> answers;
    std::vector<Vec2> directions;
    std::vector<bool> pressedAfter;

    void update() override {
        switch (query) {
        case Query::Press:
            answers.push_back(region.OnTouchPress());
            break;
        case Query::Release:
            answers.push_back(region.OnTouchRelease());
            break;
        case Query::Direction:
            directions.push_back(region.OnTouchDirection(fixdrag));
            break;
        case Query::Drag:
            directions.push_back(region.OnDragDirection(fixdrag));
            break;
        }
        // Taken straight after the query, so a test can follow the flag frame by frame; IsPressed
        // itself holds just the latest state.
        pressedAfter.push_back(region.IsPressed);
    }
    void onGUI() override {
        if (draw) {
            region.Draw();
        }
    }
};

// A button region in the bottom-right corner: GUI (1080, 520) to (1280, 720).
const Rect CornerArea{0, 0, 200, 200};
// A stick region in the middle: GUI (440, 160) to (840, 560).
const Rect StickArea{0, 0, 400, 400};

class TouchQueryTest : public HuntingInputTest {
protected:
    // Builds the region inside the scene callback and hands back the live component. Clearing the
    // lists drops anything recorded while the scene opened, so entry 0 belongs to the test's first
    // frame. Tests that loop over queries open the scene anew on each pass and take a new
    // reference.
    RegionProbe& openProbe(Query query, Rect area, TouchPosition position, bool fixdrag = false) {
        open([=](eng::Scene& s) {
            RegionProbe& p = s.createObject("Controls").addComponent<RegionProbe>();
            p.region = TouchScreenVal1(area, position);
            p.query = query;
            p.fixdrag = fixdrag;
        });
        RegionProbe& p = *object("Controls").getComponent<RegionProbe>();
        p.answers.clear();
        p.directions.clear();
        p.pressedAfter.clear();
        return p;
    }
    RegionProbe& corner(Query query) {
        return openProbe(query, CornerArea, TouchPosition::BottomRight);
    }
    RegionProbe& stick(Query query, bool fixdrag = false) {
        return openProbe(query, StickArea, TouchPosition::Middle, fixdrag);
    }
    // One finger at a GUI point, in the given phase, for the next frame.
    void touchAt(Vec2 gui, TouchPhase phase, int finger = 0) {
        // The phase is forced here and the movement delta is zero, whereas landAt and moveTo leave
        // the phase to the input as frames go by. GUI points count y from the top and touches from
        // the bottom, hence screenPoint.
        input().setTouch(ScreenTouch{finger, screenPoint(gui), {0, 0}, phase, 1});
    }
    void landAt(Vec2 gui, int finger = 0) { input().beginTouch(finger, screenPoint(gui)); }
    void moveTo(Vec2 gui, int finger = 0) { input().moveTouch(finger, screenPoint(gui)); }
};

const Vec2 CornerInside{1180, 620};

TEST_F(TouchQueryTest, APressCountsWhileTheFingerLandsOrRestsNotWhileItSlides) {
    RegionProbe& probe = corner(Query::Press);
    landAt(CornerInside);
    frame(); // began
    frame(); // stationary
    // The new point is still inside the corner region, so the false answer comes from the phase
    // and not from the position.
    moveTo({1200, 640});
    frame(); // moved
    frame(); // stationary again
    input().endTouch(0);
    frame(); // ended
    frame(); // gone
    EXPECT_THAT(probe.answers, ElementsAre(true, true, false, true, false, false));
    EXPECT_THAT(probe.pressedAfter, ElementsAre(true, true, false, true, false, false));
}

TEST_F(TouchQueryTest, AReleaseCountsOnceWhenTheFingerLiftsOrIsCancelledInside) {
    RegionProbe& probe = corner(Query::Release);
    landAt(CornerInside);
    frame();
    frame();
    input().endTouch(0);
    frame();
    frame();
    touchAt(CornerInside, TouchPhase::Canceled);
    frame();
    touchAt({100, 100}, TouchPhase::Ended);
    frame();
    // The two true entries are the frame of the lift and the frame of the cancel. In between, the
    // ended touch is gone and the answer falls back to false. The final touch ends at (100, 100),
    // outside the region, and does not count.
    EXPECT_THAT(probe.answers, ElementsAre(false, false, true, false, true, false));
}

// The two queries treat the flag differently for an outside touch. The press poll keeps it on
// Began and Stationary and clears it on Moved, Ended and Canceled. The release poll keeps it on
// Ended and clears it on Began, Moved and Stationary.
TEST_F(TouchQueryTest, TouchesElsewhereChangeIsPressedOnlyWhenTheyMoveOrEnd) {
    const struct {
        TouchPhase phase;
        Query query;
        bool pressedAfter;
    } cases[] = {
        {TouchPhase::Began, Query::Press, true},
        {TouchPhase::Stationary, Query::Press, true},
        {TouchPhase::Moved, Query::Press, false},
        {TouchPhase::Ended, Query::Press, false},
        {TouchPhase::Canceled, Query::Press, false},
        {TouchPhase::Began, Query::Release, false},
        {TouchPhase::Moved, Query::Release, false},
        {TouchPhase::Stationary, Query::Release, false},
        {TouchPhase::Ended, Query::Release, true},
    };
    for (const auto& c : cases) {
        RegionProbe& probe = corner(c.query);
        // Starting from true separates a flag that was cleared from one that was left alone;
        // starting from false, both would look the same.
        probe.region.IsPressed = true;
        touchAt({100, 100}, c.phase); // far from the corner
        frame();
        ASSERT_EQ(probe.answers.size(), 1u);
        EXPECT_FALSE(probe.answers[0]) << static_cast<int>(c.phase);
        EXPECT_EQ(probe.region.IsPressed, c.pressedAfter)
            << static_cast<int>(c.phase) << " query " << static_cast<int>(c.query);
    }
}

// Touches are handled in list order. The first one makes the press; the second, moving outside,
// clears the flag but does not take back the answer. The returned value and IsPressed can
// therefore disagree after one poll.
TEST_F(TouchQueryTest, ALaterTouchCanClearIsPressedWhileThePressStands) {
    RegionProbe& probe = corner(Query::Press);
    const ScreenTouch touches[] = {
        {0, screenPoint(CornerInside), {0, 0}, TouchPhase::Began, 1},
        {1, screenPoint({100, 100}), {0, 0}, TouchPhase::Moved, 1},
    };
    input().setTouches(touches);
    frame();
    EXPECT_THAT(probe.answers, ElementsAre(true));
    EXPECT_FALSE(probe.region.IsPressed);
}

// Both ends of the span count on both axes, so x = 1080 and x = 1280 are in, while half a pixel
// beyond either is out.
TEST_F(TouchQueryTest, TheBorderIsInside) {
    const struct {
        Vec2 gui;
        bool inside;
    } cases[] = {
        {{1080, 520}, true},     {{1280, 720}, true},     {{1080, 720}, true},
        {{1280, 520}, true},     {{1079.5f, 600}, false}, {{1180, 519.5f}, false},
        {{1280.5f, 600}, false}, {{1180, 720.5f}, false},
    };
    RegionProbe& probe = corner(Query::Press);
    for (const auto& c : cases) {
        input().clearTouches();
        touchAt(c.gui, TouchPhase::Began);
        frame();
        // One probe serves all the cases and its answers pile up, so the newest entry is the one
        // for this case.
        EXPECT_EQ(probe.answers.back(), c.inside) << c.gui.x << ", " << c.gui.y;
    }
}

// One body serves all four queries: for the direction queries answers is empty and Each(false)
// passes at once, and for the button queries the loop over directions has nothing to check.
TEST_F(TouchQueryTest, WithNoTouchNothingAnswersAndIsPressedStays) {
    for (Query query : {Query::Press, Query::Release, Query::Direction, Query::Drag}) {
        RegionProbe& probe = stick(query);
        probe.region.IsPressed = true;
        frame();
        EXPECT_TRUE(probe.region.IsPressed) << static_cast<int>(query);
        EXPECT_THAT(probe.answers, ::testing::Each(false));
        for (Vec2 d : probe.directions) {
            expectNear(d, {0, 0}, "direction");
        }
        expectNear(probe.region.knobPosition(), {640, 360}, "knob");
    }
}

// Direction gives a unit vector with y upwards, so the 30 pixels become (0, 1). Drag gives the
// plain offset in GUI pixels with y downwards: 370 - 400 = -30.
TEST_F(TouchQueryTest, AFingerMovingUpTheScreenPointsTheStickUpAndTheDragDown) {
    for (Query query : {Query::Direction, Query::Drag}) {
        RegionProbe& probe = stick(query);
        landAt({600, 400});
        frame();
        moveTo({600, 370}); // 30 pixels up the screen
        frame();
        frame(); // resting there: the reference stays where it landed
        ASSERT_EQ(probe.directions.size(), 3u);
        expectNear(probe.directions[0], {0, 0}, "landing");
        const Vec2 expected = query == Query::Direction ? Vec2{0, 1} : Vec2{0, -30};
        expectNear(probe.directions[1], expected, "moved");
        expectNear(probe.directions[2], expected, "resting");
        EXPECT_TRUE(probe.region.IsPressed);
        expectNear(probe.region.knobPosition(), {600, 370}, "knob");
    }
}

// A poll reports the offset first and then moves the reference halfway to the finger. With the
// finger at 540 and the reference at 500 it reports 40 and moves to 520, then reports 20 and moves
// to 530, then 10 and 535, then 5. A resting finger thus makes the drag fade out.
TEST_F(TouchQueryTest, WithFixdragTheReferenceTrailsTheFingerHalfwayEachPoll) {
    RegionProbe& probe = stick(Query::Drag, true);
    landAt({500, 300});
    frame();
    moveTo({540, 300});
    frame();
    frame();
    frame();
    frame();
    ASSERT_EQ(probe.directions.size(), 5u);
    expectNear(probe.directions[1], {40, 0});
    expectNear(probe.directions[2], {20, 0});
    expectNear(probe.directions[3], {10, 0});
    expectNear(probe.directions[4], {5, 0});
}

// Trailing shortens the offset from 40 to 20, but normalising removes the length, so both polls
// give the same vector.
TEST_F(TouchQueryTest, TheStickSmoothedStillGivesAUnitDirection) {
    RegionProbe& probe = stick(Query::Direction, true);
    landAt({500, 300});
    frame();
    moveTo({500, 340}); // down the screen
    frame();
    frame();
    ASSERT_EQ(probe.directions.size(), 3u);
    expectNear(probe.directions[1], {0, -1});
    expectNear(probe.directions[2], {0, -1});
}

// No finger owns the region: the stroke's reference is wherever the last
// finger landed, and every finger inside is measured from it.
TEST_F(TouchQueryTest, TwoFingersShareOneStroke) {
    for (Query query : {Query::Direction, Query::Drag}) {
        RegionProbe& probe = stick(query);
        landAt({500, 300}, 0);
        landAt({700, 300}, 1); // the reference: (700, 300)
        frame();
        moveTo({530, 300}, 0); // (-170, 0) from the reference
        moveTo({700, 340}, 1); // (0, 40)
        frame();
        ASSERT_EQ(probe.directions.size(), 2u);
        if (query == Query::Direction) {
            // The stick adds the offsets of both fingers before normalising: (-170, 0) + (0, 40) =
            // (-170, 40), about 174.6 long. With y turned upwards that is roughly (-0.973,
            // -0.229).
            const float length = std::sqrt(170.0f * 170.0f + 40.0f * 40.0f);
            expectNear(probe.directions[1], {-170.0f / length, -40.0f / length}, "stick");
        } else {
            // The drag keeps one offset and no sum, so the finger handled last replaces the (-170,
            // 0) of the first.
            expectNear(probe.directions[1], {0, 40}, "drag: the later finger");
        }
        expectNear(probe.region.knobPosition(), {700, 340}, "knob at the later finger");
    }
}

// Finger 0 is handled first and measured from its own landing point: 520 - 500 = 20. Finger 1 then
// lands inside the region, which moves the reference but leaves the drag already found in this
// poll.
TEST_F(TouchQueryTest, TheDragIgnoresAFingerThatJustLandedAfterAMovingOne) {
    RegionProbe& probe = stick(Query::Drag);
    landAt({500, 300}, 0);
    frame();
    moveTo({520, 300}, 0);
    landAt({800, 500}, 1);
    frame();
    expectNear(probe.directions.back(), {20, 0});
}

// Two frames are needed after the lift: the first still carries the ended touch, and the knob goes
// back on a poll that finds no touch.
TEST_F(TouchQueryTest, TheKnobReturnsToRestWhenTheFingerLeaves) {
    RegionProbe& probe = stick(Query::Direction);
    landAt({600, 400});
    frame();
    expectNear(probe.region.knobPosition(), {600, 400}, "touching");
    input().endTouch(0);
    frame();
    frame(); // the ended touch is gone
    expectNear(probe.region.knobPosition(), {640, 360}, "after");
    expectNear(probe.directions.back(), {0, 0});
}

// Both points lie left of x = 440 and above y = 160, so neither the landing nor the 50 pixel slide
// reaches the stick.
TEST_F(TouchQueryTest, FingersOutsideTheStickAreNotSeen) {
    RegionProbe& probe = stick(Query::Direction);
    probe.region.IsPressed = false;
    landAt({100, 100});
    frame();
    moveTo({150, 100});
    frame();
    expectNear(probe.directions.back(), {0, 0});
    EXPECT_FALSE(probe.region.IsPressed);
}

// Queries do not anchor the region; anchoring it again for 1920 x 1080 would put it at (1720,
// 880). The touch at 1080 - 620 maps back to GUI y 620, inside 520 to 720.
TEST_F(TouchQueryTest, AQueriedRegionKeepsItsPlaceWhenTheScreenChanges) {
    RegionProbe& probe = corner(Query::Press);
    eng::Screen::setSize(1920, 1080);
    // The corner region still spans x 1080..1280; y is measured against the new height.
    input().setTouch(ScreenTouch{0, {1180, 1080 - 620}, {0, 0}, TouchPhase::Began, 1});
    frame();
    EXPECT_THAT(probe.answers, ElementsAre(true));
    expectRect(probe.region.AreaTouch, Rect{1080, 520, 200, 200});
}

// Drawing

class TouchDrawTest : public TouchQueryTest {
protected:
    RegionProbe& drawnCorner(Query query) {
        RegionProbe& probe = corner(query);
        probe.draw = true;
        probe.region.ImgBG = texture("Pad");
        probe.region.ImgButton = texture("Knob");
        return probe;
    }
    // A 4 x 4 texture matches none of the expected rects, so a size taken from the image instead
    // of the region would show up. The name links a drawn item back to its image.
    static std::shared_ptr<eng::Texture2D> texture(std::string name) {
        auto t = std::make_shared<eng::Texture2D>(4, 4);
        t->name = std::move(name);
        return t;
    }
    static std::vector<std::pair<std::string, Rect>> drawn() {
        std::vector<std::pair<std::string, Rect>> out;
        for (const eng::GuiDraw& d : eng::GUI::drawList()) {
            out.emplace_back(std::string(d.name), d.rect);
        }
        return out;
    }
    // Order matters: the pad comes first so that the knob lies over it. On a wrong count the
    // ASSERT leaves this helper only, which keeps list[0] and list[1] within range.
    void expectDrawn(const Rect& pad, const Rect& knob) {
        const auto list = drawn();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].first, "Pad");
        expectRect(list[0].second, pad, "pad");
        EXPECT_EQ(list[1].first, "Knob");
        expectRect(list[1].second, knob, "knob");
    }
};

// The knob is 200 / 2 = 100 wide and centred on the rest point (1180, 620), hence 1130 and 570.
TEST_F(TouchDrawTest, AtRestThePadFillsTheRegionAndTheKnobIsHalfItsWidth) {
    drawnCorner(Query::Direction);
    frame();
    expectDrawn(Rect{1080, 520, 200, 200}, Rect{1130, 570, 100, 100});
    EXPECT_THAT(errors(), IsEmpty());
}

// A pressed knob is three quarters of the region's width, 150, and centred on the finger: 1150 -
// 75 = 1075 and 600 - 75 = 525. The landing shows at once because the poll in update() comes
// before the drawing in onGUI().
TEST_F(TouchDrawTest, APressedKnobIsDrawnLargerUnderTheFinger) {
    drawnCorner(Query::Direction);
    landAt({1150, 600});
    frame();
    expectDrawn(Rect{1080, 520, 200, 200}, Rect{1075, 525, 150, 150});
}

// On the frame of the lift, size and place part ways: the flag is off, so the knob is 100 wide,
// yet it is still centred on (1150, 600), giving 1100 and 550.
TEST_F(TouchDrawTest, ALiftedFingerLeavesTheKnobAtItsRestSize) {
    RegionProbe& probe = drawnCorner(Query::Direction);
    landAt({1150, 600});
    frame();
    input().endTouch(0);
    frame();
    EXPECT_FALSE(probe.region.IsPressed);
    expectDrawn(Rect{1080, 520, 200, 200}, Rect{1100, 550, 100, 100});
}

TEST_F(TouchDrawTest, DrawingFollowsTheScreenSize) {
    drawnCorner(Query::Press);
    eng::Screen::setSize(1920, 1080);
    frame(); // drawing anchors the region anew; the knob's rest follows at the next poll
    frame();
    // The corner is now 1920 - 200 = 1720 and 1080 - 200 = 880, with the knob centred on (1820,
    // 980). A single frame would show the pad moved and the knob still at its old rest point.
    expectDrawn(Rect{1720, 880, 200, 200}, Rect{1770, 930, 100, 100});
}

// The two images are independent: with the pad unset, the knob is still drawn. The count of one
// also relies on the draw list covering just the latest frame.
TEST_F(TouchDrawTest, ARegionWithoutImagesDrawsNothing) {
    RegionProbe& probe = corner(Query::Press);
    probe.draw = true;
    frame();
    EXPECT_THAT(drawn(), IsEmpty());
    probe.region.ImgButton = texture("Knob");
    frame();
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].first, "Knob");
}

} // namespace
} // namespace hunting_tests
