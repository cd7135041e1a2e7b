// The slow-motion tools in a live level: the queue serves one request at a
// time, by real time, in every form of AddSlowMotion; a time scale changed by
// someone else is left alone; the player's ease-back is held off during a
// freeze; requests without a controller are refused; a new controller starts
// free even after a freeze cut short by a scene change. Also the one-call
// slow-down and the noise-driven camera shake.
#include "tests/game/hunting/CreatureSceneFixture.h"

#include "game/hunting/ApplyingSlowMotion.h"
#include "game/hunting/CameraShake.h"
#include "game/hunting/Noise.h"
#include "game/hunting/SlowMotionController.h"
#include "game/hunting/TimeManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using creature_tests::CreatureSceneTest;
using kits::fpskit::PlayerTime;

class SlowMotionTest : public CreatureSceneTest {
protected:
    // Puts a controller into the level before whatever else a test adds. The extra builder is
    // captured by value, because the scene's builder can run again when the scene is loaded anew.
    void openWith(Build more = {}) {
        open([more](eng::Scene& scene) {
            scene.createObject("SlowMotion").addComponent<SlowMotionController>();
            // Calling an empty std::function throws, and most tests pass nothing.
            if (more) {
                more(scene);
            }
        });
    }
    // Frames until the queue has served everything (at most 10 real seconds).
    void finishQueue() {
        // Stops in the very frame in which the list empties, so a caller can read the time scale
        // the freeze ended with before anything eases it. It gives up silently after 640 frames,
        // so callers check the list or the flag themselves.
        for (int i = 0; i < 640 && !SlowMotionController::slowMotionList.empty(); ++i) {
            frame();
        }
    }
    // The time scale of each frame while `realSeconds` pass, noted when it changes.
    std::vector<float> scalesOver(double realSeconds) {
        std::vector<float> seen;
        // Rounded rather than cut off, so that a quotient just below a whole number does not lose
        // a frame.
        const int n = static_cast<int>(std::lround(realSeconds / Step));
        for (int i = 0; i < n; ++i) {
            frame();
            // A scale that holds for many frames is noted once, so a freeze at 0.5 followed by one
            // at 0.25 and the return to normal reads 0.5, 0.25, 1.
            if (seen.empty() || seen.back() != timeScale()) {
                seen.push_back(timeScale());
            }
        }
        return seen;
    }
};

TEST_F(SlowMotionTest, TwoRequestsInOneFrameRunOneAfterTheOther) {
    openWith();
    std::vector<std::string> done;
    SlowMotionController::AddSlowMotion(1.0f, 0.5f, [&done] { done.push_back("first"); });
    SlowMotionController::AddSlowMotion(1.0f, 0.25f, [&done] { done.push_back("second"); });
    EXPECT_FLOAT_EQ(timeScale(), 0.5f) << "a request without delay starts at once";
    EXPECT_FALSE(SlowMotionController::canSlowMotion);
    // The running request stays in the list until it has been served, so both are still counted
    // here.
    EXPECT_EQ(SlowMotionController::slowMotionList.size(), 2u);

    // Half of the first freeze. The 2.5 s below then cover its other half and the whole second
    // one, with a second left over at normal speed.
    frames(32);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f) << "the second waits for the first";
    EXPECT_TRUE(done.empty());
    EXPECT_THAT(scalesOver(2.5), testing::ElementsAre(0.5f, 0.25f, 1.0f));
    EXPECT_THAT(done, testing::ElementsAre("first", "second"));
    EXPECT_TRUE(SlowMotionController::canSlowMotion);
    EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
}

// At a scale of 0.1, two seconds of game time would take 20 real seconds. The scale is back after
// 2.1 real seconds, so the freeze cannot be running on scaled time.
TEST_F(SlowMotionTest, TheFreezeIsMeasuredInRealTime) {
    openWith();
    SlowMotionController::AddSlowMotion(2.0f, 0.1f);
    seconds(1.9);
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    seconds(0.2);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, EveryFormFillsInTheMissingValues) {
    openWith();
    bool called = false;
    auto note = [&called] {
        called = true;
    };
    // The type of the third argument picks the form: a string is an identifier, a number a delay
    // and a callable a callback. The remaining fields hold what the request must contain once the
    // omitted values are filled in.
    struct Row {
        const char* name;
        std::function<void()> add;
        std::string identifier;
        float delay;
        float endScale;
        bool callback;
    };
    const std::vector<Row> rows{
        {"times only", [] { SlowMotionController::AddSlowMotion(0.5f, 0.5f); }, "", 0.0f, 1.0f,
         false},
        {"identifier", [] { SlowMotionController::AddSlowMotion(0.5f, 0.5f, std::string("kill")); },
         "kill", 0.0f, 1.0f, false},
        {"delay", [] { SlowMotionController::AddSlowMotion(0.5f, 0.5f, 0.25f); }, "", 0.25f, 1.0f,
         false},
        {"callback", [note] { SlowMotionController::AddSlowMotion(0.5f, 0.5f, note); }, "", 0.0f,
         1.0f, true},
        {"callback, delay",
         [note] { SlowMotionController::AddSlowMotion(0.5f, 0.5f, note, 0.25f); }, "", 0.25f, 1.0f,
         true},
        {"callback, delay, end scale",
         [note] { SlowMotionController::AddSlowMotion(0.5f, 0.5f, note, 0.25f, 0.75f); }, "", 0.25f,
         0.75f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Gives each row the same start, whatever end scale the row before it left behind.
        eng::Time::setTimeScale(1.0f);
        called = false;
        row.add();
        ASSERT_EQ(SlowMotionController::slowMotionList.size(), 1u);
        // A reference into the list itself, so it is read before finishQueue removes the request
        // and must not be used afterwards.
        const SlowMotionClass& request = SlowMotionController::slowMotionList.front();
        EXPECT_EQ(request.identifier, row.identifier);
        EXPECT_FLOAT_EQ(request.delay, row.delay);
        EXPECT_FLOAT_EQ(request.desiredFreezeDuration, 0.5f);
        EXPECT_FLOAT_EQ(request.desiredTimeScale, 0.5f);
        EXPECT_FLOAT_EQ(request.desiredEndTimeScale, row.endScale);
        EXPECT_EQ(static_cast<bool>(request.callback), row.callback);
        finishQueue();
        EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
        // The 0.75 of the last row can be seen here because the queue has only just emptied and
        // the player has not yet eased the scale back.
        EXPECT_FLOAT_EQ(timeScale(), row.endScale) << "as the freeze ends";
        EXPECT_EQ(called, row.callback);
    }
}

// Unlike the freeze, the delay follows the time scale: at 0.5, one second of delay takes two real
// ones. After 1.9 s the request is still waiting, after 2.1 s it has begun.
TEST_F(SlowMotionTest, ADelayedRequestWaitsItsDelayInGameTime) {
    openWith();
    // With the ease-back running, the scale would climb towards 1 and the delay would pass sooner
    // than the two seconds reckoned with here.
    player().getComponent<PlayerTime>()->setEnabled(false); // nobody eases the 0.5 back
    eng::Time::setTimeScale(0.5f);
    SlowMotionController::AddSlowMotion(1.0f, 0.2f, 1.0f);
    EXPECT_TRUE(
        object("SlowMotion").getComponent<SlowMotionController>()->isInvoking("InitSlowMotion"));
    seconds(1.9); // 0.95 s of game time
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    seconds(0.2);
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
}

// Time runs at full speed during the first second, so its end falls between 0.9 and 1.1 s. The
// freeze then lasts to about 6 s: still on at 5.9 s, over at 6.2 s.
TEST_F(SlowMotionTest, ApplyingSlowMotionGivesHalfSpeedForFiveRealSecondsAfterOne) {
    openWith([](eng::Scene& scene) {
        scene.createObject("Trigger").addComponent<ApplyingSlowMotion>();
    });
    seconds(0.9);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    seconds(0.2);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f);
    seconds(4.8);
    EXPECT_FLOAT_EQ(timeScale(), 0.5f) << "the player's ease-back is held off";
    seconds(0.3);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(PlayerTime::held());
}

// When the freeze ends, the scale is 0.3 and not the 0.5 it had set, so it is not put back to 1.
// The queue is still freed, and the player's own easing then brings the scale to 1.
TEST_F(SlowMotionTest, ATimeScaleChangedDuringTheFreezeIsLeftAlone) {
    openWith();
    SlowMotionController::AddSlowMotion(1.0f, 0.5f);
    frames(10);
    eng::Time::setTimeScale(0.3f);
    finishQueue();
    EXPECT_FLOAT_EQ(timeScale(), 0.3f) << "as the freeze ends";
    EXPECT_TRUE(SlowMotionController::canSlowMotion);
    seconds(1.0);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "then the player eases it back";
}

// The request must leave neither an entry in the list nor a blocked flag, since both are static
// and a later controller would inherit them.
TEST_F(SlowMotionTest, WithoutAControllerARequestIsSkippedWithAWarning) {
    open();
    SlowMotionController::AddSlowMotion(1.0f, 0.5f, std::string("lonely"));
    EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
    EXPECT_TRUE(SlowMotionController::canSlowMotion);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "'lonely' is skipped"));
}

TEST_F(SlowMotionTest, AControllerDestroyedLeavesNoLiveThatAndRequestsAreSkipped) {
    openWith();
    eng::destroy(object("SlowMotion"));
    // The destruction takes effect in the course of the frame, so the request has to come after
    // it.
    frame();
    SlowMotionController::AddSlowMotion(1.0f, 0.5f);
    EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(logged(eng::LogLevel::Warning, "no SlowMotionController"));
}

// A scene change mid-freeze ends the freeze's routine; the next scene's
// controller starts with a free, empty queue.
TEST_F(SlowMotionTest, ASceneChangeMidFreezeDoesNotBlockTheNextScenesQueue) {
    openWith();
    SlowMotionController::AddSlowMotion(5.0f, 0.5f);
    SlowMotionController::AddSlowMotion(5.0f, 0.4f);
    // Ten frames are about 0.16 s of a 5 s freeze, so one request is running and another waiting
    // when the scene goes.
    frames(10);
    engine().loadScene("Woods");
    frame();
    // The flag and the list are static and survive the scene, while the routine that would have
    // cleared them does not. The new controller has to reset them, or no later request would
    // start.
    EXPECT_TRUE(SlowMotionController::canSlowMotion);
    EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
    EXPECT_FALSE(PlayerTime::held());
    // Sets a known scale by hand, so that the checks below speak for the new request alone.
    eng::Time::setTimeScale(1.0f);
    SlowMotionController::AddSlowMotion(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(timeScale(), 0.25f);
    seconds(0.6);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, TheQueueResetsWithTheStatics) {
    // Both statics are first put into the state of a blocked queue, so the checks can pass only if
    // the reset really changes them.
    SlowMotionController::canSlowMotion = false;
    SlowMotionController::slowMotionList.push_back({});
    eng::resetStatics();
    EXPECT_TRUE(SlowMotionController::canSlowMotion);
    EXPECT_TRUE(SlowMotionController::slowMotionList.empty());
}

TEST_F(SlowMotionTest, DoSlowmotionSetsTheSlowdownFactor) {
    openWith([](eng::Scene& scene) { scene.createObject("Clock").addComponent<TimeManager>(); });
    auto& clock = *object("Clock").getComponent<TimeManager>();
    // Calls the method by name, as well as directly further down. The factor is read at each call,
    // so the changed field counts at once.
    EXPECT_TRUE(clock.call("DoSlowmotion"));
    EXPECT_FLOAT_EQ(timeScale(), 0.05f);
    clock.SlowdownFactore = 0.4f;
    clock.DoSlowmotion();
    EXPECT_FLOAT_EQ(timeScale(), 0.4f);
}

TEST_F(SlowMotionTest, NoiseIsASmoothSignalWithinMinusOneAndOne) {
    open();
    Noise noise(2.0f);
    EXPECT_GE(noise.seed.x, 0.0f);
    EXPECT_LE(noise.seed.x, 1.0f);
    float last = noise.Update();
    // Taken after the first Update, so the shift measured at the end comes from the 640 updates of
    // the loop alone.
    const eng::Vec2 start = noise.seed;
    float low = last;
    float high = last;
    for (int i = 0; i < 640; ++i) {
        frame();
        const float v = noise.Update();
        // The seed moves by 2 / 64, about 0.03, per frame, so a smooth signal cannot jump far
        // between two of them.
        EXPECT_LE(std::abs(v - last), 0.2f) << "smooth from frame to frame";
        low = std::min(low, v);
        high = std::max(high, v);
        last = v;
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high - low, 0.1f) << "it moves";
    // Frequency times time: 2 * 640 / 64 gives a shift of 20. The tolerance covers the rounding of
    // 640 small additions, and both components must move alike.
    EXPECT_NEAR(noise.seed.x - start.x, 2.0f * Step * 640.0f, 1e-3f);
    EXPECT_FLOAT_EQ(noise.seed.x - start.x, noise.seed.y - start.y);
}

TEST_F(SlowMotionTest, TheCameraShakesAboutWhereItStoodWithinBothRadii) {
    open([](eng::Scene& scene) {
        eng::GameObject& cam = scene.createObject("ShakyCam");
        cam.transform().setPosition({1.0f, 2.0f, 3.0f});
        cam.addComponent<CameraShake>();
    });
    eng::Transform& cam = object("ShakyCam").transform();
    auto& shake = *object("ShakyCam").getComponent<CameraShake>();
    EXPECT_EQ(shake.restPosition(), eng::Vec3(1.0f, 2.0f, 3.0f));
    float farthest = 0.0f;
    for (int i = 0; i < 640; ++i) {
        frame();
        // Measured from the rest position rather than from the frame before, so offsets that added
        // up over the 640 frames would break the bounds.
        const eng::Vec3 offset = cam.position() - shake.restPosition();
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        EXPECT_LE(std::abs(offset.x), 3.5f + 1e-4f);
        EXPECT_LE(std::abs(offset.y), 3.5f + 1e-4f);
        farthest = std::max(farthest, glm::length(offset));
    }
    // A camera that stood still would pass every bound above, so some movement is asked for too.
    EXPECT_GT(farthest, 0.05f);
}

} // namespace
