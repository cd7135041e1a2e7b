// The vehicle camera follows its target machine after each frame's updates,
// by camera mode and the machine's camera settings; its orbit angles turn the
// third-person view, and the orbit-return timer counts scaled time. The
// showcase camera on the same rig circles the target while enabled.
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCameraSettings.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/engine/support/Near.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using engine_tests::expectNear;
using kits::vehicle::ShowcaseCamera;
using kits::vehicle::VehicleCamera;
using kits::vehicle::VehicleCameraSettings;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A truck at (5, 0, 5) heading along +x with its camera 8 behind and 2 above,
// a bare trailer, and the rig "DrivoCmara" with a (disabled) showcase camera.
class VehicleCameraTest : public testing_support::EngineTest {
protected:
    // The scene is built and run for one frame before each test body, so the components are live,
    // but no target is set: each test picks its own.
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Road", [](eng::Scene& s) {
            eng::GameObject& truck = s.createObject("Truck");
            truck.transform().setPosition(eng::Vec3(5, 0, 5));
            // A yaw of 90 turns forward from +z to +x, so behind is -x. With distance 8 and height
            // 2 the third-person place is (5 - 8, 0 + 2, 5) = (-3, 2, 5), the value many tests
            // below compare with.
            truck.transform().setEulerAngles(eng::Vec3(0, 90, 0));
            auto& settings = truck.addComponent<VehicleCameraSettings>();
            settings.distance = 8.0f;
            settings.height = 2.0f;
            s.createObject("Trailer").transform().setPosition(eng::Vec3(0, 0, -20));
            eng::GameObject& rig = s.createObject("DrivoCmara");
            // High above everything, a place that none of the expected positions share, so an
            // untouched rig can be told from a placed one.
            rig.transform().setPosition(eng::Vec3(0, 50, 0));
            rig.addComponent<VehicleCamera>();
            rig.addComponent<ShowcaseCamera>().setEnabled(false);
        });
        start(std::move(scenes)).frame();
    }
    // The lookup runs on each call and its result is dereferenced unchecked, so the rig and its
    // component must exist.
    VehicleCamera& camera() { return *object("DrivoCmara").getComponent<VehicleCamera>(); }
    ShowcaseCamera& showcase() { return *object("DrivoCmara").getComponent<ShowcaseCamera>(); }
    eng::Transform& rig() { return object("DrivoCmara").transform(); }
    eng::Transform& truck() { return object("Truck").transform(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(VehicleCameraTest, ThirdPersonSitsBehindAndAboveByTheTargetsSettingsLookingAtIt) {
    camera().setTarget(object("Truck"));
    EXPECT_EQ(camera().target(), &object("Truck"));
    frames(1);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
    // Facing the truck's way, tilted down by the pitch.
    const eng::Vec3 view = rig().forward();
    EXPECT_GT(view.x, 0.9f);
    EXPECT_NEAR(view.z, 0.0f, 1e-4f);
    // For a unit forward vector pitched down by p degrees, y is -sin(p); a positive pitch
    // therefore looks down.
    EXPECT_NEAR(view.y, -std::sin(glm::radians(camera().tpsPitchAngle)), 1e-4f);

    // The target is moved and turned with no second setTarget, so the camera has to read its
    // transform anew each frame.
    truck().setPosition(eng::Vec3(20, 1, -4));
    truck().setEulerAngles(eng::Vec3(0, 180, 0));
    frames(1);
    // Yaw 180 faces -z, which makes behind +z: (20, 1 + 2, -4 + 8) = (20, 3, 4).
    expectNear(rig().position(), eng::Vec3(20, 3, 4));
    EXPECT_THAT(log().texts(eng::LogLevel::Warning), IsEmpty());
}

TEST_F(VehicleCameraTest, ThePitchAngleTiltsTheView) {
    camera().tpsPitchAngle = 38.0f;
    camera().setTarget(object("Truck"));
    frames(1);
    EXPECT_NEAR(rig().eulerAngles().x, 38.0f, 1e-3f);
    // The pitch tilts only the view. The rig still stands 8 behind and 2 above, not on an arc
    // round the truck.
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
}

TEST_F(VehicleCameraTest, ATargetWithoutSettingsUsesTheDefaultsAndIsReportedOnce) {
    camera().setTarget(object("Trailer"));
    // Three frames against one expected warning: the report must come once for the target, not
    // once a frame.
    frames(3);
    // The trailer at (0, 0, -20) is unturned and faces +z, so 10 behind and 3 above is (0, 3,
    // -30).
    expectNear(rig().position(), eng::Vec3(0, 3, -30));
    EXPECT_THAT(log().texts(eng::LogLevel::Warning),
                ElementsAre("VehicleCamera on 'DrivoCmara': target 'Trailer' has no "
                            "VehicleCameraSettings; using distance 10 and height 3"));
}

TEST_F(VehicleCameraTest, WithoutATargetTheRigStaysWhereItIs) {
    frames(2);
    expectNear(rig().position(), eng::Vec3(0, 50, 0));
    camera().setTarget(object("Truck"));
    frames(1);
    camera().removeTarget();
    EXPECT_EQ(camera().target(), nullptr);
    // Moved far away after the target is dropped, so a camera that still followed it would leave
    // (-3, 2, 5).
    truck().setPosition(eng::Vec3(100, 0, 100));
    frames(2);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
}

TEST_F(VehicleCameraTest, ADestroyedTargetReadsAbsentAndTheRigStays) {
    camera().setTarget(object("Truck"));
    frames(1);
    eng::destroy(object("Truck"));
    frames(2);
    // The camera must notice the destruction by itself: nobody calls removeTarget here, and a
    // stale pointer would fail this check.
    EXPECT_EQ(camera().target(), nullptr);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VehicleCameraTest, TheOrbitTurnsTheThirdPersonViewRoundTheTarget) {
    camera().setTarget(object("Truck"));
    camera().setOrbitPosition(180.0f, 0.0f); // in front, looking back at it
    frames(1);
    // Half a turn carries the 8 behind to 8 ahead, x = 5 + 8 = 13, while the height of 2 is
    // unchanged.
    expectNear(rig().position(), eng::Vec3(13, 2, 5));
    EXPECT_LT(rig().forward().x, -0.9f);

    camera().setOrbitPosition(0.0f, 90.0f); // straight up over it
    frames(1);
    // At 90 degrees up the whole distance is vertical and the height is still added: y = 0 + 8 + 2
    // = 10, with x and z those of the truck.
    expectNear(rig().position(), eng::Vec3(5, 10, 5));
    EXPECT_FLOAT_EQ(camera().orbitX(), 0.0f);
    EXPECT_FLOAT_EQ(camera().orbitY(), 90.0f);
}

TEST_F(VehicleCameraTest, SettingTheOrbitRestartsItsTimerWhichCountsScaledTime) {
    // No target is set in this test, so the timer has to run without one.
    seconds(1.0);
    EXPECT_NEAR(camera().orbitResetTimer(), 1.0f, 0.05f);
    camera().setOrbitPosition(173.0f, 4.0f);
    EXPECT_EQ(camera().orbitResetTimer(), 0.0f);
    EXPECT_EQ(camera().orbitX(), 173.0f);
    EXPECT_EQ(camera().orbitY(), 4.0f);

    eng::Time::setTimeScale(0.0f);
    seconds(1.0);
    // Exact equality is right here: at scale 0 each frame adds a delta of zero to the timer that
    // setOrbitPosition had just cleared.
    EXPECT_EQ(camera().orbitResetTimer(), 0.0f);

    eng::Time::setTimeScale(0.5f);
    seconds(1.0);
    // One second at half scale adds 0.5 to a timer still at 0 after the frozen second; the
    // tolerance covers a few frames.
    EXPECT_NEAR(camera().orbitResetTimer(), 0.5f, 0.05f);
}

TEST_F(VehicleCameraTest, TheOrbitStaysWhereItWasPutUnlessReturnIsOn) {
    camera().setTarget(object("Truck"));
    camera().setOrbitPosition(222.0f, 21.0f);
    // Longer than the three seconds that complete a return in the second half of this test, so a
    // return that ran while switched off would show.
    seconds(4.0);
    EXPECT_EQ(camera().orbitX(), 222.0f);
    EXPECT_EQ(camera().orbitY(), 21.0f);

    camera().orbitReturn = true;
    camera().setOrbitPosition(30.0f, 10.0f);
    seconds(1.0); // within the delay
    EXPECT_EQ(camera().orbitX(), 30.0f);
    seconds(2.0); // 90 degrees a second once the delay has passed
    // At 90 degrees a second, 30 degrees take a third of a second and 10 degrees a ninth. Exact
    // zero needs the return to stop at 0 instead of stepping past it.
    EXPECT_EQ(camera().orbitX(), 0.0f);
    EXPECT_EQ(camera().orbitY(), 0.0f);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
}

TEST_F(VehicleCameraTest, EachModePlacesTheRigItsOwnWay) {
    struct Case {
        int mode;
        // A function rather than a fixed vector, because the offsets and the top height are read
        // from the camera's own fields; changed defaults do not break the table.
        std::function<eng::Vec3(VehicleCamera&)> expected;
    };
    // The truck at (5, 0, 5) faces +x, so its right is -z.
    const Case cases[] = {
        {VehicleCamera::ThirdPerson,
         [](VehicleCamera&) {
             return eng::Vec3(-3, 2, 5);
         }},
        {VehicleCamera::FirstPerson,
         [](VehicleCamera& c) {
             const eng::Vec3 o = c.firstPersonOffset;
             // The offset is local to the truck: x right, y up, z forward. With forward +x and
             // right -z, an offset of (1, 2, 3) lands at (5 + 3, 2, 5 - 1) = (8, 2, 4).
             return eng::Vec3(5 + o.z, o.y, 5 - o.x);
         }},
        {VehicleCamera::Wheel,
         [](VehicleCamera& c) {
             const eng::Vec3 o = c.wheelOffset;
             return eng::Vec3(5 + o.z, o.y, 5 - o.x);
         }},
        {VehicleCamera::Top,
         [](VehicleCamera& c) {
             return eng::Vec3(5, c.topHeight, 5);
         }},
    };
    camera().setTarget(object("Truck"));
    for (const Case& c : cases) {
        camera().changeCamera(c.mode);
        EXPECT_EQ(camera().cameraMode(), c.mode);
        frames(1);
        expectNear(rig().position(), c.expected(camera()));
    }
    // Top looks straight down; first-person and wheel look the truck's way.
    EXPECT_LT(rig().forward().y, -0.999f);
    camera().changeCamera(VehicleCamera::Wheel);
    frames(1);
    expectNear(rig().forward(), eng::Vec3(1, 0, 0));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(VehicleCameraTest, FixedAndCinematicLookAtTheTargetFromWhereTheyStand) {
    camera().setTarget(object("Truck"));
    // One third-person frame gives the rig its place at (-3, 2, 5); Fixed then keeps that place
    // and only turns.
    frames(1);
    camera().changeCamera(VehicleCamera::Fixed);
    truck().setPosition(eng::Vec3(5, 0, 30));
    frames(1);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
    // From (-3, 2, 5) to the truck at (5, 0, 30) is (8, -2, 25).
    expectNear(rig().forward(), glm::normalize(eng::Vec3(8, -2, 25)));

    camera().changeCamera(VehicleCamera::Cinematic);
    frames(1);
    const eng::Vec3 stand = rig().position();
    // Cinematic chooses its own stand, so only its distance from the target is checked, not the
    // spot.
    EXPECT_LT(glm::length(stand - truck().position()), camera().cinematicRange);
    truck().setPosition(truck().position() + eng::Vec3(2, 0, 0));
    frames(1);
    expectNear(rig().position(), stand); // waits for it within range
    expectNear(rig().forward(), glm::normalize(truck().position() - stand));
    // About 195 along x from where it was, which leaves the range of the old stand and forces a
    // new one near the truck.
    truck().setPosition(eng::Vec3(200, 0, 30));
    frames(1);
    EXPECT_LT(glm::length(rig().position() - truck().position()), camera().cinematicRange);
}

TEST_F(VehicleCameraTest, AnUnknownModeIsReportedAndChangesNothing) {
    // A mode other than the third-person default, so falling back to the default on a bad number
    // would be noticed too.
    camera().changeCamera(VehicleCamera::Wheel);
    // One below the first mode, one above the last, and one far outside.
    for (int mode : {-1, 6, 42}) {
        camera().changeCamera(mode);
        EXPECT_EQ(camera().cameraMode(), VehicleCamera::Wheel) << mode;
    }
    EXPECT_THAT(errors(),
                ElementsAre("VehicleCamera on 'DrivoCmara': no camera mode -1 (modes are 0 to 5)",
                            "VehicleCamera on 'DrivoCmara': no camera mode 6 (modes are 0 to 5)",
                            "VehicleCamera on 'DrivoCmara': no camera mode 42 (modes are 0 to "
                            "5)"));
}

TEST_F(VehicleCameraTest, TheRunnerAndButtonsReachTheModesAndTheOrbitByName) {
    // The by-name route passes the mode as a plain number; 5 is Top, the highest mode the camera
    // accepts.
    const eng::Value top[] = {5};
    EXPECT_TRUE(camera().call("changeCamera", top));
    EXPECT_EQ(camera().cameraMode(), VehicleCamera::Top);
    const eng::Value orbit[] = {10.0f, 20.0f};
    EXPECT_TRUE(camera().call("setOrbitPosition", orbit));
    EXPECT_EQ(camera().orbitY(), 20.0f);
    camera().setTarget(object("Truck"));
    EXPECT_TRUE(camera().call("removeTarget"));
    EXPECT_EQ(camera().target(), nullptr);
}

TEST_F(VehicleCameraTest, AnEnabledShowcaseCirclesTheTargetInScaledTimeAndTakesOver) {
    camera().setTarget(object("Truck"));
    // This frame puts the rig behind the truck, and the showcase takes its starting bearing from
    // there.
    frames(1);
    showcase().target = truck();
    showcase().setEnabled(true);
    frames(1);
    // It starts from the bearing the rig had (behind the truck, at -x).
    EXPECT_NEAR(showcase().angle(), 270.0f, 1.0f);
    // The showcase's distance is measured on the ground plane and its height separately, so the
    // straight-line distance to the truck is longer than `distance`. The view must point at the
    // truck's position.
    const auto onCircle = [this] {
        const eng::Vec3 away = rig().position() - truck().position();
        EXPECT_NEAR(std::hypot(away.x, away.z), showcase().distance, 1e-3f);
        EXPECT_NEAR(away.y, showcase().height, 1e-3f);
        expectNear(rig().forward(), glm::normalize(-away));
    };
    onCircle();
    const float before = showcase().angle();
    seconds(2.0);
    EXPECT_NEAR(showcase().angle() - before, 2.0f * showcase().orbitSpeed, 1.0f);
    onCircle();

    eng::Time::setTimeScale(0.0f);
    const eng::Vec3 frozen = rig().position();
    seconds(1.0);
    expectNear(rig().position(), frozen);

    // Disabled again, the vehicle camera places the rig.
    eng::Time::setTimeScale(1.0f);
    showcase().setEnabled(false);
    // The vehicle camera held its target all the while, so one frame is enough to put the rig back
    // behind the truck.
    frames(1);
    expectNear(rig().position(), eng::Vec3(-3, 2, 5));
}

TEST_F(VehicleCameraTest, TheShowcaseCirclesWithNoVehicleCameraTarget) {
    camera().setTarget(object("Truck"));
    frames(1);
    camera().changeCamera(VehicleCamera::Wheel);
    showcase().target = truck();
    showcase().setEnabled(true);
    // The showcase has a target of its own, so dropping the vehicle camera's must not stop the
    // circling.
    camera().removeTarget();
    seconds(1.0);
    const eng::Vec3 away = rig().position() - truck().position();
    EXPECT_NEAR(std::hypot(away.x, away.z), showcase().distance, 1e-3f);
}

} // namespace
