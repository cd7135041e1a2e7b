// Frame time, the time scale and physics steps.
#include "tests/engine/support/SceneTest.h"

#include "engine/time/Time.h"

#include <gmock/gmock.h>

namespace engine_tests {
namespace {

// Hooks in the scene write what they read into seen_, and frame() clears it, runs one engine frame
// and returns it. A scene has to be loaded with loadWatched first, or no hook fills it in.
class FrameTime : public SceneTest {
protected:
    // The deltas start at -1 because 0 is a real reading at time scale 0; -1 means the hook did
    // not run.
    struct Seen {
        float delta = -1;
        float unscaledDelta = -1;
        float fixedStepDelta = -1;
        int fixedSteps = 0;
    };
    // Loads a scene whose probe records what the hooks read each frame.
    void loadWatched(eng::EngineSettings settings = {}) {
        load(
            [this](eng::Scene& s) {
                Probe& watcher = probe(s.createObject("Watcher"), "watcher");
                watcher.then["update"] = [this](Probe&) {
                    seen_.delta = eng::Time::deltaTime();
                    seen_.unscaledDelta = eng::Time::unscaledDeltaTime();
                };
                // The same deltaTime() is read here and in update, since it gives a different
                // value inside a physics step.
                watcher.then["fixedUpdate"] = [this](Probe&) {
                    seen_.fixedStepDelta = eng::Time::deltaTime();
                    ++seen_.fixedSteps;
                };
            },
            settings);
    }
    // Runs one frame and returns what its hooks read.
    Seen frame() {
        // Clearing also discards what the hooks recorded while the scene loaded, so fixedSteps
        // counts this frame alone.
        seen_ = {};
        engine().frame();
        return seen_;
    }
    static eng::EngineSettings step(float realStep) {
        eng::EngineSettings s;
        s.realStep = realStep;
        return s;
    }

private:
    Seen seen_;
};

TEST_F(FrameTime, DeltaTimeIsTheRealStepTimesTheTimeScale) {
    loadWatched(step(0.02f));
    // The last case, 0.02 x 0.00002 = 4e-7, checks that a tiny scale still moves time and is not
    // rounded to 0.
    const struct {
        float scale;
        float delta;
    } cases[] = {{1.0f, 0.02f}, {0.5f, 0.01f}, {2.0f, 0.04f}, {0.0f, 0.0f}, {0.00002f, 4e-7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        eng::Time::setTimeScale(c.scale);
        // The scene is loaded once for all cases and time keeps adding up, so the gain of one
        // frame is measured from here.
        const double timeBefore = eng::Time::timeAsDouble();
        const float realBefore = eng::Time::unscaledTime();
        const Seen seen = frame();
        EXPECT_FLOAT_EQ(seen.delta, c.delta);
        EXPECT_FLOAT_EQ(seen.unscaledDelta, 0.02f);
        // The tolerance is below the smallest expected gain of 4e-7, so a clock that stood still
        // would be noticed.
        EXPECT_NEAR(eng::Time::timeAsDouble() - timeBefore, c.delta, 1e-7);
        EXPECT_NEAR(eng::Time::unscaledTime() - realBefore, 0.02f, 1e-6);
    }
}

TEST_F(FrameTime, ALongRealStepIsClampedToTheMaximumFrameTime) {
    loadWatched(step(1.0f));
    // A step of 1 s is cut to a third of a second before scaling, so the unscaled delta is limited
    // as well.
    const Seen seen = frame();
    EXPECT_FLOAT_EQ(seen.unscaledDelta, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(seen.delta, 1.0f / 3.0f);
}

TEST_F(FrameTime, PhysicsStepsConsumeScaledTime) {
    // A physics step is 0.02 s and at most 8 run in a frame. At scale 0.5 a frame adds 0.01 s, so
    // every second frame has a step. With 0.05 s frames, the 0.01 s left over makes 0.06 s, 3
    // steps; the next 0.05 s gives 2 steps and leaves 0.01 s again.
    const struct {
        float realStep;
        float scale;
        std::vector<int> stepsPerFrame;
    } cases[] =
        {
            {0.02f, 1.0f, {1, 1, 1, 1}},       {0.02f, 2.0f, {2, 2, 2, 2}},
            {0.02f, 0.5f, {0, 1, 0, 1}},       {0.02f, 0.0f, {0, 0, 0, 0}},
            {0.05f, 1.0f, {3, 2, 3, 2}},       // after the landing frame's 2 steps, 0.01 s is left
            {1.0f / 3.0f, 1.0f, {8, 8, 8, 8}}, // 16.7 wanted: capped, the surplus dropped
            {0.2f, 1.0f, {8, 8, 8, 8}},        // 10 wanted: the 2 left over do not carry
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.realStep << " scale " << c.scale);
        // Reloading gives each case a fresh start, so time left over from the previous case cannot
        // shift the pattern.
        loadWatched(step(c.realStep));
        eng::Time::setTimeScale(c.scale);
        std::vector<int> steps;
        for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
            steps.push_back(frame().fixedSteps);
        }
        EXPECT_EQ(steps, c.stepsPerFrame);
    }
}

TEST_F(FrameTime, TheSurplusOfACappedFrameIsNotRunLater) {
    loadWatched(step(0.3f));
    // 0.3 s holds 15 steps; 8 run and the other 7 are dropped.
    EXPECT_EQ(frame().fixedSteps, 8);
    eng::Time::setTimeScale(0.0f);
    EXPECT_EQ(frame().fixedSteps, 0) << "nothing was owed from the capped frame";
    eng::Time::setTimeScale(1.0f);
    // Raising the limit to 20 makes room for carried steps: had the 7 been kept, this frame would
    // run 20 steps instead of its own 15.
    engine().settings().maxPhysicsStepsPerFrame = 20;
    EXPECT_EQ(frame().fixedSteps, 15);
}

TEST_F(FrameTime, InsideAPhysicsStepDeltaTimeIsTheStepLength) {
    loadWatched(step(0.05f));
    eng::Time::setTimeScale(0.5f);
    // Loading leaves 0.01 s, and this frame adds 0.05 x 0.5 = 0.025 s. One step of 0.02 s runs and
    // 0.015 s stays for the next frame.
    const Seen seen = frame();
    EXPECT_FLOAT_EQ(seen.fixedStepDelta, 0.02f);
    EXPECT_FLOAT_EQ(seen.delta, 0.025f) << "the frame's own step outside it";
    // The new length also applies to time already left over: 0.015 + 0.025 = 0.04 s, cut into
    // steps of 0.005 s.
    eng::Time::setFixedDeltaTime(0.005f);
    const Seen finer = frame();
    EXPECT_FLOAT_EQ(finer.fixedStepDelta, 0.005f);
    EXPECT_EQ(finer.fixedSteps, 8) << "0.015 s left over plus this frame's 0.025 s";
}

TEST_F(FrameTime, TheTimeScaleNeverGoesNegative) {
    loadWatched(step(0.02f));
    // A negative scale is held at 0, which stops time instead of running it backwards.
    eng::Time::setTimeScale(-1.0f);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_EQ(frame().delta, 0.0f);
}

TEST_F(FrameTime, HeadlessRunsRepeatFrameForFrame) {
    // At scale 0.7 a frame adds about 0.0117 s, less than a physics step, so frames with and
    // without a step alternate unevenly and a small rounding difference would shift them.
    auto run = [this] {
        loadWatched(step(1.0f / 60.0f));
        eng::Time::setTimeScale(0.7f);
        std::vector<int> steps;
        for (int i = 0; i < 50; ++i) {
            steps.push_back(frame().fixedSteps);
        }
        return std::pair{steps, eng::Time::timeAsDouble()};
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.first, second.first);
    // Compared exactly, not within a tolerance. Time therefore has to start over with each load,
    // and nothing may depend on the real clock.
    EXPECT_EQ(first.second, second.second);
}

} // namespace
} // namespace engine_tests
