// The vehicle controller drives a machine as a kinematic body from the
// device's driving axes, through its on-screen driving controls, in real
// scenes with the physics world: speed bounded by its maximum, steering,
// braking to a stop when parked or with the engine off, no driving while its
// controls are hidden, following the ground, stopping at walls, its engine
// sound, and which machine is the active player vehicle.
#include "kits/vehicle/VehicleController.h"

#include "engine/audio/AudioSource.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using kits::vehicle::DrivingControls;
using kits::vehicle::VehicleController;
using ::testing::IsEmpty;

// Ray hits on boxes come back up to a few centimetres off their surfaces (the
// physics world's precision), so where a machine stands on or against a box
// is compared this closely.
constexpr float rayPrecision = 0.04f;

// Counts the collisions its object has.
class CollisionCounter : public eng::BehaviourOf<CollisionCounter> {
public:
    // Counts collisions that begin, not frames in contact, so a truck held against a wall need not
    // keep raising it.
    int entered = 0;
    void onCollisionEnter(eng::Collision&) override { ++entered; }
};

// `center` is in the object's own space, so the box moves and turns with the object.
eng::BoxCollider& addBox(eng::GameObject& o, eng::Vec3 size, eng::Vec3 center) {
    auto& box = o.addComponent<eng::BoxCollider>();
    box.size = size;
    box.center = center;
    return box;
}

// A box whose base sits on its object's position.
eng::GameObject& block(eng::Scene& s, const std::string& name, eng::Vec3 at, eng::Vec3 size) {
    eng::GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    // Raised by half its height, so `at` names the bottom: the ground at y = -1 with height 1 has
    // its top at 0, and a kerb at y = 0 with height 0.3 has its top at 0.3.
    addBox(o, size, eng::Vec3(0, size.y * 0.5f, 0));
    return o;
}

// Flat ground with its top at y = 0 and a truck (2 wide, 1.5 high, 4 long) at
// the origin facing +z, driven through the on-screen controls on
// "Canvas/Pedals"; `extra` adds what a test needs.
class VehicleControllerTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    void load(Build extra = {}) {
        eng::SceneRegistry scenes;
        scenes.add("Yard", [extra = std::move(extra)](eng::Scene& s) {
            block(s, "Ground", eng::Vec3(0, -1, 0), eng::Vec3(400, 1, 400));
            eng::GameObject& canvas = s.createObject("Canvas");
            auto& pedals = s.createObject("Pedals", &canvas).addComponent<DrivingControls>();
            eng::GameObject& truck = s.createObject("Truck");
            addBox(truck, eng::Vec3(2, 1.5f, 4), eng::Vec3(0, 0.75f, 0));
            truck.addComponent<VehicleController>().controls = &pedals;
            if (extra) {
                extra(s);
            }
        });
        start(std::move(scenes)).frame();
    }
    VehicleController& vehicle(const std::string& path = "Truck") {
        return *object(path).getComponent<VehicleController>();
    }
    eng::Transform& truck() { return object("Truck").transform(); }
    void drive(float throttle, float steer = 0.0f, float brake = 0.0f) {
        engine().input().setAxis("Drive Throttle", throttle);
        engine().input().setAxis("Drive Steer", steer);
        engine().input().setAxis("Drive Brake", brake);
    }
    // Runs whole frames for `s` seconds, calling `each` after every frame.
    void secondsWatching(double s, const std::function<void()>& each) {
        const int count = static_cast<int>(std::ceil(s * 60.0));
        for (int i = 0; i < count; ++i) {
            frames(1);
            each();
        }
    }
    // Yaw of the truck's forward, degrees.
    float heading() {
        const eng::Vec3 f = truck().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(VehicleControllerTest, FullThrottleReachesTheMaximumSpeedAndNeverExceedsIt) {
    load();
    // Low enough to be reached well within the four seconds watched below.
    vehicle().maxspeed = 10.0f;
    drive(1.0f);
    float fastest = 0.0f;
    float lastZ = truck().position().z;
    secondsWatching(4.0, [&] {
        fastest = std::max(fastest, vehicle().speed());
        // Compared frame by frame, so the truck may not slip back even once on its way forward.
        EXPECT_GE(truck().position().z, lastZ);
        lastZ = truck().position().z;
    });
    // Exact to float precision: the speed has to be held at the limit, not swing about it.
    EXPECT_FLOAT_EQ(vehicle().speed(), 10.0f);
    EXPECT_LE(fastest, 10.0f);
    EXPECT_EQ(vehicle().direction(), 1);
    // Straight ahead, on the ground.
    EXPECT_GT(truck().position().z, 20.0f);
    EXPECT_NEAR(truck().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(truck().position().y, 0.0f, rayPrecision);

    // A lower maximum set while driving holds it there too.
    vehicle().maxspeed = 4.0f;
    // The speed must come down from 10 to 4 with the throttle still full, since nothing calls
    // drive() again.
    seconds(0.5);
    EXPECT_FLOAT_EQ(vehicle().speed(), 4.0f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VehicleControllerTest, SpeedBuildsUpAtTheAccelerationRate) {
    load();
    drive(0.5f);
    // The expected speed is throttle times acceleration times one second, which holds only while
    // that stays below the maximum speed.
    seconds(1.0);
    // Half throttle: half the acceleration, for the physics steps of a second.
    EXPECT_NEAR(vehicle().speed(), 0.5f * vehicle().acceleration, 0.3f);
}

TEST_F(VehicleControllerTest, SteeringTurnsTheHeadingInProportionToSpeed) {
    load();
    // Full steering with no throttle first, to show that the turn depends on speed and not on the
    // axis alone.
    drive(0.0f, 1.0f);
    seconds(1.0);
    EXPECT_NEAR(heading(), 0.0f, 1e-3f) << "no turning on the spot";

    drive(1.0f, 1.0f); // right
    seconds(1.0);
    const float afterOne = heading();
    EXPECT_GT(afterOne, 5.0f);
    EXPECT_GT(truck().position().x, 0.0f);

    drive(1.0f, -1.0f); // and back left
    seconds(2.0);
    // Only the sense of the turn is checked: two seconds of left steering must bring the heading
    // below where one second of right left it.
    EXPECT_LT(heading(), afterOne);
}

TEST_F(VehicleControllerTest, AParkedVehicleAndOneWithItsEngineOffIgnoreTheAxesAndBrakeToAStop) {
    struct Case {
        const char* what;
        std::function<void(VehicleController&)> stop;
    };
    const Case cases[] = {
        {"parked",
         [](VehicleController& v) {
             v.setCanControl(false);
         }},
        {"engine off",
         [](VehicleController& v) {
             v.killOrStartEngine();
         }},
    };
    for (const Case& c : cases) {
        // A new truck for each case, in control and with its engine running, whatever the previous
        // case did to its own.
        load();
        drive(1.0f, 1.0f);
        seconds(2.0);
        // Asserted, because a truck that had not got moving would pass all the stopping checks
        // below without proving anything.
        ASSERT_GT(vehicle().speed(), 10.0f) << c.what;
        c.stop(vehicle());
        float slowest = vehicle().speed();
        secondsWatching(3.0, [&] {
            // The axes still hold full throttle and full steering here, so a speed that does not
            // rise shows they are ignored.
            EXPECT_LE(vehicle().speed(), slowest) << c.what;
            slowest = vehicle().speed();
        });
        EXPECT_EQ(vehicle().speed(), 0.0f) << c.what;
        const eng::Vec3 stoppedAt = truck().position();
        const float stoppedHeading = heading();
        // Reverse throttle and opposite steering with the brake axis at 0: the stopped machine
        // must ignore these too, not only the values held while it slowed.
        drive(-1.0f, -1.0f, 0.0f);
        seconds(1.0);
        EXPECT_EQ(vehicle().speed(), 0.0f) << c.what;
        EXPECT_LT(glm::length(truck().position() - stoppedAt), 1e-5f) << c.what;
        EXPECT_NEAR(heading(), stoppedHeading, 1e-3f) << c.what;
    }
}

TEST_F(VehicleControllerTest, WhileItsDrivingControlsAreHiddenItReadsZeroOnEveryAxis) {
    struct Case {
        const char* what;
        std::function<void(bool shown)> show;
    };
    const auto pedals = [this] {
        return object("Canvas/Pedals").getComponent<DrivingControls>();
    };
    const Case cases[] = {
        {"its panel switched off",
         [this](bool shown) {
             object("Canvas/Pedals").setActive(shown);
         }},
        {"the canvas above it switched off",
         [this](bool shown) {
             object("Canvas").setActive(shown);
         }},
        {"the controls disabled",
         [pedals](bool shown) {
             pedals()->setEnabled(shown);
         }},
        {"no controls at all",
         [this, pedals](bool shown) {
             vehicle().controls = shown ? pedals() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        load();
        c.show(false);
        drive(1.0f, 1.0f, 0.0f);
        seconds(2.0);
        EXPECT_EQ(truck().position().x, 0.0f) << c.what;
        EXPECT_EQ(truck().position().z, 0.0f) << c.what;
        EXPECT_NEAR(heading(), 0.0f, 1e-3f) << c.what;

        // Shown again, the held pedal drives it.
        c.show(true);
        seconds(1.0);
        EXPECT_GT(truck().position().z, 1.0f) << c.what;

        // Hidden while it drives: the pedal is let go, it rolls to a stop
        // without steering, and the brake axis does not reach it either.
        drive(1.0f, 0.0f, 0.0f);
        seconds(1.0);
        const float rolling = vehicle().speed();
        c.show(false);
        drive(1.0f, 1.0f, 1.0f);
        const float headingWhenHidden = heading();
        seconds(1.0);
        EXPECT_NEAR(vehicle().speed(), rolling - vehicle().rollingDeceleration, 0.1f) << c.what;
        EXPECT_NEAR(heading(), headingWhenHidden, 1e-3f) << c.what;
        EXPECT_THAT(errors(), IsEmpty()) << c.what;
    }
}

TEST_F(VehicleControllerTest, KillOrStartEngineTogglesTheEngine) {
    load();
    EXPECT_TRUE(vehicle().engineRunning());
    EXPECT_TRUE(vehicle().canControl());
    vehicle().killOrStartEngine();
    EXPECT_FALSE(vehicle().engineRunning());
    drive(1.0f);
    // Full throttle with the engine off gives no motion, and the axis stays at 1 for the restart
    // below.
    seconds(0.5);
    EXPECT_EQ(vehicle().speed(), 0.0f);
    EXPECT_TRUE(vehicle().call("killOrStartEngine"));
    EXPECT_TRUE(vehicle().engineRunning());
    // The throttle is still held from before, so the truck pulls away on the restart alone.
    seconds(0.5);
    EXPECT_GT(vehicle().speed(), 0.0f);
}

TEST_F(VehicleControllerTest, BrakesStopItHarderThanRolling) {
    struct Case {
        const char* what;
        float brake;   // the brake axis
        float torque;  // brake torque
        float holding; // brake input
        bool parked;
    };
    // From the longest stop to the shortest.
    const Case cases[] = {
        {"rolling", 0.0f, 500.0f, 0.0f, false},
        {"brake pedal", 1.0f, 500.0f, 0.0f, false},
        {"parked", 0.0f, 500.0f, 0.0f, true},
        {"strong brakes", 1.0f, 1000.0f, 0.0f, false},
        {"parked, held hard", 0.0f, 500.0f, 20000.0f, true},
    };
    // Larger than any stopping distance here, so the first case passes and sets the mark for the
    // second.
    float previous = 1e9f;
    for (const Case& c : cases) {
        load();
        drive(1.0f);
        // The same run-up in each case, with the case's settings applied only afterwards, so the
        // stopping distances start from equal speeds.
        seconds(1.5);
        vehicle().brakeTorque = c.torque;
        vehicle().brakeInput = c.holding;
        vehicle().setCanControl(!c.parked);
        drive(0.0f, 0.0f, c.brake);
        const float from = truck().position().z;
        // Long enough for the slowest stop, rolling with no brake, to end; the distance would
        // otherwise be cut short and the order mean nothing.
        seconds(15.0);
        EXPECT_EQ(vehicle().speed(), 0.0f) << c.what;
        const float stopping = truck().position().z - from;
        if (c.parked && c.holding > 0.0f) {
            EXPECT_LT(stopping, 0.5f) << c.what;
        }
        // Each case must stop in no more than the one before it, so the order of the table is part
        // of the test. Equal distances pass.
        EXPECT_LE(stopping, previous) << c.what;
        previous = stopping;
    }
}

TEST_F(VehicleControllerTest, ReversingReadsDirectionMinusOne) {
    load();
    drive(-1.0f);
    seconds(1.0);
    EXPECT_EQ(vehicle().direction(), -1);
    // speed() is a magnitude, positive in reverse as well; the sign shows in forwardSpeed() and
    // direction().
    EXPECT_GT(vehicle().speed(), 0.0f);
    EXPECT_LT(vehicle().forwardSpeed(), 0.0f);
    EXPECT_LT(truck().position().z, -1.0f);

    // Throttle forward brakes the reversing first, then drives forward.
    drive(1.0f);
    // Time for both halves: losing the reverse speed, then gaining enough forward speed for
    // direction() to read 1.
    seconds(3.0);
    EXPECT_EQ(vehicle().direction(), 1);
    EXPECT_GT(vehicle().speed(), 0.0f);
}

TEST_F(VehicleControllerTest, FollowsTheTopOfAGroundBox) {
    load([](eng::Scene& s) {
        block(s, "Deck", eng::Vec3(0, 0, 0), eng::Vec3(20, 2, 20));
        // Starts 0.2 above the deck's top at y = 2, so the truck has to come down onto the box,
        // not merely stay where it was put.
        s.findByPath("Truck")->transform().setPosition(eng::Vec3(0, 2.2f, 0));
    });
    frames(2);
    EXPECT_NEAR(truck().position().y, 2.0f, rayPrecision);
    EXPECT_NEAR(truck().up().y, 1.0f, 1e-3f);
}

TEST_F(VehicleControllerTest, ClimbsALowStepAndTiltsWhileOnItsEdge) {
    // Top 0.3 high, from z = 5 to z = 15.
    load([](eng::Scene& s) { block(s, "Kerb", eng::Vec3(0, 0, 10), eng::Vec3(10, 0.3f, 10)); });
    // Slow enough for many frames to fall while the truck straddles the edge, and for three
    // seconds to end with it still on the kerb.
    vehicle().maxspeed = 4.0f;
    drive(1.0f);
    bool tiltedOnTheEdge = false;
    float highest = 0.0f;
    secondsWatching(3.0, [&] {
        const float y = truck().position().y;
        highest = std::max(highest, y);
        // With the front at 0.3 and the rear at 0 the middle is near 0.15, inside this band. A
        // rise of 0.3 over the length of 4 gives a forward y of about 0.075, well above 0.02.
        if (y > 0.05f && y < 0.25f && truck().forward().y > 0.02f) {
            tiltedOnTheEdge = true; // front wheels up, rear ones down: nose up
        }
    });
    EXPECT_TRUE(tiltedOnTheEdge);
    EXPECT_LE(highest, 0.3f + rayPrecision);
    // Between 7 and 13 the whole length of 4 lies on the kerb, from 7 - 2 = 5 to 13 + 2 = 15, so
    // the truck must be level again.
    ASSERT_GT(truck().position().z, 7.0f);
    ASSERT_LT(truck().position().z, 13.0f);
    EXPECT_NEAR(truck().position().y, 0.3f, rayPrecision);
    EXPECT_NEAR(truck().forward().y, 0.0f, rayPrecision / 2.0f); // level, over its length
}

TEST_F(VehicleControllerTest, ClimbsASlopeAlongItsSurface) {
    // A box tilted 10 degrees, nose up, whose top passes through (0, 0, 20).
    load([](eng::Scene& s) {
        eng::GameObject& ramp = s.createObject("Ramp");
        ramp.transform().setPosition(eng::Vec3(0, 0, 20));
        // A negative turn about x lifts the +z end. The lower half of the ramp then lies under the
        // ground, so its surface rises from the ground at z = 20 without a lip.
        ramp.transform().setEulerAngles(eng::Vec3(-10, 0, 0));
        // Half the height down puts the top face through the object's origin, so the tilt turns
        // about a line in that face.
        addBox(ramp, eng::Vec3(10, 1, 20), eng::Vec3(0, -0.5f, 0));
    });
    vehicle().maxspeed = 5.0f;
    drive(1.0f);
    float z = 0.0f;
    // At 5 a second for 5.5 seconds the truck covers at most 27.5, short of the ramp's far end
    // near z = 29.8.
    secondsWatching(5.5, [&] { z = truck().position().z; });
    ASSERT_GT(z, 23.0f);
    ASSERT_LT(z, 28.0f);
    const float slope = std::tan(glm::radians(10.0f));
    // The height over the ground distance goes by the tangent: at z = 25 it is 5 * 0.176 = 0.88.
    // The unit forward vector below goes by the sine instead.
    EXPECT_NEAR(truck().position().y, (z - 20.0f) * slope, rayPrecision);
    EXPECT_NEAR(truck().forward().y, std::sin(glm::radians(10.0f)), 0.01f);
    EXPECT_GT(vehicle().speed(), 0.0f);
}

TEST_F(VehicleControllerTest, ASolidWallInItsWayStopsItAtTheWall) {
    // The wall's near face is at z = 19.5; the truck's front is 2 ahead of it.
    load([](eng::Scene& s) {
        // The counter is on the wall, not on the truck, so it shows that the other object is told
        // of the collision.
        block(s, "Wall", eng::Vec3(0, 0, 20), eng::Vec3(10, 3, 1)).addComponent<CollisionCounter>();
    });
    drive(1.0f);
    seconds(6.0);
    EXPECT_NEAR(truck().position().z, 17.5f, rayPrecision);
    EXPECT_EQ(vehicle().speed(), 0.0f);
    // Held against it, it stays.
    seconds(1.0);
    EXPECT_NEAR(truck().position().z, 17.5f, rayPrecision);
    EXPECT_GE(object("Wall").getComponent<CollisionCounter>()->entered, 1) << "the wall felt it";

    // Backing away is free.
    drive(-1.0f);
    // Contact with the wall must not hold the truck in reverse; one second has to carry it from
    // 17.5 to below 16.
    seconds(1.0);
    EXPECT_LT(truck().position().z, 16.0f);
}

TEST_F(VehicleControllerTest, AWallOffToOneSideOfItsMiddleStopsItToo) {
    // A post in front of the truck's left side only.
    load(
        [](eng::Scene& s) { block(s, "Post", eng::Vec3(-0.8f, 0, 12), eng::Vec3(0.3f, 2, 0.3f)); });
    drive(1.0f);
    seconds(5.0);
    // The post spans x from -0.95 to -0.65, within the truck's half width of 1, so looking ahead
    // from the middle alone would miss it. The truck stops at 11.85 - 2 = 9.85.
    EXPECT_NEAR(truck().position().z, 12.0f - 0.15f - 2.0f, rayPrecision);
}

TEST_F(VehicleControllerTest, AStepTooHighIsAWall) {
    load([](eng::Scene& s) { block(s, "Ledge", eng::Vec3(0, 0, 10), eng::Vec3(10, 1, 10)); });
    drive(1.0f);
    seconds(4.0);
    // The ledge starts at z = 5, so the front stops there with the middle at 5 - 2 = 3. Its height
    // of 1 is refused where the kerb's 0.3 was climbed.
    EXPECT_NEAR(truck().position().z, 3.0f, rayPrecision);
    EXPECT_NEAR(truck().position().y, 0.0f, rayPrecision);
}

TEST_F(VehicleControllerTest, ItsOwnPartsNeverStopItOrHoldItUp) {
    // A blade sticking out ahead of the body and a plate under it, between
    // the wheel probes and the ground: neither is ground or wall to it.
    load([](eng::Scene& s) {
        eng::GameObject& truck = *s.findByPath("Truck");
        eng::GameObject& blade = s.createObject("Blade", &truck);
        // Reaches 2.8 ahead of the origin, past the body's front at 2, so a forward ray could meet
        // it before anything else.
        addBox(blade, eng::Vec3(3, 0.6f, 0.4f), eng::Vec3(0, 0.6f, 2.6f));
        eng::GameObject& plate = s.createObject("Plate", &truck);
        addBox(plate, eng::Vec3(2.5f, 0.2f, 4.5f), eng::Vec3(0, 0.2f, 0));
    });
    drive(1.0f);
    seconds(2.0);
    EXPECT_GT(truck().position().z, 10.0f);
    // The plate's top is at 0.3; a truck that took it for ground would be lifted off y = 0.
    EXPECT_NEAR(truck().position().y, 0.0f, rayPrecision);
}

TEST_F(VehicleControllerTest, OtherMachinesAreWalls) {
    load([](eng::Scene& s) {
        eng::GameObject& other = s.createObject("Excavator");
        other.transform().setPosition(eng::Vec3(0, 0, 15));
        addBox(other, eng::Vec3(3, 2, 5), eng::Vec3(0, 1, 0));
        // Both machines read the same axes, so without this the excavator would drive off as well
        // and the truck would have no standing wall.
        other.addComponent<VehicleController>().setCanControl(false);
    });
    drive(1.0f);
    seconds(5.0);
    EXPECT_NEAR(truck().position().z, 15.0f - 2.5f - 2.0f, rayPrecision);
    // The truck stops at the excavator's near face, 15 - 2.5 = 12.5, and must not push it along.
    EXPECT_NEAR(object("Excavator").transform().position().z, 15.0f, 1e-4f);
}

TEST_F(VehicleControllerTest, DrivesAKinematicBodyAndTakesItsSizeFromItsBox) {
    load();
    const eng::RigidBody* body = object("Truck").getComponent<eng::RigidBody>();
    // The scene gives the truck only a box and the controller, so the body found here has to come
    // from the controller.
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(vehicle().bodySize, eng::Vec3(2, 1.5f, 4));
}

TEST_F(VehicleControllerTest, NothingMovesWhileTimeIsFrozen) {
    load();
    drive(1.0f);
    // The truck is moving before time stops, so an unchanged speed means it was kept, not that it
    // was zero all along.
    seconds(1.0);
    const eng::Vec3 at = truck().position();
    const float speed = vehicle().speed();
    eng::Time::setTimeScale(0.0f);
    seconds(1.0);
    EXPECT_EQ(truck().position(), at);
    EXPECT_EQ(vehicle().speed(), speed);
}

TEST_F(VehicleControllerTest, TheActivePlayerVehicleIsTheOneLastGivenControlThatStillHasIt) {
    load([](eng::Scene& s) {
        for (const char* name : {"Excavator", "Loader"}) {
            eng::GameObject& machine = s.createObject(name);
            // One on each side, 20 from the truck, so none of the three touches another.
            machine.transform().setPosition(eng::Vec3(name[0] == 'E' ? 20.0f : -20.0f, 0, 0));
            addBox(machine, eng::Vec3(2, 1.5f, 4), eng::Vec3(0, 0.75f, 0));
            machine.addComponent<VehicleController>();
        }
        s.findByPath("Loader")->setActive(false);
    });
    // The pointers are kept for the whole test; the excavator's is not compared again after its
    // destruction below.
    VehicleController* truckVehicle = &vehicle("Truck");
    VehicleController* excavator = &vehicle("Excavator");
    // Made last (the loader's object is inactive, so it has not come to life).
    EXPECT_EQ(VehicleController::activePlayerVehicle(), excavator);

    // Switching the object on brings its controller to life after the other two, so it becomes the
    // latest to have control.
    object("Loader").setActive(true);
    VehicleController* loader = &vehicle("Loader");
    EXPECT_EQ(VehicleController::activePlayerVehicle(), loader);

    loader->setCanControl(false);
    // Losing control falls back to the one given it just before, not to the first machine made.
    EXPECT_EQ(VehicleController::activePlayerVehicle(), excavator);
    excavator->setCanControl(false);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), truckVehicle);
    // Control given again counts as new: the excavator goes ahead of the truck, which has kept its
    // own all along.
    excavator->setCanControl(true);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), excavator);

    // An inactive object's vehicle does not count though its control was not taken away, and it
    // comes back to the front when switched on.
    object("Excavator").setActive(false);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), truckVehicle);
    object("Excavator").setActive(true);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), excavator);

    eng::destroy(object("Excavator"));
    frames(1);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), truckVehicle);
    truckVehicle->setCanControl(false);
    EXPECT_EQ(VehicleController::activePlayerVehicle(), nullptr);
}

TEST_F(VehicleControllerTest, TheActivePlayerVehicleIsGoneWithItsSceneAndAfterAReset) {
    load();
    EXPECT_EQ(VehicleController::activePlayerVehicle(), &vehicle());
    eng::resetStatics();
    // The truck is still in the scene, so null here comes from the reset alone.
    EXPECT_EQ(VehicleController::activePlayerVehicle(), nullptr);
    load();
    EXPECT_EQ(VehicleController::activePlayerVehicle(), &vehicle());
    // The reload builds another truck under the same name, so vehicle() has to look it up again
    // instead of using a kept pointer.
    engine().loadScene("Yard");
    frames(1);
    // The truck of the new load.
    EXPECT_EQ(VehicleController::activePlayerVehicle(), &vehicle());
}

TEST_F(VehicleControllerTest, AnAxisThatIsNotANumberReadsZeroAndIsReportedOnce) {
    load();
    drive(std::nanf(""));
    // Many frames read the bad axis and the log below holds a single error. Let through, a NaN
    // would spread into the speed and stay there.
    seconds(0.5);
    EXPECT_EQ(vehicle().speed(), 0.0f);
    EXPECT_EQ(errors(), std::vector<std::string>{"VehicleController on 'Truck': axis \"Drive "
                                                 "Throttle\" is not a number; read as 0"});
}

TEST_F(VehicleControllerTest, TheEngineSoundPlaysOnlyWhileItMovesAndRisesWithSpeed) {
    load([](eng::Scene& s) {
        eng::GameObject& truck = *s.findByPath("Truck");
        truck.getComponent<VehicleController>()->engineSound =
            truck.addComponent<eng::AudioSource>();
    });
    const eng::AudioSource& sound = *object("Truck").getComponent<eng::AudioSource>();
    vehicle().maxspeed = 10.0f;
    vehicle().maxEngineSoundVolume = 0.8f;
    vehicle().maxEngineSoundPitch = 1.6f;
    seconds(0.5);
    EXPECT_FALSE(sound.isPlaying()) << "standing, engine running";
    EXPECT_EQ(sound.volume, 0.0f);

    drive(1.0f);
    seconds(0.3);
    EXPECT_TRUE(sound.isPlaying());
    const float slowVolume = sound.volume;
    const float slowPitch = sound.pitch;
    EXPECT_GT(slowVolume, 0.0f);
    EXPECT_GT(slowPitch, 1.0f);
    seconds(3.0);
    EXPECT_FLOAT_EQ(sound.volume, 0.8f) << "top speed";
    EXPECT_FLOAT_EQ(sound.pitch, 1.6f);
    EXPECT_GT(sound.volume, slowVolume);

    // Frozen mid-drive: silent; running again: heard again.
    eng::Time::setTimeScale(0.0f);
    frames(1);
    EXPECT_FALSE(sound.isPlaying());
    eng::Time::setTimeScale(1.0f);
    frames(1);
    EXPECT_TRUE(sound.isPlaying());

    // Rolled to a stop: silent.
    drive(0.0f);
    seconds(10.0);
    EXPECT_EQ(vehicle().speed(), 0.0f);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.volume, 0.0f);

    // The engine killed while driving: silent at once.
    drive(1.0f);
    seconds(1.0);
    ASSERT_TRUE(sound.isPlaying());
    vehicle().killOrStartEngine();
    frames(1);
    EXPECT_GT(vehicle().speed(), 0.0f) << "still rolling";
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(vehicle().engineSoundVolume(), 0.0f);
}

TEST_F(VehicleControllerTest, AMaximumEngineVolumeOfZeroDrivesSilently) {
    load([](eng::Scene& s) {
        eng::GameObject& truck = *s.findByPath("Truck");
        truck.getComponent<VehicleController>()->engineSound =
            truck.addComponent<eng::AudioSource>();
    });
    vehicle().maxEngineSoundVolume = 0.0f;
    drive(1.0f);
    seconds(2.0);
    EXPECT_GT(vehicle().speed(), 0.0f);
    EXPECT_EQ(object("Truck").getComponent<eng::AudioSource>()->volume, 0.0f);
}

} // namespace
