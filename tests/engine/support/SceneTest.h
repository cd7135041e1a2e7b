#pragma once
// A fixture for engine tests: loads one scene made by the test's own builder
// and runs its first frame, with probes to watch the hooks.
#include "engine/core/Scene.h"
#include "tests/engine/support/Journal.h"
#include "tests/engine/support/Probe.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <string>
#include <utility>

namespace engine_tests {

class SceneTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    // Starts an engine whose only scene is made by `build`, and lands it.
    eng::Engine& load(Build build, eng::EngineSettings settings = {}) {
        eng::Engine& e = start(eng::SceneRegistry().add("Main", std::move(build)), {}, settings);
        e.frame();
        return e;
    }
    // Settings whose every frame runs exactly one physics step.
    static eng::EngineSettings onePhysicsStepPerFrame() {
        eng::EngineSettings s;
        s.realStep = 0.02f;
        return s;
    }
    // Settings with no physics step at all, for journals of the other hooks.
    static eng::EngineSettings withoutPhysics() {
        eng::EngineSettings s;
        s.maxPhysicsStepsPerFrame = 0;
        return s;
    }
    static Probe& probe(eng::GameObject& o, std::string label) {
        return o.addComponent<Probe>(std::move(label));
    }
    void frames(int n) { engine().runFrames(n); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

} // namespace engine_tests
