// The cube thrower: a cube from the main camera toward the point under the
// pointer (through the camera's own projection) at each click, removed a
// while later.
#include "tests/game/hunting/HuntingInputFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/hunting/FPSControllerShoot.h"
#include "tests/engine/support/Near.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace hunting_tests {
namespace {

using engine_tests::expectNear;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The camera and the player share this spot, and a new cube is expected to start here.
const eng::Vec3 CameraAt{0, 2, 0};
// Half of the fixture's 1280 x 720 screen, so a click here looks straight along the camera's
// forward axis and the expected direction is exactly (0, 0, 1).
const eng::Vec2 ScreenCentre{640, 360};

// The defaults give a working thrower. Turning off `camera` or `projection` takes away one thing a
// throw depends on, and `cubeLifetime` is passed through unchecked so that bad values reach the
// component.
struct ShooterSetup {
    bool camera = true;
    bool projection = true; // the main camera carries its Camera
    float cubeLifetime = FPSControllerShoot::DefaultCubeLifetime;
};

// "Main Camera" (a 60 degree view) looking along +z, and "Player" with the
// thrower where it stands.
void buildShooter(eng::Scene& s, const ShooterSetup& setup) {
    if (setup.camera) {
        eng::GameObject& camera = s.createObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().setPosition(CameraAt);
        if (setup.projection) {
            camera.addComponent<eng::Camera>();
        }
    }
    eng::GameObject& player = s.createObject("Player");
    player.transform().setPosition(CameraAt);
    player.addComponent<FPSControllerShoot>().cubeLifetime = setup.cubeLifetime;
}

class CubeThrowTest : public HuntingInputTest {
protected:
    // The setup is copied into the builder, so the builder does not depend on how long this
    // parameter lives.
    void openShooter(ShooterSetup setup = {}) {
        open([setup](eng::Scene& s) { buildShooter(s, setup); });
    }
    // The button goes down before the frame and up after it, so the cube exists when this returns.
    // Clicks in a row have no frame between the release and the next press, and still have to
    // throw one cube apiece.
    void clickAt(eng::Vec2 pointer) {
        input().setMousePosition(pointer);
        input().pressKey(FPSControllerShoot::PrimaryPointerButton);
        frame();
        input().releaseKey(FPSControllerShoot::PrimaryPointerButton);
    }
    // Cubes are looked up among the scene's roots by name. Those already marked for destruction
    // are skipped, so a cube counts as gone as soon as its removal is ordered.
    std::vector<eng::GameObject*> cubes() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : scene().roots()) {
            if (o->name == FPSControllerShoot::CubeName && !o->destroyPending()) {
                out.push_back(o);
            }
        }
        return out;
    }
};

TEST_F(CubeThrowTest, AClickThrowsACubeFromTheCameraTowardThePointer) {
    openShooter();
    clickAt(ScreenCentre);
    ASSERT_EQ(cubes().size(), 1u);
    eng::GameObject& cube = *cubes()[0];
    expectNear(cube.transform().position(), CameraAt);
    expectNear(cube.transform().forward(), {0, 0, 1});
    auto* box = cube.getComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, eng::Vec3(1, 1, 1));
    auto* body = cube.getComponent<eng::RigidBody>();
    ASSERT_NE(body, nullptr);

    frame(); // the next physics step applies the push: 1000 N on 1 kg for 0.02 s
    // 1000 N / 1 kg x 0.02 s gives 20 units per second along z. The y part is not compared, so the
    // test says nothing about gravity.
    EXPECT_NEAR(body->velocity().z, 20.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    EXPECT_THAT(errors(), IsEmpty());
}

// 10 units ahead, the screen's half height spans tan(fov / 2) x 10 units and
// its half width 16/9 of that: the camera's own view, whatever its angle.
TEST_F(CubeThrowTest, TheCubeFacesThePointTenUnitsAheadUnderThePointer) {
    for (const float fieldOfView : {60.0f, 40.0f, 90.0f}) {
        SCOPED_TRACE(::testing::Message() << fieldOfView << " degrees");
        // For 60 degrees this is tan(30) x 10 = 5.77, and the half width 10.26; for 90 degrees
        // they are 10 and 17.78.
        const float halfHeight = std::tan(glm::radians(fieldOfView / 2.0f)) * 10.0f;
        const float halfWidth = halfHeight * 1280.0f / 720.0f;
        // Pointer y grows upward: (0, 720) is the top left corner, and y 180 lies halfway from the
        // centre (360) to the bottom edge, hence minus half of halfHeight.
        const struct {
            eng::Vec2 pointer;
            eng::Vec3 point; // from the camera
        } cases[] = {
            {{1280, 360}, {halfWidth, 0, 10}},
            {{0, 720}, {-halfWidth, halfHeight, 10}},
            {{640, 180}, {0, -halfHeight * 0.5f, 10}},
        };
        openShooter();
        // Changed after the scene has started, so a thrower that remembered the angle from its
        // start would fail here.
        object("Main Camera").getComponent<eng::Camera>()->fieldOfView = fieldOfView;
        for (const auto& c : cases) {
            clickAt(c.pointer);
            eng::GameObject& cube = *cubes().back();
            expectNear(cube.transform().forward(), glm::normalize(c.point));
        }
    }
}

TEST_F(CubeThrowTest, ThePointUnderThePointerTurnsWithTheCamera) {
    openShooter();
    // A yaw of 90 degrees turns forward from +z to +x and the camera's right from +x to -z, so the
    // right screen edge lies at (10, 0, -10.26) from the camera.
    object("Main Camera").transform().setEulerAngles({0, 90, 0}); // looking along +x
    clickAt({1280, 360});
    const float halfWidth = std::tan(glm::radians(30.0f)) * 10.0f * 1280.0f / 720.0f;
    expectNear(cubes().back()->transform().forward(), glm::normalize(eng::Vec3(10, 0, -halfWidth)));
}

TEST_F(CubeThrowTest, EachCubeIsRemovedTenSecondsAfterItWasThrown) {
    openShooter();
    clickAt(ScreenCentre);
    seconds(9.9);
    EXPECT_EQ(cubes().size(), 1u);
    seconds(0.2);
    EXPECT_THAT(cubes(), IsEmpty());
}

TEST_F(CubeThrowTest, TheLifetimeIsASettingAndEachCubeKeepsItsOwn) {
    openShooter({.cubeLifetime = 2.0f});
    clickAt(ScreenCentre);
    seconds(1.0);
    clickAt(ScreenCentre);
    EXPECT_EQ(cubes().size(), 2u);
    // The first cube was due at 2.0 s and the second is due at 1.0 + 2.0 = 3.0 s, so one is left
    // now and none at 3.1 s.
    seconds(1.1); // 2.1 s after the first
    EXPECT_EQ(cubes().size(), 1u);
    seconds(1.0);
    EXPECT_THAT(cubes(), IsEmpty());
}

TEST_F(CubeThrowTest, AHeldButtonThrowsOnlyWhenItGoesDown) {
    openShooter();
    input().setMousePosition(ScreenCentre);
    input().pressKey(FPSControllerShoot::PrimaryPointerButton);
    frame();
    frames(10); // held: it went down once
    EXPECT_EQ(cubes().size(), 1u);
}

TEST_F(CubeThrowTest, WithoutAMainCameraOrItsProjectionAClickSaysSoAndThrowsNothing) {
    openShooter({.camera = false});
    clickAt(ScreenCentre);
    EXPECT_THAT(cubes(), IsEmpty());
    EXPECT_THAT(errors(), Contains(AllOf(HasSubstr("FPSControllerShoot on 'Player'"),
                                         HasSubstr("MainCamera"))));

    // A second scene in the same test. Its message is matched by other words than the first one's,
    // so an earlier error cannot stand in for it.
    openShooter({.projection = false});
    clickAt(ScreenCentre);
    EXPECT_THAT(cubes(), IsEmpty());
    EXPECT_THAT(errors(), Contains(AllOf(HasSubstr("FPSControllerShoot on 'Player'"),
                                         HasSubstr("no Camera on 'Main Camera'"))));
}

TEST_F(CubeThrowTest, ALifetimeBelowZeroIsReportedAndTheUsualOneUsed) {
    // NaN fails every ordered comparison, so a plain "below zero" test would let it through. Both
    // values must fall back to the usual ten seconds.
    for (float lifetime : {-1.0f, std::nanf("")}) {
        openShooter({.cubeLifetime = lifetime});
        EXPECT_THAT(errors(), Contains(HasSubstr("cubeLifetime")));
        clickAt(ScreenCentre);
        seconds(9.9);
        EXPECT_EQ(cubes().size(), 1u);
        seconds(0.2);
        EXPECT_THAT(cubes(), IsEmpty());
        // Emptied so that the next value has to produce its own error.
        eng::Debug::sink().clear();
    }
}

} // namespace
} // namespace hunting_tests
