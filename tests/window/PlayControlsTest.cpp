// The window's events through the controls table into real scenes, frame by
// frame through the engine loop, without a window: what a player's keys,
// clicks, drags and pad do in the game.
#include "app/PlayControls.h"

#include "content/BuildOrder.h"
#include "content/DataFolder.h"
#include "content/StartupObjects.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputMap.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiLayout.h"
#include "game/state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using eng::window::WindowEvent;
using Kind = WindowEvent::Kind;

// Feeds hand-made window events to the controls table and checks what the running engine makes of
// them: scenes, axes, touches, time scale and GUI clicks. A test calls startIn first, which loads
// a scene and builds the controls on its engine; frameWith then applies a batch of events and
// steps one frame. centreOf turns a laid-out button into the window position that a mouse event
// needs. Engine and input state carry over between calls within a test, so the order of events
// matters.
constexpr int controlsWindowWidth = 640;
constexpr int controlsWindowHeight = 360;

// controls_ stays empty until startIn has run, so frameWith, centreOf and untilScene must come
// after it.
class PlayControlsTest : public testing_support::EngineTest {
protected:
    // The bindings come from the default data folder's controls.json, so editing that table can
    // change the results here.
    void SetUp() override {
        EngineTest::SetUp();
        map_ = eng::InputMap::load(content::DataFolder::byDefault() / "controls.json");
    }

    // The level index is set before the scene is started, and one frame runs before the controls
    // are built, so a test's first events meet a scene that has already stepped. A second call
    // replaces controls_ with one for the engine just started.
    void startIn(const std::string& scene, int level = 0) {
        GlobalScripts::CurrLevelIndex = level;
        eng::Engine& engine = start(content::buildOrder(), scene);
        engine.onStartup(content::buildStartupObjects);
        engine.frame();
        controls_.emplace(*map_, engine);
    }
    // One frame with these events before it.
    void frameWith(std::vector<WindowEvent> events) {
        controls_->apply(events, controlsWindowWidth, controlsWindowHeight);
        engine().frame();
    }
    static WindowEvent key(Kind kind, std::string name) { return {kind, std::move(name), {}, 0}; }
    static WindowEvent mouse(Kind kind, eng::Vec2 at) { return {kind, "left", at, 0}; }
    // A retained button's centre in window pixels, once it shows (within 5 s).
    eng::Vec2 centreOf(const std::string& path) {
        // Boxes are matched by object address, so a different object with the same name does not
        // count.
        const eng::GameObject* wanted = &object(path);
        // The layout is searched before stepping, so a button that already shows costs no frame.
        // Otherwise the waiting advances the game for the caller too.
        for (int frame = 0; frame < 300; ++frame) {
            for (const eng::UiBox& box :
                 eng::layOutUi({&engine().persistentScene(), engine().activeScene()})) {
                if (box.object == wanted) {
                    // Boxes are in screen pixels but mouse events are in window pixels. On a
                    // screen 1920 wide, a centre at x = 960 becomes 960 * 640 / 1920 = 320.
                    return {(box.rect.x + box.rect.width / 2) * controlsWindowWidth /
                                eng::Screen::width(),
                            (box.rect.y + box.rect.height / 2) * controlsWindowHeight /
                                eng::Screen::height()};
                }
            }
            frameWith({});
        }
        // A fatal ASSERT needs a void function, so this records the failure and lets the test go
        // on with the window's corner.
        ADD_FAILURE() << path << " is not laid out";
        return {0, 0};
    }
    // Steps up to 600 frames and stops as soon as the name matches. The ASSERT returns from this
    // helper alone, so the calling test still runs its remaining lines after a failure.
    void untilScene(const std::string& name) {
        for (int i = 0; i < 600 && scene().name() != name; ++i) {
            frameWith({});
        }
        ASSERT_EQ(scene().name(), name);
    }

    // Declared before controls_, which is built from it, so it is destroyed after it.
    std::optional<eng::InputMap> map_;
    std::optional<app::PlayControls> controls_;
};

TEST_F(PlayControlsTest, AClickOnPlayInTheMainMenuOpensTheModeList) {
    startIn("MainMenu_Snow");
    const eng::Vec2 play = centreOf("Canvas/PlayBtn");
    frameWith({mouse(Kind::MouseDown, play), mouse(Kind::MouseUp, play)});
    untilScene("ModeSelection");
    EXPECT_EQ(eng::Input::touchCount(), 0) << "a click on a button is no touch";
}

TEST_F(PlayControlsTest, DrivingKeysHoldTheDrivingAxesAndLetGoWhenReleased) {
    startIn("Snow_GP", 0);
    struct Case {
        std::vector<std::string> keys;
        std::string axis;
        float value;
    };
    // Keys on one axis add up and the sum is clamped: W and Up give 1 + 1, read as 1, while A and
    // D give -1 + 1 = 0.
    const std::vector<Case> cases{
        {{"W"}, "Drive Throttle", 1.0f},       {{"Up"}, "Drive Throttle", 1.0f},
        {{"W", "Up"}, "Drive Throttle", 1.0f}, {{"S"}, "Drive Brake", 1.0f},
        {{"A"}, "Drive Steer", -1.0f},         {{"Right"}, "Drive Steer", 1.0f},
        {{"A", "D"}, "Drive Steer", 0.0f},     {{"I"}, "Joystick Move Y", 1.0f},
    };
    // The cases share one engine, so each must release its keys; a W left down would add to the
    // next case's throttle.
    for (const Case& c : cases) {
        std::vector<WindowEvent> down;
        std::vector<WindowEvent> up;
        for (const std::string& name : c.keys) {
            down.push_back(key(Kind::KeyDown, name));
            up.push_back(key(Kind::KeyUp, name));
        }
        frameWith(down);
        EXPECT_FLOAT_EQ(engine().input().axis(c.axis), c.value) << c.keys.front();
        frameWith(up);
        EXPECT_FLOAT_EQ(engine().input().axis(c.axis), 0.0f) << c.keys.front() << " released";
    }
}

TEST_F(PlayControlsTest, PadTriggersAndSticksMoveTheirAxesByHowFarTheyAreMoved) {
    startIn("Snow_GP", 0);
    frameWith({{Kind::PadAxis, "righttrigger", {}, 0.5f}, {Kind::PadAxis, "leftx", {}, -0.25f}});
    EXPECT_FLOAT_EQ(engine().input().axis("Drive Throttle"), 0.5f);
    EXPECT_FLOAT_EQ(engine().input().axis("Drive Steer"), -0.25f);
    // The trigger's 0.5 and the key's 1 add to 1.5, which reads as 1.
    frameWith({{Kind::PadAxis, "righttrigger", {}, 0.5f}, key(Kind::KeyDown, "W")});
    EXPECT_FLOAT_EQ(engine().input().axis("Drive Throttle"), 1.0f) << "the sum, clamped";
}

TEST_F(PlayControlsTest, PauseStopsTimeWhereTheSceneHasNoPauseOfItsOwnAndResumes) {
    startIn("MainMenu_Snow");
    frameWith({key(Kind::KeyDown, "P"), key(Kind::KeyUp, "P")});
    EXPECT_EQ(timeScale(), 0.0f);
    // The same key undoes the pause, so each press must arrive as a full down and up.
    frameWith({key(Kind::KeyDown, "P"), key(Kind::KeyUp, "P")});
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PlayControlsTest, PauseInAMissionPressesItsPauseButtonAndAgainItsResume) {
    startIn("Snow_GP", 0);
    // The mission waits behind its own Play button, so that is clicked before the pause is tried.
    const eng::Vec2 play = centreOf("Canvas/PlayButton");
    frameWith({mouse(Kind::MouseDown, play), mouse(Kind::MouseUp, play)});
    frames(10);
    // Fatal, because a time scale that was already 0 would make the pause check below pass without
    // a pause.
    ASSERT_EQ(timeScale(), 1.0f) << "playing";
    frameWith({key(Kind::KeyDown, "P"), key(Kind::KeyUp, "P")});
    frames(2);
    EXPECT_EQ(timeScale(), 0.0f) << "the mission's pause";
    frameWith({key(Kind::KeyDown, "P"), key(Kind::KeyUp, "P")});
    frames(2);
    EXPECT_EQ(timeScale(), 1.0f) << "resumed through its button";
}

TEST_F(PlayControlsTest, EscapeOnTheLevelListPressesItsBackButton) {
    startIn("LevelSelection");
    frameWith({key(Kind::KeyDown, "Escape"), key(Kind::KeyUp, "Escape")});
    untilScene("ModeSelection");
}

TEST_F(PlayControlsTest, F1TogglesTheHelp) {
    startIn("MainMenu_Snow");
    EXPECT_FALSE(controls_->helpShown());
    frameWith({key(Kind::KeyDown, "F1"), key(Kind::KeyUp, "F1")});
    EXPECT_TRUE(controls_->helpShown());
    frameWith({key(Kind::KeyDown, "F1"), key(Kind::KeyUp, "F1")});
    EXPECT_FALSE(controls_->helpShown());
}

// Away from any button the pointer is a finger: a touch that begins, moves
// and ends, the primary button held meanwhile, and the drag axes moved by
// the way it went (x right, y up, in screen pixels).
TEST_F(PlayControlsTest, ADragAwayFromTheButtonsIsATouchAndMovesTheDragAxes) {
    startIn("Snow_GP", 0);
    // This is (448, 216) in the window, a spot where the press must not land on a button, or it
    // would count as a click and not as a touch.
    const eng::Vec2 from(controlsWindowWidth * 0.7f, controlsWindowHeight * 0.6f);
    frameWith({mouse(Kind::MouseDown, from)});
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::getTouch(0).phase, eng::TouchPhase::Stationary) << "began last frame";
    EXPECT_TRUE(eng::Input::getKey(eng::InputState::primaryPointer));
    // 20 window pixels right and 10 up are 60 and 30 screen pixels.
    controls_->apply(std::vector<WindowEvent>{mouse(Kind::MouseMove, from + eng::Vec2(20, -10))},
                     controlsWindowWidth, controlsWindowHeight);
    // Read before the next frame runs, since a frame moves the touch's phase on, as the Stationary
    // check above shows. Window y grows downwards, so the move by -10 gives a positive Mouse Y.
    EXPECT_EQ(eng::Input::getTouch(0).phase, eng::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(engine().input().axis("Mouse X"), 1.0f) << "60 / 40, clamped";
    EXPECT_FLOAT_EQ(engine().input().axis("Mouse Y"), 30.0f / 40.0f);
    engine().frame();
    // The release is at the point the drag had already reached, so it adds no movement and the
    // axis falls back to 0.
    frameWith({mouse(Kind::MouseUp, from + eng::Vec2(20, -10))});
    EXPECT_EQ(eng::Input::touchCount(), 0);
    EXPECT_FALSE(eng::Input::getKey(eng::InputState::primaryPointer));
    EXPECT_FLOAT_EQ(engine().input().axis("Mouse X"), 0.0f) << "no movement, no drag";
}

// The immediate-mode GUI has no retained boxes: a press on a button it drew
// is a click of that label.
TEST_F(PlayControlsTest, APressOnAGuiButtonClicksItByItsLabel) {
    startIn("AirCombat");
    const eng::Vec2 play = centreOf("Canvas/PlayButton");
    frameWith({mouse(Kind::MouseDown, play), mouse(Kind::MouseUp, play)});
    frames(10);
    // Here the key's down and up go into separate frames, so P is held for one whole frame.
    frameWith({key(Kind::KeyDown, "P")});
    frameWith({key(Kind::KeyUp, "P")});
    frames(2);
    // Stays null when no Resume button was drawn, which the ASSERT below catches before the
    // pointer is used.
    const eng::GuiDraw* resume = nullptr;
    for (const eng::GuiDraw& draw : eng::GUI::drawList()) {
        if (draw.kind == eng::GuiDrawKind::Button && draw.text == "Resume") {
            resume = &draw;
        }
    }
    ASSERT_NE(resume, nullptr) << "the battle's pause screen shows Resume";
    // GUI rectangles are in screen pixels like the retained boxes, so the centre is scaled to the
    // window in the same way as in centreOf.
    const eng::Vec2 at(
        (resume->rect.x + resume->rect.width / 2) * controlsWindowWidth / eng::Screen::width(),
        (resume->rect.y + resume->rect.height / 2) * controlsWindowHeight / eng::Screen::height());
    frameWith({mouse(Kind::MouseDown, at), mouse(Kind::MouseUp, at)});
    // Checked after the frame that follows the events, because the click is injected first and
    // taken while the GUI runs.
    EXPECT_EQ(eng::GUI::lastInjectedClick().label, "Resume");
    EXPECT_EQ(eng::GUI::lastInjectedClick().state, eng::GuiClickState::Taken);
}

} // namespace
