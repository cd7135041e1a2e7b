/*
 * Flies the plane by simulated buttons and sticks and checks, frame by frame, its speed, pose,
 * animator parameters and engine sound. Each test calls startScene() first, and again inside loops
 * to get a fresh plane; it then sets the input, advances a counted number of frames and reads the
 * results. Forward is the negative x direction, so speeds are negative and a smaller number is
 * faster: -0.5 is top speed and -0.08 the flying speed that a plane in the air does not fall
 * below. Buttons and axes keep their setting until a test changes them, so the order of hold,
 * frames and release decides what is measured.
 */
#include "tests/game/aircombat/PlaneSceneFixture.h"

#include "engine/time/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* XButton = "xbox x button";
constexpr const char* YButton = "xbox y button";
constexpr const char* AButton = "xbox a button";
constexpr const char* LeftBumper = "xbox left bumper";
constexpr const char* RightBumper = "xbox right bumper";
// Set through setAxis() and not hold(): -1 is a press and 0 the release.
constexpr const char* Dpad = "Dpad down button";

class PlaneTest : public testing_support::PlaneSceneTest {
protected:
    // Holds the throttle until the plane reaches top speed.
    void flyAtTopSpeed() {
        // Needs a started scene, and leaves the throttle held, so a caller that wants to coast or
        // brake must release it.
        hold(YButton);
        // The limit of 600 frames makes a plane that never reaches top speed fail the assertion
        // below instead of looping for ever.
        for (int i = 0; i < 600 && plane().forwardSpeed() > -0.5f; ++i) {
            frames(1);
        }
        ASSERT_FLOAT_EQ(plane().forwardSpeed(), -0.5f);
    }
    // Gives the frame of each call that set the parameter, in call order, including calls that set
    // the value it already had. That shows when the animator was fed, which the current value
    // cannot.
    std::vector<std::uint64_t> framesSetting(const eng::Animator& animator, std::string_view name) {
        std::vector<std::uint64_t> out;
        for (const auto& call : animator.parameterCalls()) {
            if (call.name == name) {
                out.push_back(call.frame);
            }
        }
        return out;
    }
};

TEST_F(PlaneTest, ThrottleFromRestReachesTopSpeedAndCoastsDownToFlyingSpeed) {
    startScene();
    hold(YButton);
    float previous = 0.0f;
    float previousStep = 0.0f;
    bool flewAt = false;
    for (int n = 1; n <= 300; ++n) {
        frames(1);
        const float speed = plane().forwardSpeed();
        // Checked only below top speed. Once the speed is held at -0.5 its step shrinks to zero,
        // and "faster each frame" would no longer be true.
        if (speed > -0.5f) {
            EXPECT_NEAR(plane().forwardConstant(), -0.001f * static_cast<float>(n), 1e-5f) << n;
            EXPECT_LT(speed - previous, previousStep + 1e-7f) << "faster each frame, " << n;
        }
        // Flying begins when the speed passes -0.08 and then stays on. The previous frame's answer
        // is part of the expectation because coasting back to -0.08 must not end it.
        EXPECT_EQ(plane().isFlying(), speed < -0.08f || flewAt) << n;
        flewAt = plane().isFlying();
        EXPECT_GE(speed, -0.5f);
        previousStep = speed - previous;
        previous = speed;
    }
    ASSERT_FLOAT_EQ(plane().forwardSpeed(), -0.5f);
    const float x = pose().position().x;
    frames(1);
    // At top speed the plane moves by its speed in one frame, with nothing else added.
    EXPECT_NEAR(pose().position().x - x, -0.5f, 1e-4f);
    EXPECT_NEAR(engineSound().pitch, 3.1f, 0.02f);
    EXPECT_FLOAT_EQ(engineSound().volume, 0.2f);

    // Let go: 0.0001 a frame slower, down to the flying speed, where it stays.
    release(YButton);
    // The release gets two frames to take effect, so that the next one measures a plain step of
    // coasting.
    frames(2);
    const float before = plane().forwardSpeed();
    frames(1);
    EXPECT_NEAR(plane().forwardSpeed() - before, 0.0001f, 1e-6f);
    // From -0.5 to -0.08 is 0.42, which takes 4200 frames at 0.0001 each; 4300 leaves some to
    // spare.
    frames(4300);
    EXPECT_TRUE(plane().isFlying());
    EXPECT_FLOAT_EQ(plane().forwardConstant(), 0.0f);
    for (int n = 0; n < 5; ++n) {
        const float at = pose().position().x;
        frames(1);
        EXPECT_NEAR(pose().position().x - at, -0.08f, 1e-4f);
        // The tolerance is a little over one coasting step of 0.0001, so the speed may be one step
        // off the floor in any of these frames.
        EXPECT_NEAR(plane().forwardSpeed(), -0.08f, 0.00011f);
    }
    EXPECT_NEAR(engineSound().pitch, 2.5f, 0.02f);
    EXPECT_THAT(log().texts(eng::LogLevel::Error), IsEmpty());
}

TEST_F(PlaneTest, ResetPutsThePlaneOnTheGroundAtTheStartPoseAtAnySpeed) {
    // From standing still to well after take-off. Two frames are added below so that even the 0
    // row has run with the throttle and sticks applied.
    for (int throttleFrames : {0, 60, 150, 400}) {
        SCOPED_TRACE(throttleFrames);
        startScene();
        setAxis("Horizontal", 0.5f);
        setAxis("Vertical", -0.3f);
        hold(YButton);
        frames(throttleFrames + 2);
        const float constant = plane().forwardConstant();
        ASSERT_TRUE(plane().call("reset_plane"));
        EXPECT_NEAR(glm::distance(pose().position(), eng::Vec3(203, 55, 180)), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
        // the plane faces as it did at the start.
        EXPECT_NEAR(std::abs(glm::dot(pose().rotation(), eng::Quat(1, 0, 0, 0))), 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(plane().forwardSpeed(), 0.0f);
        EXPECT_FALSE(plane().isFlying());
        // The reset clears the speed but not the push built up by the throttle, so the value read
        // before the call must still be there.
        EXPECT_FLOAT_EQ(plane().forwardConstant(), constant);
    }
}

TEST_F(PlaneTest, HittingAWallPutsThePlaneBackAtTheStartAndKeepsItsBodyDynamic) {
    startScene({.wall = true});
    hold(YButton);
    bool reset = false;
    for (int i = 0; i < 400 && !reset; ++i) {
        frames(1);
        // Flying forward only lowers x, so an x above 100 can come from nothing but the jump back
        // to the start at 203.
        reset = pose().position().x > 100.0f;
    }
    ASSERT_TRUE(reset) << "the plane never came back from the wall";
    // The tolerance is wider than in the direct reset because the plane may already have moved
    // again in the frame that is looked at.
    EXPECT_NEAR(glm::distance(pose().position(), eng::Vec3(203, 55, 180)), 0.0f, 0.05f);
    EXPECT_FALSE(plane().isFlying());
    EXPECT_GT(plane().forwardSpeed(), -0.01f);
    EXPECT_LT(plane().forwardConstant(), -0.05f);
    EXPECT_FALSE(object("DAVUVA PLANE").getComponent<eng::RigidBody>()->isKinematic);
}

TEST_F(PlaneTest, TheAnimatorIsFedTheStickEveryThirdFrameOfTwoHundredthsOfASecond) {
    startScene();
    setAxis("Vertical", 0.7f);
    setAxis("Horizontal", -0.4f);
    frames(12);
    const std::vector<std::uint64_t> fed = framesSetting(anim(), "DAVUVA PLANE PITCH FLOAT");
    // At least three feeds give two gaps to compare; with fewer, the loop below could pass without
    // checking anything.
    ASSERT_GE(fed.size(), 3u);
    for (std::size_t i = 1; i < fed.size(); ++i) {
        // With frames of 0.02 s, two make 0.04 s, which is too early, and the third makes 0.06 s,
        // which is past 0.05 s.
        EXPECT_EQ(fed[i] - fed[i - 1], 3u) << "more than 0.05 s apart";
    }
    EXPECT_FLOAT_EQ(anim().getFloat("DAVUVA PLANE PITCH FLOAT"), 0.7f);
    EXPECT_FLOAT_EQ(anim().getFloat("DAVUVA PLANE ROLL FLOAT"), -0.4f);
    // The same frame numbers for this parameter show that the values are fed together and not on
    // timers of their own.
    EXPECT_EQ(framesSetting(anim(), "DAVUVA PLANE IF FLYING FAST"), fed);
    EXPECT_FALSE(anim().getBool("DAVUVA PLANE IF FLYING FAST"));

    setAxis("Vertical", 0.0f);
    setAxis("Horizontal", 0.0f);
    hold(YButton);
    while (plane().forwardSpeed() > -0.16f) {
        frames(1);
    }
    // The animator is fed on every third frame, so any three frames in a row include one feed
    // after the speed was reached.
    frames(3);
    EXPECT_TRUE(anim().getBool("DAVUVA PLANE IF FLYING FAST"));
}

TEST_F(PlaneTest, WeaponsDoorOpensOnAPressAndClosesOnTheNextOnlyAfterItsLockout) {
    startScene();
    // The cannons must follow the door, so each reading of it also compares both cannon animators.
    const auto open = [this] {
        const bool door = anim().getBool("DAVUVA PLANE WEAPONS DOOR BOOL");
        EXPECT_EQ(cannon1().getBool("DAVUVA CANNON BOOL"), door);
        EXPECT_EQ(cannon2().getBool("DAVUVA CANNON BOOL"), door);
        return door;
    };
    hold(XButton);
    frames(20); // one press flips once, however long it is held
    EXPECT_TRUE(open());
    release(XButton);
    frames(1);
    hold(XButton);
    // Counted from the start of the scene, the second press begins in frame 22 and is still
    // refused in frame 24. The button stays down, and by frame 27 the door has closed: a press
    // held through the lock-out counts when it ends.
    frames(3);
    EXPECT_TRUE(open()) << "closed inside the lock-out";
    frames(3);
    EXPECT_FALSE(open());
    release(XButton);
    frames(10);
    hold(XButton);
    frames(1);
    EXPECT_TRUE(open());
}

TEST_F(PlaneTest, WheelsFlipOncePerLockoutAndOnlyAfterTheDpadReturns) {
    startScene();
    const auto wheelsDown = [this] {
        return anim().getBool("DAVUVA PLANE WHEELS BOOL");
    };
    setAxis(Dpad, -1.0f);
    frames(1);
    // The parameter is set once, on the frame of the press, and not again while the d-pad stays
    // down.
    ASSERT_EQ(framesSetting(anim(), "DAVUVA PLANE WHEELS BOOL").size(), 1u);
    EXPECT_FALSE(wheelsDown()) << "the first press raises the wheels";
    setAxis(Dpad, -0.5f); // half way is no press and no release
    frames(60);
    // This is far past the first press, but the d-pad has not been back to 0, so it does not count
    // as a new one.
    setAxis(Dpad, -1.0f);
    frames(60); // kept down past the lock-out: no repeat
    EXPECT_FALSE(wheelsDown());

    // Presses (the d-pad released in between) at these frames; each accepted
    // one flips the wheels, so one refused leaves them as they were.
    startScene();
    struct Press {
        int atFrame;
        bool flips;
    };
    // What counts is the distance to the last accepted press: 29 frames are refused, 59 accepted,
    // then 15 refused and 70 accepted.
    const Press presses[] = {{1, true}, {30, false}, {60, true}, {75, false}, {130, true}};
    int frame = 0;
    // The wheels start down, so the first accepted press makes this false.
    bool wheels = true;
    for (const Press& p : presses) {
        setAxis(Dpad, 0.0f);
        // Released frames fill the gap and the press takes the last one: for the press at 30 after
        // the one at 1, 28 frames pass released and the 29th lands on frame 30.
        frames(p.atFrame - frame - 1);
        setAxis(Dpad, -1.0f);
        frames(1);
        frame = p.atFrame;
        if (p.flips) {
            wheels = !wheels;
        }
        EXPECT_EQ(wheelsDown(), wheels) << "press at frame " << p.atFrame;
    }
}

TEST_F(PlaneTest, BumpersYawThePlaneAndTheRightOneWins) {
    struct Row {
        bool left, right;
        float degreesPerFrame;
    };
    for (const Row& row : {Row{false, false, 0.0f}, Row{true, false, -0.2f}, Row{false, true, 0.2f},
                           Row{true, true, 0.2f}}) {
        SCOPED_TRACE(std::to_string(row.left) + std::to_string(row.right));
        startScene();
        if (row.left) {
            hold(LeftBumper);
        }
        if (row.right) {
            hold(RightBumper);
        }
        // Eleven frames therefore give ten turns, 2 degrees in all at 0.2 a frame. signedDegrees()
        // lets a left turn read as -2 rather than 358.
        frames(11); // the turn follows a frame behind the bumpers
        EXPECT_NEAR(signedDegrees(pose().eulerAngles().y), row.degreesPerFrame * 10.0f, 1e-3f);
        // The animator shows each bumper as it is held, so with both down both flags are set
        // although the plane turns right.
        EXPECT_EQ(anim().getBool("DAVUVA PLANE YAW LEFT BOOL"), row.left);
        EXPECT_EQ(anim().getBool("DAVUVA PLANE YAW RIGHT BOOL"), row.right);
    }
}

TEST_F(PlaneTest, ExhaustShowsAfterTheThrottleBuildsItUpAndFadesWhenReleased) {
    startScene();
    hold(YButton);
    frames(12); // 1.2
    EXPECT_FALSE(anim().getBool("DAVUVA PLANE EXAUST BOOL"));
    // The exhaust value gains 0.1 a frame and loses 0.2. Without the limit of 2 it would stand at
    // 4.2 here and at 3.2 after the five released frames below, so the last check also proves the
    // limit.
    frames(30); // tops out at 2
    EXPECT_TRUE(anim().getBool("DAVUVA PLANE EXAUST BOOL"));
    release(YButton);
    frames(3); // 1.4
    EXPECT_TRUE(anim().getBool("DAVUVA PLANE EXAUST BOOL"));
    frames(2); // 1.0
    EXPECT_FALSE(anim().getBool("DAVUVA PLANE EXAUST BOOL"));
}

TEST_F(PlaneTest, TheCameraRigSitsOnThePlaneTurnedByTheRightStick) {
    startScene();
    setAxis("Horizontal right stick", 0.5f);
    setAxis("Vertical right stick", -0.25f);
    // The throttle keeps the plane moving, so the rig has to follow it and not merely start in the
    // same place.
    hold(YButton);
    frames(40);
    EXPECT_NEAR(glm::distance(rig().position(), pose().position()), 0.0f, 1e-4f);
    // The stick is scaled by 179 degrees: 0.5 gives 89.5 about y and -0.25 gives -44.75 about z.
    const eng::Quat expected = eng::math::fromEuler({0, 89.5f, -44.75f});
    EXPECT_NEAR(std::abs(glm::dot(rig().rotation(), expected)), 1.0f, 1e-5f);
}

// Braking used to pile up a push that the envelope then clamped only after
// the plane had moved: held at its floor, the plane crept backward, faster
// every frame.
TEST_F(PlaneTest, BrakingAtTheFloorStopsBuildingUpAndNeverMovesThePlaneBackward) {
    startScene();
    hold(AButton);
    // On the ground the floor is zero: braking from rest must build up no push and leave the plane
    // where it stands.
    frames(300);
    EXPECT_FLOAT_EQ(plane().forwardConstant(), 0.0f);
    EXPECT_FLOAT_EQ(plane().forwardSpeed(), 0.0f);
    EXPECT_NEAR(glm::distance(pose().position(), eng::Vec3(0, 0, 0)), 0.0f, 1e-6f);
    release(AButton);

    flyAtTopSpeed();
    release(YButton);
    hold(AButton);
    // NaN stands for "floor not reached yet". The push is noted on the first frame at the floor
    // and compared at the end, so any build-up in the frames between would show.
    float constantAtFloor = std::numeric_limits<float>::quiet_NaN();
    for (int n = 0; n < 900; ++n) {
        const float x = pose().position().x;
        frames(1);
        // Forward is negative, so each frame must carry the plane at least 0.08 ahead, less the
        // tolerance, whether it is still slowing down or already at the floor.
        ASSERT_LT(pose().position().x - x, -0.08f + 1e-4f) << "frame " << n << " went backward";
        if (std::isnan(constantAtFloor) && plane().forwardSpeed() >= -0.08f) {
            constantAtFloor = plane().forwardConstant();
        }
    }
    ASSERT_FALSE(std::isnan(constantAtFloor)) << "braking never reached the flying speed";
    EXPECT_FLOAT_EQ(plane().forwardConstant(), constantAtFloor);
    EXPECT_FLOAT_EQ(plane().forwardSpeed(), -0.08f);
    EXPECT_TRUE(plane().isFlying());
}

// A paused game (time scale 0) used to keep turning and moving the plane.
TEST_F(PlaneTest, AtTimeScaleZeroThePlaneNeitherTurnsNorMoves) {
    startScene();
    flyAtTopSpeed();
    setAxis("Horizontal", 1.0f);
    setAxis("Vertical", 1.0f);
    hold(RightBumper);
    // The turn is under way before time stops, so a plane that ignored the time scale would
    // visibly go on turning.
    frames(2);
    eng::Time::setTimeScale(0.0f);
    const eng::Vec3 at = pose().position();
    const eng::Quat facing = pose().rotation();
    frames(60);
    EXPECT_NEAR(glm::distance(pose().position(), at), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(pose().rotation(), facing)), 1.0f, 1e-6f);

    eng::Time::setTimeScale(1.0f);
    frames(1);
    // The input was held all along, so one frame of running time moves the plane by about 0.5 and
    // turns it. That shows the time scale alone had kept it still.
    EXPECT_GT(glm::distance(pose().position(), at), 0.4f);
    EXPECT_LT(std::abs(glm::dot(pose().rotation(), facing)), 1.0f - 1e-6f);
}

// A paused game used to keep the throttle, the coast and the toggles
// running: the speed drained away under the pause screen, and presses made
// there flipped the weapons door and the wheels.
TEST_F(PlaneTest, AtTimeScaleZeroNothingOfTheFlightChanges) {
    struct Held {
        const char* name;
        std::function<void()> during; // what the player does while paused
    };
    // Each action is run after the time scale is set to 0, on a fresh plane that was already
    // flying, so whatever it changes was changed during the pause.
    const Held cases[] = {
        {"nothing held",
         [] {
         }},
        {"throttle",
         [this] {
             hold(YButton);
         }},
        {"brake",
         [this] {
             hold(AButton);
         }},
        {"weapons and wheels",
         [this] {
             hold(XButton);
             setAxis(Dpad, -1.0f);
         }},
        {"sticks",
         [this] {
             setAxis("Horizontal", 1.0f);
             setAxis("Vertical", -1.0f);
             setAxis("Horizontal right stick", 1.0f);
             setAxis("Vertical right stick", 1.0f);
         }},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        startScene();
        flyAtTopSpeed();
        release(YButton);
        // With the speed falling and the exhaust fading, even the row with nothing held would show
        // a change if the flight ran on.
        frames(30); // coasting, the exhaust fading
        const float speed = plane().forwardSpeed();
        const float constant = plane().forwardConstant();
        const eng::Vec3 at = pose().position();
        const eng::Vec3 rigAt = rig().position();
        const eng::Quat rigFacing = rig().rotation();
        const std::uint64_t lastFed = anim().parameterCalls().back().frame;
        const float pitch = engineSound().pitch;

        eng::Time::setTimeScale(0.0f);
        c.during();
        frames(300);
        EXPECT_FLOAT_EQ(plane().forwardSpeed(), speed);
        EXPECT_FLOAT_EQ(plane().forwardConstant(), constant);
        EXPECT_TRUE(plane().isFlying());
        EXPECT_EQ(pose().position(), at);
        EXPECT_EQ(rig().position(), rigAt);
        EXPECT_EQ(rig().rotation(), rigFacing);
        EXPECT_EQ(anim().parameterCalls().back().frame, lastFed) << "the animator was fed";
        // X has not been pressed in this round before the pause, so any call to a cannon would
        // come from the press made during it.
        EXPECT_THAT(cannon1().parameterCalls(), IsEmpty()) << "the cannons moved";
        EXPECT_FLOAT_EQ(engineSound().pitch, pitch);

        // Let go before time runs again: the plane flies on as it was.
        release(YButton);
        release(AButton);
        release(XButton);
        setAxis(Dpad, 0.0f);
        setAxis("Horizontal", 0.0f);
        setAxis("Vertical", 0.0f);
        eng::Time::setTimeScale(1.0f);
        frames(1);
        // One step of 0.0001 and no more: had the 300 paused frames been made up for, the speed
        // would have dropped by about 0.03.
        EXPECT_NEAR(plane().forwardSpeed(), speed + 0.0001f, 1e-6f) << "one frame's coast";
        EXPECT_FALSE(anim().getBool("DAVUVA PLANE WEAPONS DOOR BOOL"))
            << "the press made under the pause opened the door";
    }
}

TEST_F(PlaneTest, MissingPartsAndBadAxesAreReportedOnceAndThePlaneStillFlies) {
    startScene({.cannons = false, .rig = false, .animator = false});
    setAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    hold(YButton);
    // The door and wheel presses make the script use the cannons and the animator that are absent,
    // which must not stop the flight.
    hold(XButton);
    setAxis(Dpad, -1.0f);
    frames(120);
    const std::vector<std::string> errors = log().texts(eng::LogLevel::Error);
    // Five faults over 120 frames give five lines, so none is repeated each frame. Fatal, because
    // the lines are read by index below: the three objects not found, then the animator, then the
    // axis.
    ASSERT_EQ(errors.size(), 5u);
    for (const std::string& e : errors) {
        EXPECT_THAT(e, HasSubstr("DAVUVA_PLANE_SCRIPT on 'DAVUVA PLANE'"));
    }
    EXPECT_THAT(errors[0], HasSubstr("'DAVUVA CANNON ANIMATED'"));
    EXPECT_THAT(errors[1], HasSubstr("'DAVUVA CANNON ANIMATED (1)'"));
    EXPECT_THAT(errors[2], HasSubstr("'davuva plane main camera parent object'"));
    EXPECT_THAT(errors[3], HasSubstr("no Animator"));
    EXPECT_THAT(errors[4], HasSubstr("axis 'Vertical'"));
    // The throttle still works with all of this missing, so the plane has moved forward.
    EXPECT_LT(pose().position().x, -1.0f);
    EXPECT_NEAR(signedDegrees(pose().eulerAngles().z), 0.0f, 1e-4f)
        << "a bad axis counts as centred";
}

} // namespace
