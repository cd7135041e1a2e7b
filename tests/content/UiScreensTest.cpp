// Every screen of the game laid out from ui_layout.json as a player sees it:
// each scene built through the engine, played a few frames and walked as the
// picture draws it, at the design size, a smaller screen and a portrait one.
// Clicks go by screen point, as a mouse or a finger would give them.
#include "content/BuildOrder.h"
#include "content/DataFile.h"
#include "content/DataFolder.h"
#include "content/UiPlacement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"
#include "tests/content/DataCopy.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// A level each gameplay scene plays as it opens: the hunting scene sends a
// snow level back to the mode list.
constexpr int uiScreensHuntingLevel = 10;

// Doubled braces print as single ones, so a full screen reads {0.0, 0.0, 1920.0, 1080.0}: x, y,
// width, height.
std::string uiScreensShow(const eng::Rect& r) {
    return fmt::format("{{{:.1f}, {:.1f}, {:.1f}, {:.1f}}}", r.x, r.y, r.width, r.height);
}

// Measures against the screen size set at the moment of the call. The slack of a hundredth of a
// pixel lets an element flush with an edge pass in spite of float rounding.
bool uiScreensInside(const eng::Rect& r) {
    constexpr float slack = 0.01f;
    return r.x >= -slack && r.y >= -slack &&
           r.x + r.width <= static_cast<float>(eng::Screen::width()) + slack &&
           r.y + r.height <= static_cast<float>(eng::Screen::height()) + slack;
}

// The common part runs from the larger of the left and top edges to the smaller of the right and
// bottom ones. {0, 0, 100, 50} and {80, 20, 100, 50} share {80, 20, 20, 30}. Rectangles that
// merely touch share nothing, so buttons may stand edge to edge.
std::optional<eng::Rect> uiScreensOverlap(const eng::Rect& a, const eng::Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return eng::Rect{left, top, right - left, bottom - top};
}

// Equal edges count as covered, and there is no slack here.
bool uiScreensCovers(const eng::Rect& outer, const eng::Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y &&
           outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
}

// Climbs from the object through its parents; an object counts as within itself.
bool uiScreensWithin(const eng::GameObject& object, const eng::GameObject& ancestor) {
    for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

class UiScreensTest : public testing_support::EngineTest {
protected:
    void open(std::string_view sceneName) {
        // Set before the scene starts, because the level is looked at as the scene opens.
        GlobalScripts::CurrLevelIndex =
            sceneName == SceneNames::GroupGameplay ? uiScreensHuntingLevel : 0;
        start(content::buildOrder(), std::string(sceneName));
        seconds(1.0); // past a gameplay scene's intro, to its Play button
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(scene().name(), sceneName) << "the scene sent the player elsewhere";
    }
    std::vector<eng::UiBox> boxes() {
        // Laid out anew on every call, so the result follows whatever the last tap showed or hid.
        // The persistent scene is included because its elements share the picture with the active
        // one.
        return eng::layOutUi({&engine().persistentScene(), engine().activeScene()});
    }
    // In screen pixels. A function that returns a value cannot use ASSERT, so a missing rectangle
    // is reported with EXPECT and an empty one stands in for it, which keeps the arithmetic below
    // valid.
    eng::Vec2 centreOf(const std::string& path) {
        const std::optional<eng::Rect> r = eng::screenRectOf(object(path));
        EXPECT_TRUE(r.has_value()) << path << " is under no canvas";
        const eng::Rect rect = r.value_or(eng::Rect{});
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
    // Asks what a finger would hit at that point, which may be another button, or null when
    // something that is no button lies on top. Comparing it with button(path) tells whether the
    // button can be reached.
    eng::Button* buttonAtCentreOf(const std::string& path) {
        return eng::buttonAt(boxes(), centreOf(path));
    }
    eng::Button* button(const std::string& path) {
        return object(path).getComponent<eng::Button>();
    }
    // A press at the button's centre, and the frame it lands in.
    void tap(const std::string& path) {
        // The button is looked up by its point on the screen and not by its path, so one hidden
        // beneath something else fails here instead of being clicked all the same.
        eng::Button* hit = buttonAtCentreOf(path);
        ASSERT_EQ(hit, button(path)) << "a tap at the centre of " << path << " reaches "
                                     << (hit != nullptr ? hit->gameObject().path() : "nothing");
        hit->click();
        frames(1);
    }

    // What is shown now: every element at its own rectangle on the screen, and
    // no two buttons over each other unless a backdrop drawn between them
    // covers where they meet.
    void expectAScreenAPlayerCanUse(const std::string& state) {
        SCOPED_TRACE(
            fmt::format("{} at {}x{}", state, eng::Screen::width(), eng::Screen::height()));
        const std::vector<eng::UiBox> shown = boxes();
        // With no elements at all, the loops below would pass without checking anything.
        EXPECT_FALSE(shown.empty());
        for (const eng::UiBox& box : shown) {
            const std::string path = box.object->path();
            EXPECT_TRUE(box.placed) << path << " has no placement";
            EXPECT_TRUE(uiScreensInside(box.rect)) << path << " at " << uiScreensShow(box.rect);
            EXPECT_GT(box.rect.width * box.rect.height, 0.0f) << path << " has no area";
        }
        // The boxes come in drawing order, so b is always drawn after a. Each pair is visited
        // once.
        for (std::size_t a = 0; a < shown.size(); ++a) {
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                if (shown[a].kind != eng::UiBox::Kind::Button ||
                    shown[b].kind != eng::UiBox::Kind::Button) {
                    continue;
                }
                const std::optional<eng::Rect> both =
                    uiScreensOverlap(shown[a].rect, shown[b].rect);
                if (!both) {
                    continue;
                }
                // Looks only at the boxes strictly between the two, those drawn over a and beneath
                // b. Neighbours in the list have none between them, so their overlap is always an
                // error.
                const bool covered = std::any_of(
                    shown.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                    shown.begin() + static_cast<std::ptrdiff_t>(b), [&](const eng::UiBox& over) {
                        // The image has to cover the shared part only, not the whole of the lower
                        // button. In the exit dialog, a backdrop drawn after the menu's buttons
                        // and before its own is what excuses an overlap. A button nested inside
                        // another is never excused.
                        return over.kind == eng::UiBox::Kind::Image &&
                               !uiScreensWithin(*shown[b].object, *shown[a].object) &&
                               uiScreensCovers(over.rect, *both);
                    });
                EXPECT_TRUE(covered)
                    << shown[a].object->path() << " and " << shown[b].object->path()
                    << " overlap at " << uiScreensShow(*both);
            }
        }
    }

    // Everything the layout file places, shown now or not: inside the screen,
    // and apart from the other buttons of the same panel.
    void expectEveryPlacementOnTheScreen() {
        SCOPED_TRACE(fmt::format("{} at {}x{}", scene().name(), eng::Screen::width(),
                                 eng::Screen::height()));
        std::vector<std::pair<const eng::GameObject*, eng::Rect>> buttons;
        int placed = 0;
        for (const eng::GameObject* o : scene().objectsInOrder()) {
            // Only objects with a RectTransform have a placement to check; the rest of the scene
            // is passed over.
            if (o->getComponent<eng::RectTransform>() == nullptr) {
                continue;
            }
            ++placed;
            const std::optional<eng::Rect> rect = eng::screenRectOf(*o);
            // An ASSERT, because the rectangle is dereferenced right after.
            ASSERT_TRUE(rect.has_value()) << o->path() << " is placed under no canvas";
            EXPECT_TRUE(uiScreensInside(*rect)) << o->path() << " at " << uiScreensShow(*rect);
            if (o->getComponent<eng::Button>() != nullptr) {
                buttons.emplace_back(o, *rect);
            }
        }
        EXPECT_GT(placed, 0) << "nothing placed";
        for (std::size_t a = 0; a < buttons.size(); ++a) {
            for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                // Buttons of different panels may share a place, since the panels need not be
                // shown together, so only children of one parent are compared. Cards of a carousel
                // may overlap one another, but a card over a sibling that is no card still fails.
                const bool siblings = buttons[a].first->parent() == buttons[b].first->parent();
                const bool carousel = buttons[a].first->name.starts_with("Card") &&
                                      buttons[b].first->name.starts_with("Card");
                if (siblings && !carousel) {
                    EXPECT_FALSE(uiScreensOverlap(buttons[a].second, buttons[b].second))
                        << buttons[a].first->path() << " and " << buttons[b].first->path();
                }
            }
        }
    }
};

TEST_F(UiScreensTest, EveryScreenShowsItsElementsApartAndInsideTheScreen) {
    for (const auto& [width, height] :
         {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{1080, 1920}}) {
        for (const std::string_view name : SceneNames::all) {
            // The size is set before the scene opens, so the scene is at that size from its first
            // frame.
            eng::Screen::setSize(width, height);
            open(name);
            expectAScreenAPlayerCanUse(std::string(name));
            expectEveryPlacementOnTheScreen();
        }
    }
}

TEST_F(UiScreensTest, TheMainMenuPutsPlayBigInTheMiddleAndTheOthersInARowBelow) {
    open(SceneNames::MainMenu);
    const eng::Rect play = *eng::screenRectOf(object("Canvas/PlayBtn"));
    const eng::Vec2 middle = centreOf("Canvas/PlayBtn");
    // These numbers belong to the 1920 by 1080 design size, whose middle is (960, 540). Across,
    // the button must be centred to a pixel; up and down it may stray by 120.
    EXPECT_NEAR(middle.x, 960.0f, 1.0f);
    EXPECT_NEAR(middle.y, 540.0f, 120.0f);
    // Below zero means no button has been seen yet, so the first one sets the row and is compared
    // with nothing.
    float rowY = -1.0f;
    float lastX = 0.0f;
    for (const char* other : {"ContinueBtn", "RateBtn", "MoreGamesBtn", "ExitBtn"}) {
        const eng::Rect r = *eng::screenRectOf(object(std::string("Canvas/") + other));
        EXPECT_LT(r.width * r.height, play.width * play.height / 2) << other;
        EXPECT_GT(r.y, play.y + play.height) << other << " lies below Play";
        if (rowY >= 0.0f) {
            EXPECT_FLOAT_EQ(r.y, rowY) << other << " is in the row";
            EXPECT_GT(r.x, lastX) << other << " follows the one before";
        }
        rowY = r.y;
        lastX = r.x;
    }
}

// The exit dialog's dimmed backdrop covers the menu: a tap on Play reaches
// nothing while it shows, its own buttons work, and No gives the menu back.
TEST_F(UiScreensTest, TheExitDialogTakesTapsFromTheMenuBeneathUntilItCloses) {
    open(SceneNames::MainMenu);
    // Shows that Play can be reached before the dialog opens, so the null found later is the
    // dialog's doing.
    EXPECT_EQ(buttonAtCentreOf("Canvas/PlayBtn"), button("Canvas/PlayBtn"));
    tap("Canvas/ExitBtn");
    ASSERT_TRUE(active("Canvas/dialogexit"));
    expectAScreenAPlayerCanUse("the exit dialog");
    EXPECT_EQ(buttonAtCentreOf("Canvas/PlayBtn"), nullptr) << "under the dialog's backdrop";
    EXPECT_EQ(buttonAtCentreOf("Canvas/dialogexit/YesBtn"), button("Canvas/dialogexit/YesBtn"));
    tap("Canvas/dialogexit/NoBtn");
    EXPECT_FALSE(active("Canvas/dialogexit"));
    EXPECT_EQ(buttonAtCentreOf("Canvas/PlayBtn"), button("Canvas/PlayBtn"));
}

TEST_F(UiScreensTest, TheScreensAPlayerOpensByTappingStayApartAndInsideTheScreen) {
    open(SceneNames::ModeList);
    tap("Canvas/missions");
    expectAScreenAPlayerCanUse("the mode list's entries");

    open(SceneNames::SnowGameplay);
    tap("Canvas/PlayButton");
    // Gives the level half a second to get going after Play before its screen is judged.
    seconds(0.5);
    expectAScreenAPlayerCanUse("a snow level in play");
    tap("Canvas/PauseBtn");
    expectAScreenAPlayerCanUse("a paused snow level");
    EXPECT_EQ(buttonAtCentreOf("Canvas/LoaderUIbtn"), nullptr) << "under the pause backdrop";
    tap("Canvas/pausedPanel/ResumeBtn");
    EXPECT_FALSE(active("Canvas/pausedPanel"));

    open(SceneNames::GroupGameplay);
    tap("Canvas/PlayButton");
    seconds(0.5);
    expectAScreenAPlayerCanUse("a hunting level in play");
}

TEST_F(UiScreensTest, TheSnowHudKeepsTheTimerTopCentreAndTheControlsAtTheEdges) {
    open(SceneNames::SnowGameplay);
    const eng::Rect timer = *eng::screenRectOf(object("Canvas/TimerText"));
    EXPECT_NEAR(timer.x + timer.width / 2, 960.0f, 1.0f);
    EXPECT_LT(timer.y + timer.height, 200.0f);
    for (const char* control : {"BoomUpBtn", "BoomDownBtn", "ArmUpBtn", "ArmDownBtn", "MoveLeftBtn",
                                "MoveRightBtn", "BucketFillBtn", "BucketEmptyBtn"}) {
        const eng::Rect r =
            *eng::screenRectOf(object(std::string("Canvas/ElevatorControls/") + control));
        // The outer quarters of a 1920 wide screen: 480 is a quarter, and 1440 is 1920 less 480. A
        // control passes if it starts in the left quarter or ends in the right one, so one from
        // 400 to 600 is near enough.
        const bool nearASide = r.x < 480.0f || r.x + r.width > 1440.0f;
        EXPECT_TRUE(nearASide) << control << " within a thumb's reach of a side";
        EXPECT_GT(r.y, 540.0f) << control << " in the lower half";
    }
}

// A wrong entry of the layout file fails the build of its scene with the file
// and the field in the message.
TEST_F(UiScreensTest, AWrongPlacementFailsTheScenesBuildNamingTheFileAndField) {
    const struct {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    } cases[] = {
        {"a path the scene lacks",
         [](nlohmann::json& j) {
             j["scenes"]["MainMenu_Snow"]["objects"]["Canvas/NoSuchBtn"] = {{"anchor", {0, 0}}};
         },
         "the scene has no object \"Canvas/NoSuchBtn\""},
        {"an anchor past the parent",
         [](nlohmann::json& j) {
             // Anchors are fractions of the parent, from 0 to 1, and index 1 in the message is the
             // y value.
             j["scenes"]["MainMenu_Snow"]["objects"]["Canvas/PlayBtn"]["anchor"] = {0.5, 1.5};
         },
         "Canvas/PlayBtn.anchor[1]: 1.5 is outside 0..1"},
        {"a size that is no pair",
         [](nlohmann::json& j) {
             j["scenes"]["MainMenu_Snow"]["objects"]["Canvas/PlayBtn"]["size"] = {600};
         },
         "Canvas/PlayBtn.size: expected two numbers [x, y]"},
        {"a misspelt field",
         [](nlohmann::json& j) {
             // The name is wrong on purpose: an unknown field must be refused, not passed over, or
             // a slip of the keyboard would quietly leave an element at its old size.
             j["scenes"]["MainMenu_Snow"]["objects"]["Canvas/PlayBtn"]["sise"] = {1, 2};
         },
         "Canvas/PlayBtn.sise: unknown field"},
        {"anchors the wrong way round",
         [](nlohmann::json& j) {
             // Replaces the whole entry, so the shipped fields do not stay beside the new ones.
             // Only x is the wrong way round, 0.6 to 0.4; y is 0.5 in both.
             j["scenes"]["MainMenu_Snow"]["objects"]["Canvas/PlayBtn"] = {
                 {"anchorMin", {0.6, 0.5}}, {"anchorMax", {0.4, 0.5}}};
         },
         "Canvas/PlayBtn.anchorMax: lies left of or above anchorMin"},
        {"a group nobody wrote",
         [](nlohmann::json& j) { j["scenes"]["MainMenu_Snow"]["uses"].push_back("nope"); },
         "groups.nope: missing"},
        {"a scene the file leaves out",
         [](nlohmann::json& j) { j["scenes"].erase("MainMenu_Snow"); },
         "scenes.MainMenu_Snow: missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so each scene is built with a single mistake in its data.
        const content_testing::DataCopy data;
        data.change(std::string(content::uiLayoutFile), c.change);
        content::DataFolder::use(data.folder());
        // Started directly and not through open(), which asserts that the scene came up.
        start(content::buildOrder(), std::string(SceneNames::MainMenu));
        frames(1);
        // One error line must hold all three texts; other errors beside it do not matter.
        EXPECT_THAT(log().texts(eng::LogLevel::Error),
                    ::testing::Contains(AllOf(HasSubstr("scene \"MainMenu_Snow\" failed to build"),
                                              HasSubstr("ui_layout.json"), HasSubstr(c.message))));
        // Emptied so that the next case finds only its own errors.
        eng::Debug::sink().clear();
    }
}

} // namespace
