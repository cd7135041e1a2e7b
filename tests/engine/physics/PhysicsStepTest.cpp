// The physics step length set by the game at run time, as the bullet camera
// sets it: a near-frozen step runs at most eight steps a frame, the time it
// could not run is dropped rather than owed, and the normal step comes back
// as if nothing had happened.
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine_tests {
namespace {

using eng::Time;

class StepLength : public PhysicsTest {
protected:
    // 60 frames a second of real time, like a device; a box falls freely.
    void SetUp() override {
        PhysicsTest::SetUp();
        load(
            [this](eng::Scene& s) {
                eng::GameObject& box = boxAt(s, "Box", {0, 100, 0});
                bodyOn(box, false);
                Probe& p = probe(box, "box");
                p.then["fixedUpdate"] = [this](Probe&) {
                    ++steps_;
                    stepLengths_.push_back(Time::deltaTime());
                    if (onStep_) {
                        onStep_();
                    }
                };
            },
            eng::EngineSettings{});
    }
    // The steps one frame ran.
    int frameSteps() {
        steps_ = 0;
        stepLengths_.clear();
        engine().frame();
        return steps_;
    }

    int steps_ = 0;
    std::vector<float> stepLengths_;
    std::function<void()> onStep_;
};

TEST_F(StepLength, ATinyStepInSlowMotionRunsEightStepsAFrameNotThousands) {
    Time::setTimeScale(0.2f);
    Time::setFixedDeltaTime(0.0000001f); // 1/60 s x 0.2 would be 33 333 steps
    const std::uint64_t before = engine().physics().stepCount();
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(frameSteps(), 8);
        EXPECT_FLOAT_EQ(stepLengths_.front(), 0.0000001f) << "the frame time inside a step";
    }
    EXPECT_EQ(engine().physics().stepCount(), before + 40);

    // Back to normal: nothing is owed from the capped frames.
    Time::setFixedDeltaTime(0.02f);
    Time::setTimeScale(1.0f);
    std::vector<int> steps;
    for (int frame = 0; frame < 6; ++frame) {
        steps.push_back(frameSteps());
    }
    EXPECT_THAT(steps, testing::ElementsAre(0, 1, 1, 1, 1, 1))
        << "0.02 s steps at 60 frames a second, starting from no lag";
    EXPECT_TRUE(errors().empty());
}

TEST_F(StepLength, AStepSetInsideAStepTakesEffectAtTheNextOne) {
    frameSteps(); // the lag starts at a frame's worth
    onStep_ = [] {
        Time::setFixedDeltaTime(0.001f);
    };
    EXPECT_EQ(frameSteps(), 8) << "the first at 0.02 s, then the capped 0.001 s steps";
    EXPECT_FLOAT_EQ(stepLengths_[0], 0.02f);
    EXPECT_FLOAT_EQ(stepLengths_[1], 0.001f);
}

TEST_F(StepLength, AStepThatIsNotAPositiveNumberIsRefused) {
    for (const float bad : {0.0f, -0.02f, NAN, INFINITY}) {
        SCOPED_TRACE(bad);
        Time::setFixedDeltaTime(bad);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    }
    EXPECT_EQ(errors().size(), 4u);
    EXPECT_THAT(errors().front(), testing::HasSubstr("Time.setFixedDeltaTime"));
    EXPECT_GE(frameSteps() + frameSteps() + frameSteps(), 2) << "the old step still runs";
}

} // namespace
} // namespace engine_tests
