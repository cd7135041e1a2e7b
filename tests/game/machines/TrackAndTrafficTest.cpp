// The excavator's track scrolling and the traffic cars, through real scenes
// with the vehicle package and the tween package's path mover: the track's
// offset follows the active player vehicle's speed and direction in 0.05
// steps, holds below speed 1, never runs backwards when the machine slows,
// and never runs for an excavator parked at the start; a car spins exactly
// four wheels, and a hit stops it, sets it on fire and recolours the
// material every car shares.
#include "engine/render/MeshRenderer.h"
#include "game/machines/ExcavatorChainRotation.h"
#include "game/machines/RotationHelper.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneRegistry.h"
#include "kits/tween/PathMover.h"
#include "kits/vehicle/DrivingControls.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kits::tween::PathMover;
using kits::vehicle::VehicleController;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Fifty of these make one second, the count on which the expected track offsets and wheel angles
// rest.
constexpr float physicsStep = 0.02f; // one frame, one physics step

// Builds a drivable vehicle whose collider has its underside at the origin, so it stands on ground
// whose top is at y = 0. With such a high acceleration, speed times elapsed time gives the
// distance closely enough for the expected values.
eng::GameObject& machine(eng::Scene& s, const std::string& name, eng::Vec3 at) {
    eng::GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.size = {2, 1.5f, 4};
    box.center = {0, 0.75f, 0};
    auto& vehicle = o.addComponent<VehicleController>();
    vehicle.controls = &o.addComponent<kits::vehicle::DrivingControls>(); // always on screen
    vehicle.maxspeed = 10.0f;
    vehicle.acceleration = 1000.0f; // at full speed within one step
    return o;
}

// Fixture for scenes run at a fixed step. loadSite() adds the ground and an excavator with one
// track, drive() and runUntil() make it travel, and trackOffset() reads what the track shows.
class TrackAndTrafficTest : public testing_support::EngineTest {
protected:
    using Build = std::function<void(eng::Scene&)>;

    void load(Build build) {
        eng::SceneRegistry scenes;
        scenes.add("Site", std::move(build));
        eng::EngineSettings settings;
        // Without a fixed step, the number of physics steps in a second, and with it the expected
        // values, would depend on the frame rate.
        settings.realStep = physicsStep;
        start(std::move(scenes), {}, settings);
    }
    // Flat ground, the excavator with a track, and `extra`.
    void loadSite(Build extra = {}) {
        // `this` is captured because the builder hands out the fixture's trackMaterial when the
        // scene is built.
        load([this, extra = std::move(extra)](eng::Scene& s) {
            eng::GameObject& ground = s.createObject("Ground");
            ground.transform().setPosition({0, -1, 0});
            auto& box = ground.addComponent<eng::BoxCollider>();
            box.size = {2000, 1, 2000};
            // The object is at y = -1 and the box, 1 high, is centred 0.5 above it, so the surface
            // is at y = 0.
            box.center = {0, 0.5f, 0};
            eng::GameObject& excavator = machine(s, "Excavator", {0, 0, 0});
            eng::GameObject& track = s.createObject("TrackL", &excavator);
            track.addComponent<eng::MeshRenderer>().sharedMaterial = trackMaterial;
            track.addComponent<ExcavatorChainRotation>().Excavator = excavator;
            // Runs last, so that it can look up the finished excavator and change it before the
            // first frame, as the parked test does.
            if (extra) {
                extra(s);
            }
        });
    }
    // The throttle is an input axis, not a property of one vehicle; in a scene with two machines,
    // the one under control responds.
    void drive(float throttle) { engine().input().setAxis("Drive Throttle", throttle); }
    // Frames until the game time reaches `s` seconds.
    void runUntil(float s) {
        // Game time is a sum of float steps and may land a hair below `s`. Half a step of margin
        // keeps that from costing one frame too many: for s = 2, a time of 1.9999 already ends the
        // loop.
        while (eng::Time::time() < s - physicsStep * 0.5f) {
            frames(1);
        }
    }
    VehicleController& vehicle(const std::string& path) {
        return *object(path).getComponent<VehicleController>();
    }
    eng::MeshRenderer& trackRenderer() {
        return *object("Excavator/TrackL").getComponent<eng::MeshRenderer>();
    }
    // Reads the material that is drawn, not the shared one, because the scrolling must show on the
    // track and leave the shared asset alone. The offset runs along y.
    float trackOffset() {
        const eng::Material* drawn = trackRenderer().drawnMaterial();
        return drawn->textureOffset(eng::Material::mainTextureName).y;
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }

    // Kept by the fixture so that a test can check the asset itself after the track has scrolled.
    std::shared_ptr<eng::Material> trackMaterial = std::make_shared<eng::Material>("Track");
};

// The expected offset is speed x seconds x 0.05, with the sign against the travel: 10 x 2 x 0.05 =
// 1.0, so -1.0 forward and 1.0 in reverse. Likewise 10 x 0.5 gives 0.25, and 3 x 1 gives 0.15.
TEST_F(TrackAndTrafficTest, TrackScrollsAgainstTheDrivingDirectionInStepsOfAFiftieth) {
    struct Case {
        std::string name;
        float throttle;
        float maxspeed;
        float until;
        float offset;
    };
    const Case cases[] = {
        {"forward at 10 for 2 s", 1.0f, 10.0f, 2.0f, -1.0f},
        {"reversing at 10 for 2 s", -1.0f, 10.0f, 2.0f, 1.0f},
        {"forward at 10 for 0.5 s", 1.0f, 10.0f, 0.5f, -0.25f},
        {"forward at 0.9: below 1, no scrolling", 1.0f, 0.9f, 2.0f, 0.0f},
        {"forward at 3 for 1 s: 0.15 in 0.05 steps", 1.0f, 3.0f, 1.0f, -0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadSite();
        // This frame passes without throttle, so the drive is slightly shorter than `until`.
        // Rounding to the step hides it: 1.98 x 10 and 2.0 x 10 both give n = 20, an offset of
        // 1.0.
        frames(1);
        vehicle("Excavator").maxspeed = c.maxspeed;
        drive(c.throttle);
        runUntil(c.until);
        EXPECT_NEAR(trackOffset(), c.offset, 1e-5f);
        const eng::Vec2 own =
            trackRenderer().material().textureOffset(eng::Material::mainTextureName);
        EXPECT_EQ(own.x, 0.0f);
        EXPECT_EQ(trackMaterial->textureOffset(eng::Material::mainTextureName),
                  eng::Vec2(0.0f, 0.0f))
            << "the shared material is left alone";
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// Ties go to the even n. 0.25 gives 2.5, which becomes 2, and 2 / 10 x 0.5 = 0.1; rounding halves
// up would give 3 and 0.15. The value 0.26 shows ordinary rounding, and -0.25 that the rule is the
// same below zero.
TEST_F(TrackAndTrafficTest, OffsetRoundsHalfwayValuesToTheEvenStep) {
    struct Case {
        float temp;
        float offset; // n / 10 x 0.5 with n = temp x 10 rounded
    };
    const Case cases[] = {
        {0.25f, 0.1f},   // 2.5 -> 2
        {0.35f, 0.2f},   // 3.5 -> 4
        {-0.25f, -0.1f}, // -2.5 -> -2
        {0.26f, 0.15f},  // 2.6 -> 3
        {-2.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ExcavatorChainRotation::quantised(c.temp), c.offset) << c.temp;
    }
}

// The offset has to build up from travel already made. Speed times total time would give 1 x 3 x
// 0.05 = 0.15 at the end, throwing the track back from 0.5.
TEST_F(TrackAndTrafficTest, SlowingDownNeverThrowsTheTrackBackwards) {
    loadSite();
    frames(1);
    drive(1.0f);
    runUntil(1.0f);
    EXPECT_NEAR(trackOffset(), -0.5f, 1e-5f);

    // Below speed 1 the offset holds.
    vehicle("Excavator").maxspeed = 0.9f;
    runUntil(2.0f);
    EXPECT_NEAR(trackOffset(), -0.5f, 1e-5f);

    // At speed 1 it goes on from there, forward only.
    vehicle("Excavator").maxspeed = 1.0f;
    float last = trackOffset();
    while (eng::Time::time() < 3.0f - physicsStep * 0.5f) {
        frames(1);
        // Forward travel makes the offset more negative, so a value above the previous frame's
        // would be a step backwards. Checking each frame also catches a jump that later evens out.
        EXPECT_LE(trackOffset(), last) << "at " << eng::Time::time() << " s";
        last = trackOffset();
    }
    // One second at speed 1 adds one step of 0.05 to the 0.5 held since the first second.
    EXPECT_NEAR(trackOffset(), -0.55f, 1e-5f);
}

// The excavator loses control while the scene is built, before its first frame, which leaves the
// truck as the active player vehicle.
TEST_F(TrackAndTrafficTest, TrackOfAnExcavatorParkedAtTheStartNeverScrolls) {
    loadSite([](eng::Scene& s) {
        s.findByPath("Excavator")->getComponent<VehicleController>()->setCanControl(false);
        machine(s, "Truck", {20, 0, 0});
    });
    frames(1);
    drive(1.0f);
    runUntil(1.0f);
    // An assertion that ends the test, since the rest means nothing unless the truck is the one
    // being driven.
    ASSERT_EQ(VehicleController::activePlayerVehicle(), &vehicle("Truck"));
    EXPECT_GT(object("Truck").transform().position().z, 5.0f) << "the truck drives";
    EXPECT_EQ(trackOffset(), 0.0f);

    // Given control later, it still does not: the state is taken once.
    vehicle("Truck").setCanControl(false);
    vehicle("Excavator").setCanControl(true);
    runUntil(2.0f);
    // Shows that the excavator really moves above the scrolling threshold; otherwise a still track
    // could be put down to low speed.
    EXPECT_GT(vehicle("Excavator").speed(), 1.0f);
    EXPECT_EQ(trackOffset(), 0.0f);
}

// The component sits alone on an object with neither renderer nor excavator. A driven machine is
// still in the scene, and after a second of frames each problem must have been reported once, the
// renderer first.
TEST_F(TrackAndTrafficTest, TrackWithoutItsExcavatorOrRendererIsReported) {
    load([](eng::Scene& s) {
        machine(s, "Excavator", {0, 0, 0});
        s.createObject("Loose").addComponent<ExcavatorChainRotation>();
    });
    frames(1);
    drive(1.0f);
    runUntil(1.0f);
    const std::vector<std::string> reported = errors();
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_THAT(reported[0], HasSubstr("ExcavatorChainRotation on 'Loose': no MeshRenderer"));
    EXPECT_THAT(reported[1], HasSubstr("ExcavatorChainRotation on 'Loose': Excavator is not"));
}

// Two cars sharing one body material, each on its own road.
class TrafficTest : public TrackAndTrafficTest {
protected:
    // Two clearly different colours, so that a material's colour tells whether the car has been
    // hit.
    static constexpr eng::Color carColor{0.2f, 0.4f, 0.9f, 1.0f};
    static constexpr eng::Color burnt{0.1f, 0.1f, 0.1f, 1.0f};

    // `wheels` wheels on the car; `multiplier` when the scene sets one.
    void loadRoad(int wheels = 4, std::optional<float> multiplier = {}) {
        // Car2 has four wheels and the default multiplier whatever the test asks for, so it serves
        // as the undisturbed neighbour, 10 to the side.
        load([=, this](eng::Scene& s) {
            car(s, "Car", 0.0f, wheels, multiplier);
            car(s, "Car2", 10.0f, 4, {});
        });
    }
    void car(eng::Scene& s, const std::string& name, float lane, int wheels,
             std::optional<float> multiplier) {
        eng::GameObject& body = s.createObject(name);
        auto& mover = body.addComponent<PathMover>();
        // At speed 5 this road lasts 100 s, so no test here reaches its end and a car that stands
        // still has been stopped.
        mover.path = {{lane, 0, 0}, {lane, 0, 500}};
        mover.speed = 5.0f;
        body.addComponent<eng::MeshRenderer>().sharedMaterial = bodyMaterial;
        auto& helper = body.addComponent<RotationHelper>();
        for (int i = 0; i < wheels; ++i) {
            helper.tire.emplace_back(s.createObject("Wheel" + std::to_string(i), &body));
        }
        helper.fire = s.createObject("Fire", &body);
        // The same material the renderer uses, and the same for both cars; this is what makes a
        // recolouring of one appear on the other.
        helper.CarMaterial = bodyMaterial;
        helper.CarColor = carColor;
        helper.DistroyColor = burnt;
        // Left untouched when no value is given, so that the component's own default is what gets
        // tested.
        if (multiplier) {
            helper.multiplier = *multiplier;
        }
    }
    RotationHelper& helper(const std::string& path = "Car") {
        return *object(path).getComponent<RotationHelper>();
    }
    // The turn about the wheel's x axis. The tests stay around 20 degrees or less, so the angle
    // does not wrap and can be compared directly.
    float wheelTurn(int i) {
        return object("Car/Wheel" + std::to_string(i)).transform().localEulerAngles().x;
    }
    const eng::Material& drawn(const std::string& path) {
        return *object(path).getComponent<eng::MeshRenderer>()->drawnMaterial();
    }

    // Belongs to the fixture and not to the scene, so a test can colour it before the cars are
    // loaded.
    std::shared_ptr<eng::Material> bodyMaterial = std::make_shared<eng::Material>("CarBody");
};

// At multiplier 1 a wheel turns 10 degrees in 50 steps, 0.2 per step, and multiplier 2 doubles
// that to 20. With three or five wheels none of them turns, not even the first four.
TEST_F(TrafficTest, OnlyACarWithExactlyFourWheelsSpinsThem) {
    struct Case {
        std::string name;
        int wheels;
        std::optional<float> multiplier;
        float degreesAfterOneSecond;
    };
    const Case cases[] = {
        {"four wheels, multiplier left at 1", 4, {}, 10.0f},
        {"four wheels, multiplier 2", 4, 2.0f, 20.0f},
        {"three wheels", 3, 2.0f, 0.0f},
        {"five wheels", 5, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadRoad(c.wheels, c.multiplier);
        frames(1);
        runUntil(1.0f); // 50 physics steps
        for (int i = 0; i < c.wheels; ++i) {
            EXPECT_NEAR(wheelTurn(i), c.degreesAfterOneSecond, 1e-3f) << "wheel " << i;
            // The y angle is checked as well, so that the spin is about the axle alone.
            EXPECT_NEAR(object("Car/Wheel" + std::to_string(i)).transform().localEulerAngles().y,
                        0.0f, 1e-3f);
        }
    }
}

TEST_F(TrafficTest, CarStartsUnburntInItsColour) {
    bodyMaterial->color = burnt; // as a previous level left the asset
    loadRoad();
    frames(1);
    // car() creates the fire without switching it off, so finding it inactive after one frame is
    // the helper's doing.
    EXPECT_FALSE(active("Car/Fire"));
    EXPECT_EQ(bodyMaterial->color, carColor);
    EXPECT_EQ(drawn("Car2").color, carColor);
}

TEST_F(TrafficTest, HitCarStopsBurnsAndRecoloursEveryCarSharingItsMaterial) {
    loadRoad();
    frames(1);
    runUntil(1.0f);
    const eng::Vec3 hitAt = object("Car").transform().position();
    EXPECT_NEAR(hitAt.z, 5.0f, 1e-3f) << "driving at its speed";

    // Called directly, so the test covers the reaction to a hit without needing a collision.
    helper().Oncollid();
    const float turned = wheelTurn(0);
    runUntil(2.0f);
    // Compared exactly: a car paused on its path must not creep, even over a second of frames.
    EXPECT_EQ(object("Car").transform().position(), hitAt) << "stopped on its path";
    EXPECT_TRUE(object("Car").getComponent<PathMover>()->paused());
    EXPECT_TRUE(active("Car/Fire"));
    EXPECT_EQ(bodyMaterial->color, burnt);
    EXPECT_EQ(drawn("Car2").color, burnt) << "the material is an asset every car shares";
    // Two seconds at speed 5, so the other car has not been held up, although its colour has
    // changed.
    EXPECT_NEAR(object("Car2").transform().position().z, 10.0f, 1e-3f) << "the other drives on";
    // Pausing the path mover stops the travel but not the spin, which the helper carries on by
    // itself.
    EXPECT_GT(wheelTurn(0), turned) << "the wheels keep turning";
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(TrafficTest, OncollidIsReachableByName) {
    loadRoad();
    frames(1);
    // The call returns whether the name was found; the paused mover then shows that the method
    // really ran.
    ASSERT_TRUE(helper().call("Oncollid"));
    EXPECT_TRUE(object("Car").getComponent<PathMover>()->paused());
}

// The wreck has a RotationHelper and nothing else. The missing path mover is reported once; the
// missing fire and material are passed over without an error, and the frames after the hit add
// none either.
TEST_F(TrafficTest, CarWithoutFireMaterialOrPathMoverIsHitSafely) {
    load([](eng::Scene& s) { s.createObject("Wreck").addComponent<RotationHelper>(); });
    frames(1);
    object("Wreck").getComponent<RotationHelper>()->Oncollid();
    frames(5);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors().front(), HasSubstr("RotationHelper.Oncollid on 'Wreck': no PathMover"));
}

} // namespace
