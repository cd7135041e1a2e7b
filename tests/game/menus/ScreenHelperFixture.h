#pragma once
// The small screen helpers on a menu scene stepped by 1/64 s a frame (a power
// of two, so times add up exactly): the scene under test lands on the first
// frame, then the test steps it by frames or seconds.
#include "tests/game/menus/MenuFixture.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <string>

namespace menu_tests {

class ScreenHelperTest : public MenuTest {
protected:
    static constexpr float Step = 1.0f / 64.0f;

    void openTimed(const Build& build, const std::function<void()>& beforeLanding = {}) {
        eng::EngineSettings settings;
        settings.realStep = Step;
        start(menuScenes({{"MainMenu_Snow", build}}), "MainMenu_Snow", settings);
        if (beforeLanding) {
            beforeLanding();
        }
        engine().frame();
    }

    eng::Transform& at(const std::string& path) { return object(path).transform(); }

    // True when two rotations turn alike (q and -q are the same turn).
    static bool sameTurn(eng::Quat a, eng::Quat b) {
        return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
    }
};

} // namespace menu_tests
