// The physics world follows moved transforms, the moved ones only, between
// steps as well as at them; dynamic bodies of one collider, at their own pose
// or off it, and the sphere-box and box-box pairs settle where they should.
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine_tests {
namespace {

using eng::Physics;
using eng::RaycastHit;
using eng::Vec3;

class PoseFollowing : public PhysicsTest {};

// A ray along +x from the origin: how far to the first hit (-1: none).
float poseFollowingHitAlongX(float y = 0.0f) {
    // No limit is passed, so -1 means that nothing at all lies along +x. A real distance is not
    // negative, which keeps the mark distinct.
    RaycastHit hit;
    return Physics::raycast({0, y, 0}, {1, 0, 0}, hit) ? hit.distance : -1.0f;
}

TEST_F(PoseFollowing, QueriesBetweenStepsSeeCollidersMovedByAnyTransformAbove) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& rig = s.createObject("Rig");
        // Neither Rig nor Arm has a collider. The plate has to follow moves made one and two
        // levels above it, in objects the physics world has no shape for.
        eng::GameObject& arm = s.createObject("Arm", &rig);
        boxAt(s, "Plate", {6, 0, 0}, {1, 1, 1}, false, &arm);
        boxAt(s, "Wall", {20, 0, 0});
    });
    // The plate is 1 m wide and centred at 6, so its near face is at 5.5. The wall behind it, with
    // its face at 19.5, shows when the plate has left the line.
    EXPECT_NEAR(poseFollowingHitAlongX(), 5.5f, 1e-4f);
    object("Rig").transform().setPosition({-2, 0, 0});
    EXPECT_NEAR(poseFollowingHitAlongX(), 3.5f, 1e-4f) << "the top moved, no step between";
    EXPECT_NEAR(poseFollowingHitAlongX(), 3.5f, 1e-4f) << "nothing moved since";
    object("Rig").transform().setPosition({-1, 0, 0});
    // Only the last position counts: 6 + 1 - 0.5 = 6.5. Stopping at the first move would give 4.5.
    object("Rig").transform().setPosition({1, 0, 0});
    EXPECT_NEAR(poseFollowingHitAlongX(), 6.5f, 1e-4f) << "moved twice before the query";
    // The arm goes up 5 m while the rig stays at x = 1, so the plate is now at (7, 5, 0). The ray
    // at y = 0 reaches the wall and the one at y = 5 finds the plate.
    object("Rig/Arm").transform().setLocalPosition({0, 5, 0});
    EXPECT_NEAR(poseFollowingHitAlongX(), 19.5f, 1e-4f) << "out of the ray's way";
    EXPECT_NEAR(poseFollowingHitAlongX(5.0f), 6.5f, 1e-4f);
    frames(1);
    EXPECT_NEAR(poseFollowingHitAlongX(5.0f), 6.5f, 1e-4f) << "and after a step";
}

// What falls, onto what, and where its transform comes to rest.
struct PoseFollowingFall {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // characters GoogleTest accepts there.
    std::string name;
    std::function<void(eng::Scene&)> build; // a dynamic "Faller" above a static "Ground"
    // The height of the object's transform, not of the underside of its shape; the two differ by
    // more than half the shape where the collider is off centre.
    float restingY;
};

// Takes its scene set-up from the fixture above and adds the parameter, so every fall below runs
// as a test of its own.
class PoseFollowingFalls : public PoseFollowing,
                           public ::testing::WithParamInterface<PoseFollowingFall> {};

TEST_P(PoseFollowingFalls, ComeToRestOnTop) {
    loadStepping(GetParam().build);
    frames(150);
    const eng::Transform& faller = object("Faller").transform();
    EXPECT_NEAR(faller.position().y, GetParam().restingY, 0.05f);
    // A push that is not straight up would show as a drift to the side, above all for the box
    // balanced on top of a sphere.
    EXPECT_NEAR(faller.position().x, 0.0f, 0.05f);
}

eng::GameObject& poseFollowingGround(eng::Scene& s) {
    // 1 m thick and centred at -0.5, so its top is at y = 0 and each resting height can be read as
    // the distance from the transform down to the shape's lowest point.
    return boxAt(s, "Ground", {0, -0.5f, 0}, {20, 1, 20});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PoseFollowingFalls,
    ::testing::Values(PoseFollowingFall{"ASphereOnABox",
                                        [](eng::Scene& s) {
                                            poseFollowingGround(s);
                                            bodyOn(sphereAt(s, "Faller", {0, 3, 0}, 0.5f), false);
                                        },
                                        0.5f},
                      PoseFollowingFall{"ABoxOnABox",
                                        [](eng::Scene& s) {
                                            poseFollowingGround(s);
                                            // The box is 2 m tall, so it rests with its centre at
                                            // 1.0; a width used in place of the height would give
                                            // 0.5.
                                            bodyOn(boxAt(s, "Faller", {0, 3, 0}, {1, 2, 1}), false);
                                        },
                                        1.0f},
                      PoseFollowingFall{"ABoxOnASphere",
                                        [](eng::Scene& s) {
                                            // Centre at -10 with radius 10 puts the top of the
                                            // sphere at y = 0, level with the flat ground of the
                                            // other cases.
                                            sphereAt(s, "Ground", {0, -10, 0}, 10.0f);
                                            bodyOn(boxAt(s, "Faller", {0, 2, 0}, {1, 1, 1}), false);
                                        },
                                        0.5f},
                      PoseFollowingFall{
                          "ABoxWhoseShapeIsOffItsCentre",
                          [](eng::Scene& s) {
                              poseFollowingGround(s);
                              eng::GameObject& faller = boxAt(s, "Faller", {0, 4, 0});
                              // The collider sits 1 m above the transform and reaches 0.5 m below
                              // its own centre, so the lowest point is at y + 0.5. It touches the
                              // ground when y = -0.5, with the transform itself below the surface.
                              faller.getComponent<eng::BoxCollider>()->center = {0, 1, 0};
                              bodyOn(faller, false);
                          },
                          -0.5f},
                      PoseFollowingFall{"ABodyWhoseOneColliderIsOnAChildBelowIt",
                                        [](eng::Scene& s) {
                                            poseFollowingGround(s);
                                            eng::GameObject& faller = s.createObject("Faller");
                                            faller.transform().setPosition({0, 4, 0});
                                            bodyOn(faller, false);
                                            // The collider arrives after the body, on a child
                                            // placed in world space 2 m below it. Its underside is
                                            // 2.5 m below the body's transform, which gives the
                                            // resting height of 2.5.
                                            boxAt(s, "Foot", {0, 2, 0}, {1, 1, 1}, false, &faller);
                                        },
                                        2.5f}),
    [](const auto& info) { return info.param.name; });

TEST_F(PoseFollowing, ALoneColliderMovedOffItsBodysPoseIsHitWhereItNowIs) {
    loadStepping([](eng::Scene& s) {
        eng::GameObject& cart = s.createObject("Cart");
        // The cart has a body but no collider of its own, so the load's box is the body's only
        // shape and starts exactly at the body's pose.
        bodyOn(cart, false, false);
        boxAt(s, "Load", {0, 0, 0}, {1, 1, 1}, false, &cart);
    });
    frames(1);
    EXPECT_NEAR(poseFollowingHitAlongX(), -1.0f, 1e-4f) << "the ray starts inside it";
    // The shape leaves the body's pose while the body stays. A world that placed a single collider
    // at its body would still have it round the origin, and the ray would miss.
    object("Cart/Load").transform().setLocalPosition({4, 0, 0});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.collider, object("Cart/Load").getComponent<eng::Collider>());
    // The hit names two objects: the collider on the child, and the body on the parent that
    // carries it.
    EXPECT_EQ(hit.rigidbody, object("Cart").getComponent<eng::RigidBody>());
}

} // namespace
} // namespace engine_tests
