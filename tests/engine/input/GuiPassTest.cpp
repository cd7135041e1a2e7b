// GUI passes per frame, and keys that read as down in every pass of their frame.
#include "tests/engine/support/SceneTest.h"

#include "engine/input/Input.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

using ::testing::ElementsAre;

class GuiPasses : public SceneTest {
protected:
    // What one probe reads in every hook of interest, as "hook pass P: down" lines.
    void loadReader(int passes) {
        // The pass count is part of the settings given at load, so a test that wants another count
        // loads again.
        eng::EngineSettings settings = withoutPhysics();
        settings.guiPassesPerFrame = passes;
        load(
            [this](eng::Scene& s) {
                Probe& reader = probe(s.createObject("Reader"), "reader");
                reader.then["update"] = [this](Probe&) {
                    read("update");
                };
                reader.then["onGUI"] = [this](Probe&) {
                    read("onGUI");
                };
            },
            settings);
        // Drops the lines from the frame that loading runs itself.
        seen_.clear();
    }
    void read(const std::string& hook) {
        // The pass number is also read from update, outside the passes, where the tests expect 0.
        std::string line = hook + " " + std::to_string(engine().guiPass()) + ":";
        // The three queries are independent and their words are added in a fixed order, so a line
        // may hold several, as in "onGUI 1: down up", or none, as in "onGUI 1:".
        line += eng::Input::getKeyDown("P") ? " down" : "";
        line += eng::Input::getKey("P") ? " held" : "";
        line += eng::Input::getKeyUp("P") ? " up" : "";
        seen_.push_back(line);
    }
    // Clears first, so the result is the update line followed by one line per pass of this frame.
    std::vector<std::string> frame() {
        seen_.clear();
        engine().frame();
        return seen_;
    }

private:
    std::vector<std::string> seen_;
};

TEST_F(GuiPasses, OnGuiRunsTheSetNumberOfPassesEachFrame) {
    for (int passes : {1, 2, 3, 5}) {
        loadReader(passes);
        // The load's own frame has already written its onGUI calls to the journal, and they would
        // be counted too.
        Journal::clear();
        engine().frame();
        EXPECT_EQ(Journal::count("reader.onGUI"), static_cast<std::size_t>(passes)) << passes;
    }
    // Zero is a valid setting: onGUI is not called at all, while update still runs once.
    loadReader(0);
    Journal::clear();
    engine().frame();
    EXPECT_EQ(Journal::count("reader.onGUI"), 0u);
    EXPECT_EQ(Journal::count("reader.update"), 1u);
}

TEST_F(GuiPasses, AKeyGoesDownInEveryPassOfOneFrameOnly) {
    loadReader(3);
    // Pressed between frames, so update and all three passes of the next frame see the same press.
    engine().input().pressKey("P");
    EXPECT_THAT(frame(), ElementsAre("update 0: down held", "onGUI 0: down held",
                                     "onGUI 1: down held", "onGUI 2: down held"));
    // With no new input the press has aged: the key is still held but no longer reads as down.
    EXPECT_THAT(frame(),
                ElementsAre("update 0: held", "onGUI 0: held", "onGUI 1: held", "onGUI 2: held"));
    engine().input().pressKey("P"); // already held: not down again
    EXPECT_THAT(frame(),
                ElementsAre("update 0: held", "onGUI 0: held", "onGUI 1: held", "onGUI 2: held"));
    engine().input().releaseKey("P");
    // In the frame after the release the key reads as up in each hook and already no longer as
    // held.
    EXPECT_THAT(frame(), ElementsAre("update 0: up", "onGUI 0: up", "onGUI 1: up", "onGUI 2: up"));
    EXPECT_THAT(frame(), ElementsAre("update 0:", "onGUI 0:", "onGUI 1:", "onGUI 2:"));
}

TEST_F(GuiPasses, APressAndReleaseBetweenFramesStillReadsDownOnce) {
    loadReader(2);
    engine().input().pressKey("P");
    engine().input().releaseKey("P");
    // Both changes fall before the same frame, so down and up are both reported. "held" is absent
    // because the key is already released when the frame reads it.
    EXPECT_THAT(frame(), ElementsAre("update 0: down up", "onGUI 0: down up", "onGUI 1: down up"));
    EXPECT_THAT(frame(), ElementsAre("update 0:", "onGUI 0:", "onGUI 1:"));
}

TEST_F(GuiPasses, AxesAndButtonsReadWhatWasSet) {
    loadReader(2);
    engine().input().setAxis("Horizontal", -0.5f);
    engine().input().pressButton("Fire1");
    // Axes can be read as soon as they are set, with no frame between, and here the raw and plain
    // readings agree.
    EXPECT_EQ(eng::Input::getAxis("Horizontal"), -0.5f);
    EXPECT_EQ(eng::Input::getAxisRaw("Horizontal"), -0.5f);
    // An axis that was never set reads as zero and is not an error.
    EXPECT_EQ(eng::Input::getAxis("Vertical"), 0.0f);
    // The button already reads as down before the frame runs. That frame uses up the down state,
    // and only the held state is left after it.
    EXPECT_TRUE(eng::Input::getButtonDown("Fire1"));
    engine().frame();
    EXPECT_FALSE(eng::Input::getButtonDown("Fire1"));
    EXPECT_TRUE(eng::Input::getButton("Fire1"));
    EXPECT_EQ(eng::Input::getAxis("Horizontal"), -0.5f) << "axes hold until changed";
}

} // namespace
} // namespace engine_tests
