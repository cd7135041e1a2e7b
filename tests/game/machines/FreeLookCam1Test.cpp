/*
 * Drives a FreeLookCam1 rig through simulated input, a frame at a time, and checks the angles it
 * reaches, the rotations it writes to its parts and the flags it sets in GlobalScripts. A test
 * first builds the rig, choosing a machine in the set-up callback where the rules depend on it,
 * then holds an axis for some frames and reads the results. Full input moves an angle by 1.5
 * degrees a frame, so many frame counts end just short of a threshold or just past it. The flags
 * are static and outlive a rig, so some looping tests reset them before each case.
 */
#include "tests/game/machines/RigFixture.h"

#include "engine/physics/RigidBody.h"
#include "game/machines/FreeLookCam1.h"

#include <array>
#include <string>
#include <vector>

namespace {

using machine_tests::drag;
using machine_tests::euler;
using machine_tests::sameRotation;

// Signs differ by axis: at full input a frame adds 1.5 degrees to the look angle and to the tilt,
// but takes 1.5 from the bucket angle. Multiples of 1.5 are exact in a float of this size, so the
// tests can compare such angles with EXPECT_EQ.
constexpr std::string_view LookAxis = "Joystick Move X";
constexpr std::string_view TiltAxis = "Joystick Move Y";
constexpr std::string_view BucketAxis = "Horizontal";

enum class Machine { Excavator, Truck, Loader };

void chooseMachine(FreeLookCam1& rig, Machine machine) {
    rig.checkforExcavatoronly = machine == Machine::Excavator;
    rig.checkfortruckonly = machine == Machine::Truck;
    rig.checkforWheelLoaderonly = machine == Machine::Loader;
}

// Signed degrees, as the ram's pitch is written.
float signedDegrees(float degrees) {
    // Euler angles read back may run up to 360, so a pitch written as -26.5 and read as 333.5 is
    // turned into -26.5 again.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// The ram's length and pitch.
struct RamPose {
    float length;
    float pitch;
    bool operator==(const RamPose& other) const {
        // The tolerances absorb rounding in the values read back; the ram steps differ by about 3
        // or more in length, so none is taken for another.
        return std::abs(length - other.length) < 1e-4f && std::abs(pitch - other.pitch) < 1e-3f;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints a failing pose as (11.5 / -26.5)
// instead of raw bytes; it must stay in the namespace of RamPose.
void PrintTo(const RamPose& pose, std::ostream* out) {
    *out << "(" << pose.length << " / " << pose.pitch << ")";
}

class FreeLookCam1Test : public machine_tests::RigTest<FreeLookCam1> {
protected:
    void startMachine(Machine machine, std::function<void(FreeLookCam1&)> tune = {}) {
        // The tuning runs after the machine is chosen, so it can override what was set so far. An
        // empty function means no tuning and has to be tested for, since calling one throws.
        startRig([machine, tune](FreeLookCam1& rig, eng::Scene&) {
            chooseMachine(rig, machine);
            if (tune) {
                tune(rig);
            }
        });
    }

    RamPose ram() {
        const eng::Transform& t = part("Ram");
        return {t.localScale().y, signedDegrees(t.localEulerAngles().x)};
    }
    // Holds the tilt input for `count` frames and notes each new ram pose.
    std::vector<RamPose> tiltNotingRam(float y, int count) {
        std::vector<RamPose> poses;
        // The starting pose is not noted, and a step that writes the pose the ram already has
        // leaves no entry, so the list shows changes and not firings.
        RamPose last = ram();
        for (int i = 0; i < count; ++i) {
            frameWith(TiltAxis, y);
            if (!(ram() == last)) {
                last = ram();
                poses.push_back(last);
            }
        }
        return poses;
    }
    // Holds the tilt input until TruckEmptyAngle changes; the tilt then, or NaN.
    float tiltWhereEmptyAngleTurns(float y, int most) {
        // Stops at the first change in either direction, so the same helper serves raising and
        // lowering; the frames left of `most` are not run.
        const bool before = GlobalScripts::TruckEmptyAngle;
        for (int i = 0; i < most; ++i) {
            frameWith(TiltAxis, y);
            if (GlobalScripts::TruckEmptyAngle != before) {
                return rig().tiltAngle();
            }
        }
        // NaN equals nothing, not even itself, so a flag that never turns fails the check whatever
        // angle the caller expects.
        return std::nanf("");
    }
};

// The letters do not follow the order of raising: C comes first at -1.5, then A at -25.5 and B at
// -36.
const RamPose StepA{11.5f, -26.5f};
const RamPose StepB{14.7f, -28.3f};
const RamPose StepC{8.5f, -25.0f};

TEST_F(FreeLookCam1Test, RaisingTheTruckBedRunsTheRamThroughCAThenBAndTipsAtMinus35) {
    startMachine(Machine::Truck);
    EXPECT_TRUE(GlobalScripts::TruckfullAngle) << "the bed starts down";
    EXPECT_FALSE(GlobalScripts::TruckEmptyAngle);

    EXPECT_EQ(tiltNotingRam(-1.0f, 1), (std::vector<RamPose>{StepC})) << "C at -1.5";
    EXPECT_FALSE(GlobalScripts::TruckfullAngle);
    // The first frame left the bed at -1.5; 22 more bring it to -34.5, still short of the mark,
    // and the 23rd to -36.
    EXPECT_EQ(tiltWhereEmptyAngleTurns(-1.0f, 40), -36.0f) << "the first angle past -35";
    EXPECT_TRUE(GlobalScripts::TruckEmptyAngle);
    EXPECT_EQ(ram(), StepB) << "A at -25.5, then B at -36";
    EXPECT_FALSE(GlobalScripts::TruckAudiofullAngle);

    tiltNotingRam(-1.0f, 6);
    EXPECT_EQ(rig().tiltAngle(), -45.0f) << "the lower limit";
    EXPECT_TRUE(GlobalScripts::TruckAudiofullAngle) << "the end stop";
    EXPECT_TRUE(GlobalScripts::TruckEmptyAngle);
}

TEST_F(FreeLookCam1Test, TheWholeRaiseFiresCABAndTheLoweringFiresAThenC) {
    startMachine(Machine::Truck);
    EXPECT_EQ(tiltNotingRam(-1.0f, 30), (std::vector<RamPose>{StepC, StepA, StepB}));
    EXPECT_EQ(rig().tiltAngle(), -45.0f);

    frameWith(TiltAxis, 1.0f);
    EXPECT_FALSE(GlobalScripts::TruckAudiofullAngle) << "off the end stop";
    // The bed is at -43.5 after the frame above and needs six more to reach -34.5.
    EXPECT_EQ(tiltWhereEmptyAngleTurns(1.0f, 40), -34.5f) << "cleared above -35";
    EXPECT_FALSE(GlobalScripts::TruckEmptyAngle);
    EXPECT_EQ(ram(), StepA) << "A fires in the frame the bed leaves the tipping band";

    // 23 frames of 1.5 bring -34.5 to exactly 0, which the down flag needs.
    EXPECT_EQ(tiltNotingRam(1.0f, 23), (std::vector<RamPose>{StepC}));
    EXPECT_EQ(rig().tiltAngle(), 0.0f);
    EXPECT_TRUE(GlobalScripts::TruckfullAngle) << "down again";
    EXPECT_TRUE(GlobalScripts::TruckAudiofullAngle) << "the bed's down stop";
}

TEST_F(FreeLookCam1Test, OnlyABedExactlyDownReArmsTheRamSteps) {
    struct Case {
        float tiltMax; // where the lowering bed stops
        bool bedDown;
        bool stepCFiresAgain;
    };
    // A limit of 0.1 leaves the bed a hair off 0: the down flag stays clear and step C is not
    // armed again, though the bed has come down as far as it can.
    for (const Case& c : {Case{0.0f, true, true}, Case{0.1f, false, false}}) {
        SCOPED_TRACE("bed stops at " + std::to_string(c.tiltMax));
        startMachine(Machine::Truck, [&c](FreeLookCam1& rig) { rig.m_TiltMax = c.tiltMax; });
        EXPECT_EQ(tiltNotingRam(-1.0f, 2), (std::vector<RamPose>{StepC}));
        // Steps of 1.05 from -3 pass 0 by and stop at the limit.
        holdFor(TiltAxis, 0.7f, 3);
        // The three steps go from -3 to -1.95 and -0.9, and then to 0.15, which is past both
        // limits and is cut to 0 or 0.1.
        EXPECT_EQ(rig().tiltAngle(), c.tiltMax);
        EXPECT_EQ(GlobalScripts::TruckfullAngle, c.bedDown);

        // Mark the ram, then raise the bed into step C's band again.
        part("Ram").setLocalScale({1.0f, 1.0f, 1.0f});
        // One full step gives -1.5 or -1.4, both below -1 and in step C's band, so only the arming
        // differs between the two cases.
        frameWith(TiltAxis, -1.0f);
        EXPECT_LT(rig().tiltAngle(), -1.0f);
        EXPECT_EQ(part("Ram").localScale().y == StepC.length, c.stepCFiresAgain);
    }
}

TEST_F(FreeLookCam1Test, ABedStoppingAtExactlyMinus25NeverReachesStepA) {
    // The limit is stored as a positive number and applied as its negative. The frame that would
    // reach -25.5 is cut to -25, and step A needs an angle beyond that.
    startMachine(Machine::Truck, [](FreeLookCam1& rig) { rig.m_TiltMin = 25.0f; });
    EXPECT_EQ(tiltNotingRam(-1.0f, 30), (std::vector<RamPose>{StepC}));
    EXPECT_EQ(rig().tiltAngle(), -25.0f);
}

TEST_F(FreeLookCam1Test, TheExcavatorFillBandSetsTheFlagOnEntryAndLeavesItSetOnExit) {
    startMachine(Machine::Excavator);
    GlobalScripts::RequiredAngleFill = false;

    frameWith(BucketAxis, -1.0f);
    EXPECT_EQ(rig().bucketAngle(), 1.5f);
    EXPECT_TRUE(GlobalScripts::RequiredAngleFill) << "inside 0..52";

    holdFor(BucketAxis, -1.0f, 40);
    EXPECT_EQ(rig().bucketAngle(), 61.5f);
    EXPECT_TRUE(GlobalScripts::RequiredAngleFill) << "leaving the band clears nothing";

    GlobalScripts::RequiredAngleFill = false; // as the fill sensor or the arm controls do
    // Going back from 61.5, the sixth frame is at 52.5 and the seventh at 51, the first one inside
    // the band.
    holdFor(BucketAxis, 1.0f, 7);
    EXPECT_EQ(rig().bucketAngle(), 51.0f);
    EXPECT_TRUE(GlobalScripts::RequiredAngleFill) << "entering again sets it again";
}

TEST_F(FreeLookCam1Test, TheExcavatorEmptyBandNeedsABucketLimitBeyond50) {
    struct Case {
        float tiltMin1;
        bool emptyAngleReached;
    };
    for (const Case& c : {Case{45.0f, false}, Case{75.0f, true}}) {
        SCOPED_TRACE("TiltMin1 " + std::to_string(c.tiltMin1));
        startMachine(Machine::Excavator, [&c](FreeLookCam1& rig) { rig.TiltMin1 = c.tiltMin1; });
        bool reached = false;
        // Sixty frames would cover 90 degrees, so the bucket comes to rest on its limit in both
        // cases, at -45 before the band or at -75 beyond it.
        for (int i = 0; i < 60; ++i) {
            frameWith(BucketAxis, 1.0f);
            // The flag is clear again at the end of the travel, so it has to be collected frame by
            // frame.
            reached = reached || GlobalScripts::RequiredAngleEmpty;
        }
        EXPECT_EQ(rig().bucketAngle(), -c.tiltMin1);
        EXPECT_EQ(reached, c.emptyAngleReached);
        EXPECT_FALSE(GlobalScripts::RequiredAngleEmpty) << "past the band, or never in it";
        EXPECT_EQ(GlobalScripts::BucketAudiofullAngle, c.tiltMin1 >= 70.0f) << "stop at -70";
    }
}

TEST_F(FreeLookCam1Test, TheExcavatorArmStopsSoundFromMinus70AndFrom10) {
    // Lowers the limit to -80; at -45, where the bed stops in the truck tests, the arm would never
    // get to the stop at -70.
    startMachine(Machine::Excavator, [](FreeLookCam1& rig) { rig.m_TiltMin = 80.0f; });
    holdFor(TiltAxis, 1.0f, 6);
    EXPECT_EQ(rig().tiltAngle(), 9.0f);
    EXPECT_FALSE(GlobalScripts::ArmAudiofullAngle);
    frameWith(TiltAxis, 1.0f);
    EXPECT_TRUE(GlobalScripts::ArmAudiofullAngle) << "10.5";
    holdFor(TiltAxis, -1.0f, 2);
    EXPECT_FALSE(GlobalScripts::ArmAudiofullAngle) << "7.5";
    // From 7.5, 51 frames take off 76.5 and end at -69, one step short of the stop; the next gives
    // -70.5.
    holdFor(TiltAxis, -1.0f, 51);
    EXPECT_EQ(rig().tiltAngle(), -69.0f);
    EXPECT_FALSE(GlobalScripts::ArmAudiofullAngle);
    frameWith(TiltAxis, -1.0f);
    EXPECT_TRUE(GlobalScripts::ArmAudiofullAngle) << "-70.5";
}

TEST_F(FreeLookCam1Test, TheLoaderBucketIsPulledBackToTheArmAngle) {
    startMachine(Machine::Loader);
    // Three frames would turn the bucket to 4.5, but it may not rise above the arm, so it is held
    // at 0 and the fill flag stays clear.
    holdFor(BucketAxis, -1.0f, 3);
    EXPECT_EQ(rig().bucketAngle(), 0.0f) << "the arm is at 0";
    EXPECT_FALSE(GlobalScripts::LoaderRequiredAngleFill);

    drag(BucketAxis, 0.0f);
    holdFor(TiltAxis, -1.0f, 4);
    EXPECT_EQ(rig().tiltAngle(), -6.0f);
    EXPECT_EQ(rig().bucketAngle(), -6.0f) << "lowering the arm takes the bucket with it";

    // Ten frames raise the arm from -6 to 9 while the bucket stays at -6: a rising arm does not
    // take it along. That opens the room in which the bucket then turns.
    holdFor(TiltAxis, 1.0f, 10);
    drag(TiltAxis, 0.0f);
    holdFor(BucketAxis, -1.0f, 2);
    EXPECT_EQ(rig().tiltAngle(), 9.0f);
    EXPECT_EQ(rig().bucketAngle(), -3.0f) << "below the arm it moves freely";
    EXPECT_FALSE(GlobalScripts::LoaderRequiredAngleFill);
    // 4.5 degrees up from -3 gives 1.5, still below the arm at 9 but now above 0, and the loader's
    // fill flag is on.
    holdFor(BucketAxis, -1.0f, 3);
    EXPECT_EQ(rig().bucketAngle(), 1.5f);
    EXPECT_TRUE(GlobalScripts::LoaderRequiredAngleFill);
}

TEST_F(FreeLookCam1Test, TheMotionCuesFollowTheFirstDirectionOfEachInputUntilItStops) {
    struct Case {
        Machine machine;
        std::string_view axis;
        float value;
        bool Blackboard::*cue;
        bool Blackboard::*opposite;
    };
    // The truck's bucket input has no cue of its own: it drives the same two bed cues as the tilt,
    // with the sign turned round. On the other machines the two inputs have separate pairs.
    const Case cases[] = {
        {Machine::Excavator, TiltAxis, 1.0f, &Blackboard::ArmAudioGoingDown,
         &Blackboard::ArmAudioGoingUp},
        {Machine::Excavator, TiltAxis, -1.0f, &Blackboard::ArmAudioGoingUp,
         &Blackboard::ArmAudioGoingDown},
        {Machine::Excavator, BucketAxis, 1.0f, &Blackboard::BucketAudioRotatingDown,
         &Blackboard::BucketAudioRotatingUp},
        {Machine::Excavator, BucketAxis, -1.0f, &Blackboard::BucketAudioRotatingUp,
         &Blackboard::BucketAudioRotatingDown},
        {Machine::Truck, TiltAxis, 1.0f, &Blackboard::TruckAudioBackisGoingDown,
         &Blackboard::TruckAudioBackisGoingUp},
        {Machine::Truck, TiltAxis, -1.0f, &Blackboard::TruckAudioBackisGoingUp,
         &Blackboard::TruckAudioBackisGoingDown},
        {Machine::Truck, BucketAxis, 1.0f, &Blackboard::TruckAudioBackisGoingUp,
         &Blackboard::TruckAudioBackisGoingDown},
        {Machine::Truck, BucketAxis, -1.0f, &Blackboard::TruckAudioBackisGoingDown,
         &Blackboard::TruckAudioBackisGoingUp},
        {Machine::Loader, TiltAxis, 1.0f, &Blackboard::LoaderArmAudioGoingDown,
         &Blackboard::LoaderArmAudioGoingUp},
        {Machine::Loader, TiltAxis, -1.0f, &Blackboard::LoaderArmAudioGoingUp,
         &Blackboard::LoaderArmAudioGoingDown},
        {Machine::Loader, BucketAxis, 1.0f, &Blackboard::LoaderBucketAudioRotatingDown,
         &Blackboard::LoaderBucketAudioRotatingUp},
        {Machine::Loader, BucketAxis, -1.0f, &Blackboard::LoaderBucketAudioRotatingUp,
         &Blackboard::LoaderBucketAudioRotatingDown},
    };
    const std::array<bool Blackboard::*, 10> allCues{&Blackboard::ArmAudioGoingUp,
                                                     &Blackboard::ArmAudioGoingDown,
                                                     &Blackboard::BucketAudioRotatingUp,
                                                     &Blackboard::BucketAudioRotatingDown,
                                                     &Blackboard::TruckAudioBackisGoingUp,
                                                     &Blackboard::TruckAudioBackisGoingDown,
                                                     &Blackboard::LoaderArmAudioGoingUp,
                                                     &Blackboard::LoaderArmAudioGoingDown,
                                                     &Blackboard::LoaderBucketAudioRotatingUp,
                                                     &Blackboard::LoaderBucketAudioRotatingDown};
    // Given nullptr, which equals none of the ten pointers, it demands that every cue is clear.
    const auto othersClear = [&](bool Blackboard::*except) {
        for (bool Blackboard::*cue : allCues) {
            if (cue != except && GlobalScripts::board.*cue) {
                return false;
            }
        }
        return true;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value) + " on machine " +
                     std::to_string(static_cast<int>(c.machine)));
        // The board is shared static state, so a cue left by the previous case would count against
        // this one.
        GlobalScripts::resetToDefaults();
        startMachine(c.machine);
        holdFor(c.axis, c.value, 2);
        EXPECT_TRUE(GlobalScripts::board.*c.cue);
        EXPECT_TRUE(othersClear(c.cue)) << "only the machine's own cue";

        // The input flips without passing through zero, so for the rig it is still the same
        // movement.
        frameWith(c.axis, -c.value);
        EXPECT_TRUE(GlobalScripts::board.*c.cue) << "reversing keeps the first direction's cue";
        EXPECT_FALSE(GlobalScripts::board.*c.opposite);

        frameWith(c.axis, 0.0f);
        EXPECT_FALSE(GlobalScripts::board.*c.cue) << "stopping clears it";
        EXPECT_TRUE(othersClear(nullptr));
    }
}

TEST_F(FreeLookCam1Test, WritesTheAnglesOntoTheRigThePivotAndBothParts) {
    struct Case {
        const char* name;
        bool secondBelowTarget;
    };
    for (const Case& c : {Case{"apart", false}, Case{"second part below the target", true}}) {
        SCOPED_TRACE(c.name);
        startRig([&c](FreeLookCam1& rig, eng::Scene& scene) {
            chooseMachine(rig, Machine::Excavator);
            scene.findByPath("Rig/Pivot")->transform().setLocalRotation(euler(5, 20, 10));
            if (c.secondBelowTarget) {
                // Under the target, the second part also turns whenever the target does, so the
                // order in which the rig writes the two shows up in the result.
                rig.Target2->setParent(rig.m_Target.get());
            }
        });
        drag(LookAxis, 1.0f);
        drag(TiltAxis, -1.0f);
        drag(BucketAxis, -1.0f);
        frames(1);

        EXPECT_TRUE(sameRotation(part("Rig").localRotation(), euler(0, 1.5f, 0)));
        EXPECT_TRUE(sameRotation(part("Rig/Pivot").localRotation(), euler(-1.5f, 20, 10)));
        // The bucket angle is the pitch, the look angle the heading, and the roll of 10 is the
        // pivot's; the second part below takes the tilt as its pitch instead.
        const eng::Quat target = euler(1.5f, 1.5f, 10);
        EXPECT_TRUE(sameRotation(part("Target").rotation(), target));
        const eng::Quat second = euler(-1.5f, 1.5f, 10);
        const std::string secondPath = c.secondBelowTarget ? "Target/Second" : "Second";
        if (c.secondBelowTarget) {
            // Written while the target still held the heading alone, then
            // carried along as the target took the bucket angle.
            const eng::Quat carried = target * glm::inverse(euler(0, 1.5f, 0)) * second;
            EXPECT_TRUE(sameRotation(part(secondPath).rotation(), carried));
        } else {
            EXPECT_TRUE(sameRotation(part(secondPath).rotation(), second));
        }
    }
}

TEST_F(FreeLookCam1Test, TurnSmoothingEasesThePivotAndTheRigTowardTheirTargets) {
    startRig([](FreeLookCam1& rig, eng::Scene&) { rig.m_TurnSmoothing = 6.0f; });
    holdFor(LookAxis, 1.0f, 1);
    const float yaw = part("Rig").localEulerAngles().y;
    EXPECT_GT(yaw, 0.0f);
    EXPECT_LT(yaw, 1.5f) << "part of the way only";
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 1.5f, 0))) << "parts at once";
}

TEST_F(FreeLookCam1Test, OnlyAStandingGameFreezesTheRig) {
    struct Case {
        float scale;
        bool runs;
    };
    // The two tiny scales show that nearly zero does not count as standing; a comparison with a
    // wider tolerance would freeze the rig in those cases too.
    for (const Case& c : {Case{0.0f, false}, Case{0.00002f, true}, Case{0.0001f, true}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        GlobalScripts::resetToDefaults();
        startMachine(Machine::Excavator);
        eng::Time::setTimeScale(c.scale);
        drag(LookAxis, 1.0f);
        drag(TiltAxis, 1.0f);
        drag(BucketAxis, -1.0f);
        frames(3);
        EXPECT_EQ(rig().lookAngle(), c.runs ? 4.5f : 0.0f);
        EXPECT_EQ(rig().tiltAngle(), c.runs ? 4.5f : 0.0f);
        EXPECT_EQ(rig().bucketAngle(), c.runs ? 4.5f : 0.0f);
        EXPECT_EQ(GlobalScripts::ArmAudioGoingDown, c.runs);
        EXPECT_TRUE(sameRotation(part("Target").rotation(),
                                 c.runs ? euler(4.5f, 4.5f, 0) : eng::Quat(1, 0, 0, 0)));
    }
}

TEST_F(FreeLookCam1Test, SetTruckRotationTakesTheHeadingOfTheMachineOrOfTheSecondPart) {
    startRig([](FreeLookCam1&, eng::Scene& scene) {
        scene.createObject("Truck").transform().setRotation(euler(0, 30, 0));
    });
    rig().SetTruckRotation(object("Truck"), true);
    EXPECT_NEAR(rig().lookAngle(), 30.0f, 1e-3f);
    frameWith(LookAxis, 1.0f);
    drag(LookAxis, 0.0f);
    // The Truck object still faces 30, so a result of 31.5 shows that its heading was not taken
    // this time.
    rig().SetTruckRotation(object("Truck"), false);
    EXPECT_NEAR(rig().lookAngle(), 31.5f, 1e-3f) << "Second was turned to the look angle";
}

TEST_F(FreeLookCam1Test, AutoTargetTakesThePlayerAndTakesItAgainWhenItIsLost) {
    startRig([](FreeLookCam1& rig, eng::Scene& scene) {
        rig.m_AutoTargetPlayer = true;
        eng::GameObject& player = scene.createObject("Player");
        player.tag = "Player";
        player.addComponent<eng::RigidBody>().isKinematic = true;
        eng::GameObject& spare = scene.createObject("Spare");
        spare.tag = "Player";
        // Inactive at first, so that Player is the one active object with the tag; the two change
        // places below.
        spare.setActive(false);
    });
    EXPECT_EQ(rig().m_Target.get(), &part("Player")) << "replacing the scene's target";
    EXPECT_EQ(rig().targetRigidbody(), object("Player").getComponent<eng::RigidBody>());

    object("Player").setActive(false);
    object("Spare").setActive(true);
    frames(2);
    EXPECT_EQ(rig().m_Target.get(), &part("Spare"));
}

TEST_F(FreeLookCam1Test, FollowsInThePhysicsStepAfterTheUpdatesOrOnlyWhenAsked) {
    using UpdateType = MachineRig::UpdateType;
    struct Case {
        UpdateType type;
        bool followsByItself;
    };
    for (const Case& c : {Case{UpdateType::FixedUpdate, true}, Case{UpdateType::LateUpdate, true},
                          Case{UpdateType::ManualUpdate, false}}) {
        SCOPED_TRACE("update type " + std::to_string(static_cast<int>(c.type)));
        startRig([&c](FreeLookCam1& rig, eng::Scene&) {
            rig.m_UpdateType = c.type;
            rig.m_Target->setPosition({10, 0, 0});
        });
        const float before = part("Rig").position().x;
        frames(6);
        const float after = part("Rig").position().x;
        EXPECT_EQ(after > before, c.followsByItself);
        EXPECT_LT(after, 10.0f) << "a step of the way, not a jump";

        // Called by name for each update type. It moves just the rig that waits to be asked; the
        // others stay where their own step left them.
        ASSERT_TRUE(rig().call("ManualUpdate"));
        EXPECT_EQ(part("Rig").position().x > after, !c.followsByItself);
    }
}

TEST_F(FreeLookCam1Test, ATruckRigWithoutItsRamOrASecondPartSaysSoOnce) {
    startRig([](FreeLookCam1& rig, eng::Scene&) {
        chooseMachine(rig, Machine::Truck);
        rig.rode = nullptr;
        rig.Target2 = nullptr;
    });
    // The missing parts are met over 30 frames, yet each is reported once, two errors in all. The
    // bed ends at -45, past the -35 that sets the empty flag.
    holdFor(TiltAxis, -1.0f, 30);
    EXPECT_TRUE(GlobalScripts::TruckEmptyAngle) << "the rules still run";
    EXPECT_EQ(errorCount(), 2u);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "'Rig': rode is not assigned"));
    EXPECT_TRUE(logged(eng::LogLevel::Error, "'Rig': Target2 is not assigned"));
}

// Mounted on a cab, the arm and the bucket ride on it: their heading is the
// cab's plus the rig's own look angle, whichever way the cab turns.
TEST_F(FreeLookCam1Test, OnAMountTheArmAndBucketRideOnIt) {
    startRig([](FreeLookCam1& rig, eng::Scene& scene) {
        chooseMachine(rig, Machine::Excavator);
        eng::Transform& cab = scene.createObject("Cab").transform();
        cab.setRotation(euler(0, 90, 0));
        rig.m_Mount = &cab;
    });
    drag(TiltAxis, 1.0f);
    // The bucket input is negative so that both angles rise: two frames bring each to 3.
    drag(BucketAxis, -1.0f);
    frames(2);
    EXPECT_TRUE(sameRotation(part("Second").rotation(), euler(3, 90, 0))) << "the arm";
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(3, 90, 0))) << "the bucket";

    drag(TiltAxis, 0.0f);
    drag(BucketAxis, 0.0f);
    part("Cab").setRotation(euler(0, 45, 0));
    frames(1);
    EXPECT_TRUE(sameRotation(part("Second").rotation(), euler(3, 45, 0)));
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(3, 45, 0)));

    frameWith(LookAxis, 1.0f);
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(3, 46.5f, 0)));
    // The second part faces 46.5 in the world; less the cab's 45 that leaves 1.5.
    rig().SetTruckRotation(object("Cab"), false);
    EXPECT_NEAR(rig().lookAngle(), 1.5f, 1e-3f) << "the arm's heading in the cab's frame";
}

// On the excavator the start of each of the three drags moves the bucket,
// which the digging cycle needs before it digs and before it empties over
// the truck bed; the truck's and the loader's rigs leave the mark alone.
TEST_F(FreeLookCam1Test, TheStartOfEachExcavatorDragMarksTheBucketMoved) {
    struct Case {
        Machine machine;
        std::string_view axis;
        bool marks;
    };
    const Case cases[] = {
        {Machine::Excavator, LookAxis, true},   {Machine::Excavator, TiltAxis, true},
        {Machine::Excavator, BucketAxis, true}, {Machine::Truck, TiltAxis, false},
        {Machine::Loader, BucketAxis, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + (c.marks ? " marks" : " leaves it"));
        GlobalScripts::resetToDefaults();
        startMachine(c.machine);
        frames(2);
        EXPECT_FALSE(GlobalScripts::bucketMoved) << "no drag";
        frameWith(c.axis, 1.0f);
        EXPECT_EQ(GlobalScripts::bucketMoved, c.marks);
        GlobalScripts::bucketMoved = false; // as the digging cycle does on a fill
        // The input does not return to zero in between, so this is no new drag and the cleared
        // mark stays clear.
        holdFor(c.axis, -1.0f, 3);
        EXPECT_FALSE(GlobalScripts::bucketMoved) << "the same drag, reversed";
        frameWith(c.axis, 0.0f);
        // After one frame at zero, half input in the same direction as before counts as a new
        // drag.
        frameWith(c.axis, -0.5f);
        EXPECT_EQ(GlobalScripts::bucketMoved, c.marks) << "a new drag";
    }
}

} // namespace
