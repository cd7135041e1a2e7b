// Labels, buttons and skins in the GUI passes, textures at their own size,
// and clicks injected by a button's label.
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine_tests {
namespace {

using eng::GUI;
using eng::GuiAlignment;
using eng::GuiClickState;
using eng::GuiDraw;
using eng::GuiDrawKind;
using eng::Rect;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A draw as a line, so a pass's list compares as a whole.
std::string line(const GuiDraw& d) {
    // Indexed by the enum's numeric value, so the order of these words must follow GuiDrawKind.
    const char* kinds[] = {"texture", "label", "button"};
    std::string out = kinds[static_cast<int>(d.kind)];
    // A texture is told apart by its name, a label or button by its text.
    out += " " + std::string(d.kind == GuiDrawKind::Texture ? d.name : d.text);
    // The casts drop any fraction, so rectangles that differ by less than a pixel can give the
    // same line. The tests here use whole numbers: a Rect{810, 590, 300, 40} becomes "@810,590
    // 300x40".
    out += " @" + std::to_string(int(d.rect.x)) + "," + std::to_string(int(d.rect.y)) + " " +
           std::to_string(int(d.rect.width)) + "x" + std::to_string(int(d.rect.height));
    // Textures have no text style, so their lines end after the size.
    if (d.kind != GuiDrawKind::Texture) {
        out +=
            " " + std::string(eng::alignmentName(d.alignment)) + " " + std::to_string(d.fontSize);
    }
    return out + (d.clicked ? " clicked" : "");
}

// Turns the list into owned strings, which stay valid when the next pass clears the GUI's list.
std::vector<std::string> lines(std::span<const GuiDraw> list) {
    std::vector<std::string> out;
    for (const GuiDraw& d : list) {
        out.push_back(line(d));
    }
    return out;
}

class ImmediateGui : public SceneTest {
protected:
    // One behaviour whose onGUI runs `paint` in every pass; what each pass
    // drew is kept as it stands at the end of the painter's hook.
    void loadPainter(int passes, std::function<void()> paint) {
        eng::EngineSettings settings = withoutPhysics();
        settings.guiPassesPerFrame = passes;
        load(
            [this, paint](eng::Scene& s) {
                Probe& painter = probe(s.createObject("Painter"), "painter");
                // `paint` is copied into the hook, but what it captures by reference is not. The
                // locals of a test must therefore live as long as frames are run.
                painter.then["onGUI"] = [this, paint](Probe&) {
                    paint();
                    passes_.push_back(lines(GUI::drawList()));
                };
            },
            settings);
        // The load has already run a frame and recorded its passes; these are dropped, though
        // changes `paint` made to the skin or to captured variables remain.
        passes_.clear();
    }
    // Runs one frame and returns a copy of its passes alone, since the passes of earlier frames
    // are cleared first.
    std::vector<std::vector<std::string>> frame() {
        passes_.clear();
        engine().frame();
        return passes_;
    }
    // The outer index is the pass, the inner one the draw within it.
    std::vector<std::vector<std::string>> passes_;
};

TEST_F(ImmediateGui, LabelsAndButtonsAreRecordedWithTheirStyleInEachPass) {
    loadPainter(2, [] {
        // Changes the current skin in place. The change outlives the pass, but each pass sets the
        // same values, so both lists match.
        GUI::skin().label.alignment = GuiAlignment::MiddleCentre;
        GUI::skin().label.fontSize = 30;
        GUI::label(Rect{0, 550, 1920, 30}, "Pause");
        // A style given with the call replaces the skin's label style for that call only; the
        // empty label below is back to middle-centre 30.
        GUI::label(Rect{10, 10, 200, 40}, "3/10", eng::GUIStyle{GuiAlignment::UpperRight, 16});
        // Buttons take the skin's button style, so the label changes above leave it at
        // middle-centre 14.
        GUI::button(Rect{810, 590, 300, 40}, "Resume");
        // Empty text is recorded, not refused. Its line has two spaces after "label", as the text
        // between them is empty.
        GUI::label(Rect{0, 0, 10, 10}, "");
    });
    const std::vector<std::string> expected = {
        "label Pause @0,550 1920x30 middle-centre 30",
        "label 3/10 @10,10 200x40 upper-right 16",
        "button Resume @810,590 300x40 middle-centre 14",
        "label  @0,0 10x10 middle-centre 30",
    };
    EXPECT_THAT(frame(), ElementsAre(expected, expected)) << "each pass starts from an empty list";
    EXPECT_EQ(lines(GUI::drawList()), expected) << "the last pass stays readable after the frame";
    EXPECT_FALSE(GUI::inPass());
}

TEST_F(ImmediateGui, TheSkinSetHoldsUntilAnotherIsSet) {
    auto hud = std::make_shared<eng::GUISkin>();
    hud->name = "HudSkin";
    hud->label = {GuiAlignment::LowerLeft, 22};
    hud->button = {GuiAlignment::UpperCentre, 18};
    bool useHud = true;
    // Captured by reference, so flipping useHud between frames changes what the next frame sets.
    loadPainter(1, [&] {
        GUI::label(Rect{0, 0, 50, 20}, "before");
        GUI::setSkin(useHud ? hud : nullptr);
        GUI::label(Rect{0, 0, 50, 20}, "after");
        GUI::button(Rect{0, 0, 50, 20}, "Go");
    });
    GUI::setSkin(nullptr); // the load's frame set it already
    // A new skin takes effect at the call: "before" still has the built-in style, while the draws
    // after setSkin in the same pass use the HUD's.
    EXPECT_THAT(frame(), ElementsAre(ElementsAre("label before @0,0 50x20 upper-left 14",
                                                 "label after @0,0 50x20 lower-left 22",
                                                 "button Go @0,0 50x20 upper-centre 18")));
    // Compares addresses: the skin in use is the very object handed over, not a copy.
    EXPECT_EQ(&GUI::skin(), hud.get());
    useHud = false;
    EXPECT_THAT(frame(), ElementsAre(ElementsAre("label before @0,0 50x20 lower-left 22",
                                                 "label after @0,0 50x20 upper-left 14",
                                                 "button Go @0,0 50x20 middle-centre 14")))
        << "the skin carries into the next frame; nullptr is the built-in skin again";
}

TEST_F(ImmediateGui, ResetRestoresTheBuiltInSkin) {
    // The built-in skin is edited first and then replaced, so the reset has to undo both: putting
    // the old skin back alone would leave its font size at 40.
    GUI::skin().label.fontSize = 40;
    GUI::setSkin(std::make_shared<eng::GUISkin>());
    eng::resetStatics();
    EXPECT_EQ(GUI::skin().label.fontSize, eng::GUIStyle::defaultFontSize);
    EXPECT_EQ(GUI::skin().label.alignment, GuiAlignment::UpperLeft);
    EXPECT_EQ(GUI::skin().button.alignment, GuiAlignment::MiddleCentre);
}

TEST_F(ImmediateGui, ATextureDrawnAtItsOwnSizeTakesItsWidthAndHeight) {
    auto logo = std::make_shared<eng::Texture2D>(64, 32);
    logo->name = "Logo";
    std::shared_ptr<eng::Texture2D> none;
    loadPainter(1, [&] {
        // With a point instead of a rectangle the size comes from the texture, so a 64 by 32 logo
        // at (928, 390) is recorded as 64x32.
        GUI::drawTexture(eng::Vec2{928, 390}, logo);
        // With no texture there is no size to take, so the refusal names just the point.
        GUI::drawTexture(eng::Vec2{1, 2}, none);
    });
    // Drops the refusal logged by the load's own frame, so that one error is left to check.
    eng::Debug::sink().clear();
    EXPECT_THAT(frame(), ElementsAre(ElementsAre("texture Logo @928,390 64x32")));
    EXPECT_EQ(GUI::drawList()[0].texture, logo.get());
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("GUI.drawTexture at (1.000000, 2.000000): no "
                                                "texture given")));
}

TEST_F(ImmediateGui, BadLabelsAndButtonsAreRefusedNamingThem) {
    // The smallest font size accepted is 1, so 0 is the nearest refused value.
    eng::GUIStyle tiny{GuiAlignment::UpperLeft, 0};
    bool clicked = false;
    loadPainter(1, [&] {
        GUI::label(Rect{NAN, 0, 10, 10}, "Score");
        GUI::label(Rect{0, 0, 10, 10}, "Health", tiny);
        // This button call takes no style, so the bad size goes in through the skin. The skin
        // outlives the pass, hence the 14 put back after the call.
        GUI::skin().button.fontSize = -3;
        // The call stands left of ||, so the button is drawn in each frame even once `clicked` is
        // true. The other way round, short-circuiting would skip it.
        clicked = GUI::button(Rect{0, 0, 10, 10}, "Resume") || clicked;
        GUI::skin().button.fontSize = 14;
    });
    // A click is waiting for this label, so the test can tell a button that was refused from one
    // that was merely not clicked.
    GUI::injectClick("Resume");
    eng::Debug::sink().clear();
    // One pass ran and its list is empty: none of the three refused draws left an entry.
    EXPECT_THAT(frame(), ElementsAre(::testing::IsEmpty()));
    EXPECT_FALSE(clicked);
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::RefusedNotDrawn)
        << "a refused button takes no click";
    // One error per refused call, in call order. The rectangle's message has no label text, while
    // the font size messages quote it.
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr("GUI.label: the rectangle (nan, 0.000000, 10.000000, "
                                      "10.000000) is not numbers"),
                            HasSubstr("GUI.label \"Health\" at (0.000000, 0.000000, 10.000000, "
                                      "10.000000): the font size 0 is below 1"),
                            HasSubstr("GUI.button \"Resume\" at (0.000000, 0.000000, 10.000000, "
                                      "10.000000): the font size -3 is below 1")));

    // Starts afresh for the calls made after the frame, where no pass is open.
    eng::Debug::sink().clear();
    // Outside a pass a button reports an error and returns false, so a caller sees it as not
    // clicked.
    EXPECT_FALSE(GUI::button(Rect{0, 0, 10, 10}, "Resume"));
    GUI::label(Rect{0, 0, 10, 10}, "Late");
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("GUI.button at"), HasSubstr("GUI.label at")));
    EXPECT_THAT(errors()[1], HasSubstr("outside a GUI pass: draw from onGUI"));
}

// Which passes draw the "Resume" button, and which pass's button returns true.
struct ClickCase {
    // Used both as the printed case and, with underscores, as the test's name, so it must be
    // unique among the cases.
    const char* what;
    // A pass may be listed more than once: {1, 1} draws the button twice in pass 1.
    std::vector<int> drawnIn;
    // Holds one entry per draw, in drawing order, so its length equals that of drawnIn.
    std::vector<bool> returned; // per pass that draws it
    GuiClickState state;
    // The pass that took the click, or -1 when none did.
    int pass;
};

// GoogleTest finds this by its name and argument type, and prints the case's words in place of its
// raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.what;
}

// Adds the parameter to the fixture in a class of its own, so the plain ImmediateGui tests still
// run once and without one.
class InjectedClick : public ImmediateGui, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(InjectedClick, IsTakenByTheFirstPassThatDrawsTheButton) {
    const ClickCase& c = GetParam();
    std::vector<bool> returned;
    loadPainter(3, [&] {
        const int pass = GUI::passIndex();
        // Drawn before "Resume" in all three passes, so a click that went to whichever button came
        // first, and not by label, would be lost here.
        GUI::button(Rect{0, 0, 300, 40}, "Main menu");
        // Draws once per matching entry. For {1, 1} nothing is drawn in pass 0, then pass 1 draws
        // twice and records true and false.
        for (int drawn : c.drawnIn) {
            if (drawn == pass) {
                returned.push_back(GUI::button(Rect{0, 50, 300, 40}, "Resume"));
            }
        }
    });
    returned.clear(); // the load's own frame
    GUI::injectClick("Resume");
    // Injecting decides nothing by itself; the state is settled by the frame that follows.
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::Pending);
    engine().frame();
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(GUI::lastInjectedClick().state, c.state);
    // For "a later pass" the button appears in pass 2 alone, so passes 0 and 1 must leave the
    // click pending. A refusal can be settled only after the last pass.
    EXPECT_EQ(GUI::lastInjectedClick().pass, c.pass);
    EXPECT_EQ(GUI::lastInjectedClick().label, "Resume");

    returned.clear();
    engine().frame();
    // The button is drawn as often as before but each call returns false; {0, 1, 2} gives three.
    // With no draws both vectors are empty.
    EXPECT_EQ(returned, std::vector<bool>(c.drawnIn.size(), false)) << "one frame only";
    EXPECT_EQ(GUI::lastInjectedClick().state, c.state) << "settled for good";
}

INSTANTIATE_TEST_SUITE_P(
    Passes, InjectedClick,
    ::testing::Values(
        ClickCase{"every pass", {0, 1, 2}, {true, false, false}, GuiClickState::Taken, 0},
        ClickCase{"a later pass", {2}, {true}, GuiClickState::Taken, 2},
        ClickCase{"twice in one pass", {1, 1}, {true, false}, GuiClickState::Taken, 1},
        ClickCase{"no pass", {}, {}, GuiClickState::RefusedNotDrawn, -1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "every pass" becomes
        // "every_pass".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ImmediateGui, AClickIsTrueInExactlyOnePassOfTheNextFrame) {
    std::vector<std::string> seen;
    bool injectInPass = false;
    loadPainter(2, [&] {
        if (GUI::button(Rect{810, 590, 300, 40}, "Resume")) {
            seen.push_back("frame " + std::to_string(eng::Time::frameCount()) + " pass " +
                           std::to_string(GUI::passIndex()));
        }
        // Checked after the button call, so pass 0 has already drawn its button when the click is
        // injected.
        if (injectInPass) {
            // Switched off before injecting, so a single click is sent and pass 1 does not send
            // another.
            injectInPass = false;
            GUI::injectClick("Resume");
        }
    });
    // The count goes up by one for the coming frame, so this is the number the painter will see in
    // it.
    const std::uint64_t first = eng::Time::frameCount() + 1;
    GUI::injectClick("Resume");
    frame();
    // The readable list is that of pass 1, the last pass. The click went to pass 0, whose stored
    // lines are checked next.
    EXPECT_THAT(lines(GUI::drawList()),
                ElementsAre("button Resume @810,590 300x40 middle-centre 14"))
        << "the repaint's button returned false";
    EXPECT_THAT(passes_[0], ElementsAre("button Resume @810,590 300x40 middle-centre 14 clicked"));

    injectInPass = true; // during pass 0: not this frame's pass 1, the next frame's pass 0
    frame();
    frame();
    // The frame after `first` injects the click but does not take it, so the second entry is first
    // + 2, again in pass 0.
    EXPECT_THAT(seen, ElementsAre("frame " + std::to_string(first) + " pass 0",
                                  "frame " + std::to_string(first + 2) + " pass 0"));
}

TEST_F(ImmediateGui, AClickForAButtonNotDrawnIsRefusedAndNotCarriedOver) {
    bool drawResume = false;
    int clicks = 0;
    loadPainter(2, [&] {
        // While drawResume is false, && stops before the call, so the button is not drawn at all.
        if (drawResume && GUI::button(Rect{0, 0, 300, 40}, "Resume")) {
            ++clicks;
        }
        GUI::button(Rect{0, 50, 300, 40}, "resume"); // labels match exactly
    });
    GUI::injectClick("Resume");
    frame();
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::RefusedNotDrawn);
    // The button now appears, one frame after the click was refused. A click that was kept would
    // be counted here.
    drawResume = true;
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::RefusedNotDrawn);
}

TEST_F(ImmediateGui, ALaterInjectionReplacesAPendingOne) {
    std::vector<std::string> clicked;
    loadPainter(2, [&] {
        // Both buttons are drawn in each pass, so the replaced click would show up in `clicked` if
        // it were still waiting.
        for (const char* label : {"Resume", "Main menu"}) {
            if (GUI::button(Rect{0, 0, 300, 40}, label)) {
                clicked.emplace_back(label);
            }
        }
    });
    // Loading ran a frame with both buttons and no click; a frame alone does not change the state.
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::None);
    GUI::injectClick("Resume");
    GUI::injectClick("Main menu");
    frame();
    EXPECT_THAT(clicked, ElementsAre("Main menu"));
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::Taken);
}

TEST_F(ImmediateGui, AClickNeedsALabel) {
    // An empty label throws at the call, unlike a refused draw, which is logged and lets the pass
    // go on.
    EXPECT_THAT([] { GUI::injectClick(""); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("GUI.injectClick")));
    // The throw comes before anything is stored, so no click is left pending.
    EXPECT_EQ(GUI::lastInjectedClick().state, GuiClickState::None);
}

} // namespace
} // namespace engine_tests
