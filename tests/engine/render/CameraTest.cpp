// Rays from a camera through screen points, against the screen's size, the
// camera's pose and its field of view, and bad settings reported.
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "tests/engine/support/Near.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine_tests {
namespace {

using eng::Camera;
using eng::Vec2;
using eng::Vec3;

// Loads a scene with a single camera object and checks the rays and world points it derives from
// screen pixels. SetUp builds that scene before each test; camera() then looks the component up on
// each call, so a setting written through it counts for the next ray. The expected numbers rest on
// an unturned camera at the origin that faces +z, with 60 degrees of vertical view and a near
// plane at 0.3.
class Cameras : public SceneTest {
protected:
    Camera& camera() { return *object("Camera").getComponent<Camera>(); }
    void SetUp() override {
        SceneTest::SetUp();
        load([](eng::Scene& s) { s.createObject("Camera").addComponent<Camera>(); },
             withoutPhysics());
    }
};

TEST_F(Cameras, RaysGoThroughTheCentreAndTheCorners) {
    eng::Screen::setSize(800, 600);
    const float up = std::tan(glm::radians(30.0f)); // half of 60 degrees
    const float side = up * 800.0f / 600.0f;
    const struct {
        const char* name;
        Vec2 pixel;
        Vec3 through; // on the plane 1 m in front
    } cases[] = {
        {"centre", {400, 300}, {0, 0, 1}},
        {"bottom left", {0, 0}, {-side, -up, 1}},
        {"top right", {800, 600}, {side, up, 1}},
        {"middle of the top edge", {400, 600}, {0, up, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::Ray ray = camera().screenPointToRay(c.pixel);
        expectNear(ray.direction, glm::normalize(c.through), 1e-5f);
        // A ray starts on the near plane, not at the camera. `through` has depth 1, so scaling it
        // by the near distance lands on that plane.
        expectNear(ray.origin, c.through * camera().nearClipPlane, 1e-5f);
        // The distance is depth along the view axis: a corner point has z = 10 and so lies further
        // than 10 from the camera.
        expectNear(camera().screenToWorldPoint(c.pixel, 10.0f), c.through * 10.0f, 1e-4f);
    }
}

TEST_F(Cameras, RaysFollowTheCamerasPose) {
    eng::Transform& t = object("Camera").transform();
    t.setPosition({5, 2, 0});
    t.setEulerAngles({0, 90, 0}); // looking along +x
    const eng::Ray ray =
        camera().screenPointToRay(Vec2(eng::Screen::width(), eng::Screen::height()) * 0.5f);
    expectNear(ray.direction, {1, 0, 0}, 1e-5f);
    // The near distance now runs along x: 5 + 0.3.
    expectNear(ray.origin, {5.3f, 2, 0}, 1e-5f);
    // tan(45 degrees) = 1, so the top edge rises as far as it goes forward.
    camera().fieldOfView = 90.0f;
    const eng::Ray top =
        camera().screenPointToRay(Vec2(eng::Screen::width() * 0.5f, eng::Screen::height()));
    expectNear(top.direction, glm::normalize(Vec3(1, 1, 0)), 1e-5f);
}

TEST_F(Cameras, BadSettingsAreReportedAndSafeValuesUsed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    camera().fieldOfView = 0.0f;
    camera().nearClipPlane = -1.0f;
    // One bad coordinate discards the whole point: y = 10 is valid, yet the ray goes through the
    // centre.
    const eng::Ray ray = camera().screenPointToRay({nan, 10});
    expectNear(ray.direction, {0, 0, 1}, 1e-5f);
    expectNear(ray.origin, {0, 0, 0.3f}, 1e-5f);
    EXPECT_THAT(errors(), testing::ElementsAre(testing::HasSubstr("near plane"),
                                               testing::HasSubstr("field of view"),
                                               testing::HasSubstr("not a number")));
    EXPECT_THAT(errors()[0], testing::HasSubstr("Camera on 'Camera'"));
}

} // namespace
} // namespace engine_tests
