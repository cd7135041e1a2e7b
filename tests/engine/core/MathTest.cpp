// The Euler convention, read-back range and clamped interpolation.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/engine/support/Near.h"
#include "tests/engine/support/SceneTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine_tests {
namespace {

using eng::Quat;
using eng::Vec3;
namespace math = eng::math;

TEST(Euler, AppliesRollAboutZThenPitchAboutXThenYawAboutY) {
    // The two rows with 90 on every axis tell the order of turns apart. In the last row, pitch 30
    // takes forward to {0, -0.5, 0.866}, then yaw 45 splits 0.866 into 0.612 on x and 0.612 on z.
    const struct {
        Vec3 degrees;
        Vec3 applied;
        Vec3 result;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch tips forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll lifts right to up
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}}, // z: up, x: forward, y: right
        {{90, 90, 90}, {0, 1, 0}, {0, 0, 1}}, // z: left, x: left, y: forward
        {{30, 45, 0}, {0, 0, 1}, {0.612372f, -0.5f, 0.612372f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
        expectNear(math::fromEuler(c.degrees) * c.applied, c.result);
    }
}

TEST(Euler, ReadsBackWithinZeroToThreeSixty) {
    // The expected angles are what comes back, not always what went in: -10 returns as 350, and
    // 765 loses two full turns to become 45.
    const struct {
        Vec3 degrees;
        Vec3 readBack;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 765, 0}, {0, 45, 0}},
        {{370, 0, -360}, {10, 0, 0}},
        {{100, 0, 0}, {80, 180, 180}}, // past straight down: the same pose read the other way
        {{0, 179.5f, 0}, {0, 179.5f, 0}},
        {{0, -180, 0}, {0, 180, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
        // The tolerance is wider than the default because the angles pass through a float
        // quaternion and back.
        expectNear(math::toEuler(math::fromEuler(c.degrees)), c.readBack, 2e-3f);
    }
}

TEST(Euler, AnyRotationReadsBackInRangeAndAsTheSameRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many angle triples
    // describe one pose. The tiny negative angles probe the top of the range: adding 360 to
    // -0.00001 rounds to 360 itself in a float.
    const Vec3 inputs[] = {{90, 30, 0},       {-90, 0, 45},         {89.99f, 10, 20},
                           {-0.00001f, 0, 0}, {0, -0.0001f, 0},     {45, 400, -800},
                           {270, 180, 90},    {1e-6f, 1e-6f, 1e-6f}};
    for (const Vec3& input : inputs) {
        SCOPED_TRACE(testing::Message() << input.x << "," << input.y << "," << input.z);
        const Vec3 back = math::toEuler(math::fromEuler(input));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f) << axis;
            EXPECT_LT(back[axis], 360.0f) << axis;
        }
        // Rotations are compared instead of angles, since the triple read back may differ from the
        // input and still be right.
        expectSameRotation(math::fromEuler(back), math::fromEuler(input));
    }
}

TEST(Euler, WrapDegreesFoldsIntoRange) {
    // 725 is two turns plus 5. For -1e-7 a plain addition of 360 rounds to 360, which is outside
    // the range, so 0 is expected.
    const struct {
        float in;
        float out;
    } cases[] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {-360, 0}, {725, 5}, {-1e-7f, 0}};
    for (const auto& c : cases) {
        const float w = math::wrapDegrees(c.in);
        EXPECT_NEAR(w, c.out, 1e-4f) << c.in;
        EXPECT_LT(w, 360.0f) << c.in;
        // The near check alone would accept -1e-7 as 0; this one does not.
        EXPECT_GE(w, 0.0f) << c.in;
    }
}

TEST(Interpolation, LerpAndSlerpClampTheirFactor) {
    const Quat from(1, 0, 0, 0);
    const Quat to = math::fromEuler({0, 90, 0});
    // At 0.25 the scalar is 10 + 0.25 * 10 = 12.5 and the yaw is 0.25 * 90 = 22.5. Factors below 0
    // or above 1 must give the end values exactly, even one as slightly out as -0.0001.
    const struct {
        float t;
        float scalar;
        float yaw;
    } cases[] = {{-1.0f, 10, 0}, {0.0f, 10, 0},   {0.25f, 12.5f, 22.5f},
                 {1.0f, 20, 90}, {14.0f, 20, 90}, {-0.0001f, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(math::lerp(10.0f, 20.0f, c.t), c.scalar);
        expectNear(math::lerp(Vec3(10, 0, -10), Vec3(20, 0, -20), c.t),
                   Vec3(c.scalar, 0, -c.scalar));
        expectNear(math::toEuler(math::slerp(from, to, c.t)), Vec3(0, c.yaw, 0), 1e-3f);
    }
}

TEST(Interpolation, LerpAngleGoesTheShortWayRound) {
    // The result is not folded into 0 to 360. From 350 to 10 the short way is +20, so half of it
    // gives 360; from 0 to 270 it is -90, so half gives -45. A factor of 2 is clamped and stops at
    // 90.
    const struct {
        float a, b, t, result;
    } cases[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 2.0f, 90},
        {0, 270, 0.5f, -45},  {90, 90, 0.3f, 90},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(math::lerpAngle(c.a, c.b, c.t), c.result, 1e-4f)
            << c.a << " to " << c.b << " at " << c.t;
    }
}

TEST(Heading, YawOfReadsTheGroundDirectionWhateverThePitchAndRoll) {
    // Pitch and roll are mixed in to show they leave the heading alone. At a pitch of 89 the part
    // of forward along the ground is only about 0.017 long, yet it still has to give 70.
    const struct {
        Vec3 degrees;
        float yaw;
    } cases[] = {
        {{0, 0, 0}, 0},      {{0, 90, 0}, 90},    {{0, -30, 0}, 330},   {{0, 400, 0}, 40},
        {{25, 200, 0}, 200}, {{0, 135, 60}, 135}, {{-40, 10, 170}, 10}, {{0, 359.9f, 0}, 359.9f},
        {{89, 70, 0}, 70}, // nearly straight down, still heading 70
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z);
        const float yaw = math::yawOf(math::fromEuler(c.degrees));
        EXPECT_NEAR(yaw, c.yaw, 2e-3f);
        EXPECT_GE(yaw, 0.0f);
        EXPECT_LT(yaw, 360.0f);
    }
}

TEST(Interpolation, SlerpGoesTheShortWayAndStaysARotation) {
    // These pairs are less than half a turn apart, but their quaternions have a negative dot
    // product. For 350 and 10 the half angles are 175 and 5, giving cos 170, so one side must be
    // negated to take the short way.
    const struct {
        float from, to, t, yaw;
    } cases[] = {
        {350, 10, 0.5f, 0},    // across north, not round the back
        {10, 350, 0.25f, 5},   // the other way across
        {0, 270, 0.5f, 315},   // 270 is 90 the other way
        {170, -170, 0.5f, 180} // the same pose written two ways round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at " << c.t);
        const Quat q =
            math::slerp(math::fromEuler({0, c.from, 0}), math::fromEuler({0, c.to, 0}), c.t);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // This is the signed difference between two headings, from -180 up to 180. A yaw of
        // 359.9995 against 0 gives -0.0005, where a plain subtraction would fail.
        EXPECT_NEAR(math::wrapDegrees(math::yawOf(q) - c.yaw + 180.0f) - 180.0f, 0.0f, 1e-3f);
    }
    // A quaternion and its negation are one rotation: no half-turn detour.
    const Quat a = math::fromEuler({0, 20, 0});
    expectSameRotation(math::slerp(a, -a, 0.5f), a);
}

class TransformEuler : public SceneTest {};

TEST_F(TransformEuler, WorldAnglesComposeThroughTheParent) {
    load([](eng::Scene& s) {
        eng::GameObject& parent = s.createObject("Parent");
        // The parent's yaw of 90 turns the child's local {0, 0, 2} into {2, 0, 0}. Adding the
        // parent's {1, 0, 0} gives the expected {3, 0, 0}, and the yaws add up to 135.
        parent.transform().setEulerAngles({0, 90, 0});
        parent.transform().setLocalPosition({1, 0, 0});
        eng::GameObject& child = s.createObject("Child", &parent);
        child.transform().setLocalEulerAngles({0, 45, 0});
        child.transform().setLocalPosition({0, 0, 2});
    });
    const eng::Transform& child = object("Parent/Child").transform();
    expectNear(child.eulerAngles(), {0, 135, 0}, 1e-3f);
    expectNear(child.localEulerAngles(), {0, 45, 0}, 1e-3f);
    expectNear(child.position(), {3, 0, 0});
    expectNear(child.forward(), math::fromEuler({0, 135, 0}) * Vec3(0, 0, 1));
}

} // namespace
} // namespace engine_tests
