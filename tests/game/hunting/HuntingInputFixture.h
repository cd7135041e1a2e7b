#pragma once
// The hunting mode's input tests: one scene made by the test's builder,
// stepped by 1/64 s a frame (a power of two, so times add up exactly), on a
// 1280 x 720 screen. Touches are set between frames and read by the frame
// that follows; the helpers step a finger the way a player would.
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <string>
#include <vector>

namespace hunting_tests {

class HuntingInputTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;
    static constexpr float Step = 1.0f / 64.0f;
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 720;

    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(ScreenWidth, ScreenHeight);
    }

    // Lands the scene made by `build` on the first frame.
    void open(Build build) {
        eng::EngineSettings settings;
        settings.realStep = Step;
        start(eng::SceneRegistry().add("Hunt", std::move(build)), "Hunt", settings);
        engine().frame();
    }
    void frame() { engine().frame(); }

    eng::InputState& input() { return engine().input(); }
    // Screen pixels, origin bottom-left, y up: where a GUI point (y down) is.
    static eng::Vec2 screenPoint(eng::Vec2 gui) {
        return {gui.x, static_cast<float>(ScreenHeight) - gui.y};
    }

    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

} // namespace hunting_tests
