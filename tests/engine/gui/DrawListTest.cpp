// What GUI passes draw: each pass's list in drawing order, cleared as the
// next pass starts, and draws that are refused.
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine_tests {
namespace {

using eng::GUI;
using eng::GuiDraw;
using eng::Rect;
using ::testing::HasSubstr;

// Copies the names into owned strings, because the span looks into the GUI's own list, which the
// next pass clears. The copies can still be compared once the frame is over.
std::vector<std::string> names(std::span<const GuiDraw> list) {
    std::vector<std::string> out;
    for (const GuiDraw& d : list) {
        out.emplace_back(d.name);
    }
    return out;
}

class DrawList : public SceneTest {
protected:
    // A painter drawing a stick's background and knob, plus what `more` adds,
    // in every pass; each pass's list is kept as it stands at the pass's end.
    void loadPainter(int passes, std::function<void()> more = {}) {
        eng::EngineSettings settings = withoutPhysics();
        settings.guiPassesPerFrame = passes;
        // The knob is drawn through the overload that takes a texture, and its recorded name comes
        // from the texture, so the name must be set before the first pass runs.
        knob_ = std::make_shared<eng::Texture2D>(4, 4);
        knob_->name = "StickKnob";
        load(
            [this, more](eng::Scene& s) {
                Probe& painter = probe(s.createObject("Painter"), "painter");
                painter.then["onGUI"] = [this, more](Probe&) {
                    GUI::drawTexture(Rect{10, 20, 200, 100}, "StickBack");
                    GUI::drawTexture(Rect{95, 55, 30, 30}, knob_);
                    // The default `more` is an empty std::function, and calling one throws
                    // std::bad_function_call.
                    if (more) {
                        more();
                    }
                    // Taken after `more`, so the snapshot holds everything this hook drew, with
                    // the two stick draws first.
                    passes_.push_back({GUI::passIndex(), names(GUI::drawList())});
                };
            },
            settings);
        // Loading runs a frame of its own, which already fills passes_. Clearing leaves just the
        // passes of the frames a test runs itself.
        passes_.clear();
    }
    struct Pass {
        int index;
        std::vector<std::string> names;
    };
    // Held by the fixture so the texture outlives the frame and a test can compare its address
    // with the recorded pointer.
    std::shared_ptr<eng::Texture2D> knob_;
    std::vector<Pass> passes_;
};

TEST_F(DrawList, EachPassRecordsItsOwnDrawsInOrder) {
    loadPainter(2);
    engine().frame();
    // An assertion rather than an expectation, since the loop below indexes passes_ and would read
    // past its end if a pass were absent.
    ASSERT_EQ(passes_.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(passes_[i].index, i);
        EXPECT_THAT(passes_[i].names, ::testing::ElementsAre("StickBack", "StickKnob"))
            << "pass " << i << " starts from an empty list";
    }
    const std::span<const GuiDraw> last = GUI::drawList();
    ASSERT_EQ(last.size(), 2u) << "after the frame the repaint's list stays readable";
    EXPECT_EQ(last[0].kind, eng::GuiDrawKind::Texture);
    EXPECT_EQ(last[0].rect, (Rect{10, 20, 200, 100}));
    // A draw made by name records no texture pointer; only the draw given a texture object has
    // one.
    EXPECT_EQ(last[0].texture, nullptr);
    EXPECT_EQ(last[1].rect, (Rect{95, 55, 30, 30}));
    EXPECT_EQ(last[1].texture, knob_.get());
    EXPECT_FALSE(GUI::inPass());
}

TEST_F(DrawList, ManyDrawsKeepTheirNames) {
    // The names are temporaries, built per draw and gone after the call, so the recorded names
    // hold only if the list keeps its own text. 400 draws also make the list grow far past the
    // first two entries.
    loadPainter(1, [] {
        for (int i = 0; i < 400; ++i) {
            GUI::drawTexture(Rect{float(i), 0, 1, 1},
                             "a texture with a long name, number " + std::to_string(i));
        }
    });
    engine().frame();
    const std::span<const GuiDraw> list = GUI::drawList();
    // The painter's two stick draws come first, then the 400 added ones, so draw i sits at index i
    // + 2: number 0 at 2 and number 399 at 401.
    ASSERT_EQ(list.size(), 402u);
    EXPECT_EQ(list[2].name, "a texture with a long name, number 0");
    EXPECT_EQ(list[401].name, "a texture with a long name, number 399");
    EXPECT_EQ(list[401].rect.x, 399.0f);
}

TEST_F(DrawList, AFrameWithoutPassesLeavesTheLastList) {
    // The load's own frame has no passes either, so the list was empty before this frame and stays
    // so.
    loadPainter(0);
    engine().frame();
    EXPECT_TRUE(passes_.empty());
    EXPECT_TRUE(GUI::drawList().empty());
}

TEST_F(DrawList, RefusedDrawsAreNamedAndRecordNothing) {
    std::shared_ptr<eng::Texture2D> none;
    loadPainter(1, [&none] {
        GUI::drawTexture(Rect{1, 2, 3, 4}, none);
        GUI::drawTexture(Rect{1, 2, 3, 4}, "");
        GUI::drawTexture(Rect{NAN, 0, 3, 4}, "StickBack");
    });
    // The load's own frame has run the painter once and logged the same three refusals; without
    // this the count below would not be 3.
    eng::Debug::sink().clear();
    engine().frame();
    // The bad draws come after the good ones in the same pass, so this also shows that a refusal
    // leaves earlier entries in place.
    EXPECT_THAT(names(GUI::drawList()), ::testing::ElementsAre("StickBack", "StickKnob"));
    const auto refused = errors();
    ASSERT_EQ(refused.size(), 3u);
    // Errors come in call order: null texture, empty name, then the NaN rectangle. The coordinates
    // are printed with six decimals.
    EXPECT_THAT(refused[0], HasSubstr("GUI.drawTexture at (1.000000, 2.000000, 3.000000, "
                                      "4.000000): no texture given"));
    EXPECT_THAT(refused[1], HasSubstr("no texture name given"));
    EXPECT_THAT(refused[2], HasSubstr("is not numbers"));
}

TEST_F(DrawList, DrawingOutsideAPassIsRefused) {
    loadPainter(1);
    engine().frame();
    eng::Debug::sink().clear();
    GUI::drawTexture(Rect{0, 0, 8, 8}, "Late");
    // The two entries are those of the finished pass: a late draw neither adds to the list nor
    // clears it.
    EXPECT_EQ(GUI::drawList().size(), 2u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("outside a GUI pass: draw from onGUI"));
}

} // namespace
} // namespace engine_tests
