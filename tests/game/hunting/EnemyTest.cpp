// The wandering ground creature on a character controller over a wide box
// floor, through engine frames: it falls under its own gravity, lands and
// stays on the ground with its fall speed back at 0, picks goals and moods
// every few hundred frames and runs or stands as its mood says; its ground
// check reads the controller or a short ray below its collider.
#include "game/hunting/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing_support::step;

class EnemyTest : public testing_support::EngineTest {
protected:
    using Configure = std::function<void(eng::GameObject&)>;

    // A 2000 x 2000 floor with its top at 0, and the creature.
    void load(eng::Vec3 at, const Configure& configure) {
        eng::SceneRegistry scenes;
        // `at` and `configure` are captured by value because the engine runs this builder later,
        // from its own copy.
        scenes.add("Plain", [at, configure](eng::Scene& s) {
            eng::GameObject& ground = s.createObject("Floor");
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<eng::BoxCollider>().size = {2000.0f, 1.0f, 2000.0f};
            eng::GameObject& creature = s.createObject("Wolf");
            creature.transform().setPosition(at);
            configure(creature);
        });
        eng::EngineSettings settings;
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        // Every test starts with one frame already behind it, which frame counts and recorded
        // calls must allow for.
        frames(1);
    }
    // A walker: controller with its feet at the object's origin, animation, mind.
    void loadWalker(eng::Vec3 at, float gravityMult = 1.0f) {
        load(at, [gravityMult](eng::GameObject& o) {
            auto& controller = o.addComponent<eng::CharacterController>();
            // With the controller's centre raised by 1, the object's origin is at its feet, so
            // at().y reads close to 0 when it stands on the floor.
            controller.center = {0.0f, 1.0f, 0.0f};
            o.addComponent<eng::Animator>();
            o.addComponent<Enemy>().GravityMult = gravityMult;
        });
    }
    Enemy& enemy() { return *object("Wolf").getComponent<Enemy>(); }
    eng::Vec3 at() { return object("Wolf").transform().position(); }
    std::string clip() { return object("Wolf").getComponent<eng::Animator>()->currentState(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(EnemyTest, InTheAirItsFallSpeedGrowsByNinetyTimesGravityMultEachSecond) {
    for (float mult : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(mult);
        loadWalker({0.0f, 500.0f, 0.0f}, mult);
        // One frame so far; 15 more make a quarter of a second in the air.
        frames(15);
        EXPECT_FALSE(enemy().grounded());
        // Sixteen frames make 0.25 s, so the three multipliers give -22.5, -45 and -11.25. The
        // start at 500 keeps the floor out of reach.
        EXPECT_NEAR(enemy().fallVelocity(), -90.0f * mult * 0.25f, 1e-3f);
        EXPECT_LT(at().y, 500.0f);
    }
}

TEST_F(EnemyTest, OnceLandedItStaysOnTheGroundWithItsFallSpeedBackAtZero) {
    loadWalker({0.0f, 30.0f, 0.0f});
    // A fall of 30 units at 90 per second squared takes about 0.8 s, so three seconds leave ample
    // time to land and settle.
    seconds(3.0);
    ASSERT_TRUE(enemy().grounded());
    EXPECT_EQ(enemy().fallVelocity(), 0.0f);
    float lowest = at().y;
    float fastest = 0.0f;
    for (int i = 0; i < static_cast<int>(60.0f / step); ++i) {
        frames(1);
        lowest = std::min(lowest, at().y);
        // Fall speeds are negative, so the smallest value is the fastest fall.
        fastest = std::min(fastest, enemy().fallVelocity());
    }
    EXPECT_GT(lowest, -0.05f) << "never sinks into the floor";
    EXPECT_LT(lowest, 0.2f);
    // Up to two frames' worth of gravity is allowed, about 2.8 units a second; a speed that kept
    // adding up during the minute would soon go past it.
    EXPECT_GT(fastest, -90.0f * 2.0f * step) << "no fall speed builds up while it walks";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(EnemyTest, ItPicksWholeGoalsAndRunsOrStandsAsItsMoodSays) {
    loadWalker({0.0f, 0.0f, 0.0f});
    int goals = 0;
    int runningFrames = 0;
    int standingFrames = 0;
    eng::Vec3 goal = enemy().targetPosition;
    for (int i = 0; i < 4000; ++i) {
        const eng::Vec3 before = at();
        frames(1);
        const Enemy& e = enemy();
        if (e.targetPosition.x != goal.x || e.targetPosition.z != goal.z) {
            ++goals;
            goal = e.targetPosition;
            // Goals are whole numbers from -200 to 199 on both axes, and the next choice lies 100
            // to 499 frames ahead.
            EXPECT_EQ(goal.x, std::floor(goal.x));
            EXPECT_GE(goal.x, -200.0f);
            EXPECT_LE(goal.x, 199.0f);
            EXPECT_GE(goal.z, -200.0f);
            EXPECT_LE(goal.z, 199.0f);
            EXPECT_GE(e.timethink, 100);
            EXPECT_LE(e.timethink, 499);
            // The frame of a new choice is left out, since its movement and clip may still belong
            // to the mood before it.
            continue;
        }
        // Only horizontal movement counts, so a small change of height on the floor is not taken
        // for walking.
        const float moved = std::hypot(at().x - before.x, at().z - before.z);
        if (e.goalState() == 1) {
            ++standingFrames;
            EXPECT_EQ(clip(), "Idle");
            EXPECT_LT(moved, 1e-4f);
        } else {
            ++runningFrames;
            EXPECT_EQ(clip(), "Run");
            EXPECT_LE(moved, 3.0f * step * 1.01f) << "at most Speed a second";
        }
    }
    // Even if each wait were the longest, 499 frames, 4000 frames would have room for eight
    // choices.
    EXPECT_GE(goals, 8);
    EXPECT_GT(runningFrames, 200);
    EXPECT_GT(standingFrames, 200);
}

TEST_F(EnemyTest, ARunnerHeadsForItsGoalAndFacesIt) {
    loadWalker({0.0f, 0.0f, 0.0f});
    // Wait for a run of its own choosing, then give it a goal of ours.
    for (int i = 0; i < 4000 && enemy().goalState() != 0; ++i) {
        frames(1);
    }
    ASSERT_EQ(enemy().goalState(), 0);
    // The countdown is set above the 300 frames run below, so the creature cannot replace this
    // goal with one of its own before the checks.
    enemy().timethink = 400;
    enemy().targetPosition = {40.0f, 0.0f, 0.0f};
    frames(300);
    // At 3 units a second, 300 frames cover at most about 14 units. More than 10 leaves room for
    // the turn at the start, and the goal at 40 is still ahead, so it is still running.
    EXPECT_GT(at().x, 10.0f);
    EXPECT_NEAR(at().z, 0.0f, 2.0f);
    const eng::Vec3 forward = object("Wolf").transform().forward();
    EXPECT_GT(forward.x, 0.95f);
    EXPECT_EQ(clip(), "Run");
    const auto& last = object("Wolf").getComponent<eng::Animator>()->clipCalls().back();
    EXPECT_EQ(last.call, eng::Animator::ClipCall::CrossFade);
    EXPECT_FLOAT_EQ(last.seconds, 0.3f);
}

TEST_F(EnemyTest, TheIdlePoseIsQueuedBeforeTheFirstFrame) {
    load({0.0f, 0.0f, 0.0f}, [](eng::GameObject& o) {
        o.addComponent<eng::CharacterController>().center = {0.0f, 1.0f, 0.0f};
        o.addComponent<eng::Animator>();
        auto& e = o.addComponent<Enemy>();
        e.IdlePose = "Graze";
        // A long countdown keeps the creature from choosing a mood in the frame that load() runs.
        // The queued pose is looked for at the front of the record, as later calls are added
        // behind it.
        e.timethink = 1000;
    });
    const auto& calls = object("Wolf").getComponent<eng::Animator>()->clipCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().clip, "Graze");
    EXPECT_EQ(calls.front().call, eng::Animator::ClipCall::PlayQueued);
}

TEST_F(EnemyTest, GroundCheckingReadsTheControllerOrAShortRayBelowTheCollider) {
    struct Case {
        const char* name;
        float bottom;           // height of the box's bottom above the floor
        float distanceToGround; // the probe reaches half the box plus this plus 0.1
        bool expected;
    };
    // The box's centre is 0.5 above its bottom, and the expected results fit a reach of
    // DistanceToGround plus 0.1 from that centre: 0.6 against a floor 0.55 away hits, 0.2 against
    // 0.8 misses, and 0.55 and 0.65 fall on either side of 0.6.
    for (const Case& c : {Case{"floor within reach", 0.05f, 0.5f, true},
                          Case{"floor just out of reach", 0.3f, 0.1f, false},
                          Case{"floor just beyond the probe", 0.1f, 0.45f, false},
                          Case{"floor inside the probe", 0.1f, 0.55f, true}}) {
        SCOPED_TRACE(c.name);
        // ElementsAre below wants exactly two errors, so those logged by the case before must be
        // gone first.
        eng::Debug::sink().clear();
        load({0.0f, c.bottom + 0.5f, 0.0f}, [&c](eng::GameObject& o) {
            o.addComponent<eng::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
            o.addComponent<Enemy>().DistanceToGround = c.distanceToGround;
        });
        EXPECT_EQ(enemy().GroundChecking(), c.expected);
        EXPECT_THAT(errors(), ElementsAre(HasSubstr("Enemy on 'Wolf': no CharacterController"),
                                          HasSubstr("no Animator")));
    }
}

TEST_F(EnemyTest, WithoutAColliderItIsNeverGrounded) {
    load({0.0f, 0.0f, 0.0f}, [](eng::GameObject& o) { o.addComponent<Enemy>(); });
    EXPECT_FALSE(enemy().GroundChecking());
    frames(10);
    // Never being grounded, it has nothing to set its fall speed back to 0, so the speed keeps its
    // downward sign.
    EXPECT_LT(enemy().fallVelocity(), 0.0f);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("no CharacterController"),
                                      HasSubstr("no Animator on 'Wolf' (Myself)")));
}

} // namespace
