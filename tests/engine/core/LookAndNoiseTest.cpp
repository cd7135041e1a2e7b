// Turning to look somewhere, with nowhere to look, and the gradient noise the
// camera shake reads.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/engine/support/Near.h"
#include "tests/engine/support/SceneTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine_tests {
namespace {

using eng::Quat;
using eng::Vec3;
namespace math = eng::math;

TEST(LookRotation, PointsForwardAlongTheDirectionWithUpKeptUp) {
    // The second direction has length 3, so the length must not affect the result. The last is
    // almost straight down, where up and the direction are nearly parallel.
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -3}, {1, 1, 1}, {0, -1, 0.001f}};
    for (const Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quat q = math::lookRotation(d);
        expectNear(q * Vec3(0, 0, 1), glm::normalize(d), 1e-4f);
        // The turned up axis may lie flat but not point below the horizon, give or take rounding.
        EXPECT_GE((q * Vec3(0, 1, 0)).y, -1e-4f) << "never upside down";
    }
    // Straight up, with up parallel to it.
    expectNear(math::lookRotation({0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0}, 1e-4f);
}

TEST(LookRotation, AZeroDirectionKeepsTheRotationGiven) {
    const Quat turned = math::fromEuler({10, 200, 0});
    expectSameRotation(math::lookRotation(Vec3(0), Vec3(0, 1, 0), turned), turned);
    // A length of 1e-8 is not exactly zero but is still too short to give a heading, so the
    // fallback applies here too.
    expectSameRotation(math::lookRotation(Vec3(1e-8f, 0, 0), Vec3(0, 1, 0), turned), turned);
    expectSameRotation(math::lookRotation(Vec3(0)), Quat(1, 0, 0, 0)); // the one-argument form
    expectNear(math::normalized(Vec3(0)), Vec3(0));
    expectNear(math::normalized(Vec3(NAN, 0, 0)), Vec3(0));
    // The length is 5, so 3 and 4 become 0.6 and 0.8.
    expectNear(math::normalized(Vec3(0, 3, 4)), Vec3(0, 0.6f, 0.8f));
}

class LookAt : public SceneTest {};

TEST_F(LookAt, AnObjectLookingAtItsOwnPlaceKeepsItsRotation) {
    load([](eng::Scene& s) {
        eng::GameObject& camera = s.createObject("Camera");
        camera.transform().setPosition({2, 3, 4});
        camera.transform().setEulerAngles({15, 120, 0});
    });
    eng::Transform& t = object("Camera").transform();
    const Quat before = t.rotation();
    // The target minus its own position is a zero vector, which leaves no direction to turn to.
    t.lookAt(t.position());
    expectSameRotation(t.rotation(), before);
    t.lookAt({NAN, 0, 0});
    expectSameRotation(t.rotation(), before);
    // Exactly one error is allowed: the NaN target is reported, while looking at its own place
    // must stay silent.
    EXPECT_THAT(errors(), testing::ElementsAre(testing::HasSubstr("math.lookRotation")));

    // From {2, 3, 4} this is {0, 0, 6}, straight along forward. The frames afterwards show that
    // the rotation lasts.
    t.lookAt({2, 3, 10});
    expectNear(t.forward(), {0, 0, 1}, 1e-4f);
    frames(2);
    expectNear(t.forward(), {0, 0, 1}, 1e-4f);
}

TEST(PerlinNoise, StaysWithinZeroToOneAndSpreadsAcrossIt) {
    // Both start at the opposite end of the range, so the samples themselves have to push them
    // apart.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // The fractional steps land at varied places between whole numbers. x runs from -300
            // to about 313, covering negative input and more than one period of 256.
            const float x = -300.0f + static_cast<float>(i) * 1.537f;
            const float y = -300.0f + static_cast<float>(j) * 1.613f;
            const float n = math::perlinNoise(x, y);
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    // Noise stuck near the middle would pass the range checks above but fail here.
    EXPECT_LT(low, 0.15f);
    EXPECT_GT(high, 0.85f);
}

TEST(PerlinNoise, IsSmoothAndTheSameForTheSamePoint) {
    const struct {
        float x, y;
    } points[] = {{0.3f, 0.7f}, {12.25f, -4.5f}, {-100.1f, 33.3f}, {1e5f + 0.5f, 2.25f}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const float n = math::perlinNoise(p.x, p.y);
        EXPECT_EQ(math::perlinNoise(p.x, p.y), n);
        EXPECT_NEAR(math::perlinNoise(p.x + 0.001f, p.y), n, 0.01f);
        EXPECT_NEAR(math::perlinNoise(p.x, p.y - 0.001f), n, 0.01f);
    }
    // At a whole-number point the offset to the grid corner is zero, so the gradient adds nothing
    // and the result is the midpoint.
    EXPECT_FLOAT_EQ(math::perlinNoise(3, -7), 0.5f) << "whole-number points sit at the middle";
    EXPECT_NEAR(math::perlinNoise(0.3f, 0.7f), math::perlinNoise(256.3f, -255.3f), 1e-4f)
        << "one period is 256";
    EXPECT_NE(math::perlinNoise(0.3f, 0.7f), math::perlinNoise(0.7f, 0.3f));
}

TEST(PerlinNoise, AShakeReadAsTwiceTheNoiseLessOneMovesSmoothlyFrameToFrame) {
    // A seed walking at 0.5 a second, read every 1/60 s, as the camera does.
    Vec3 seed(0.42f, 0.77f, 0);
    float last = 2 * math::perlinNoise(seed.x, seed.y) - 1;
    bool crossed = false;
    for (int frame = 0; frame < 600; ++frame) {
        // Each frame moves both coordinates by 0.5 / 60, about 0.0083, so 600 frames walk 5 units.
        seed += Vec3(1, 1, 0) * 0.5f / 60.0f;
        const float shake = 2 * math::perlinNoise(seed.x, seed.y) - 1;
        ASSERT_LE(std::abs(shake - last), 0.05f) << "frame " << frame;
        // A shake that never moved would count as smooth, so the sign must change at least once.
        crossed = crossed || (shake > 0) != (last > 0);
        last = shake;
    }
    EXPECT_TRUE(crossed);
}

TEST(PerlinNoise, APointThatIsNotANumberIsReported) {
    // The sink is shared, so it is emptied first to make the count of two exact, and again at the
    // end so these errors do not reach a later test.
    eng::Debug::sink().clear();
    // The midpoint is a neutral answer: read as a shake, 2 * 0.5 - 1 gives 0.
    EXPECT_EQ(math::perlinNoise(NAN, 1), 0.5f);
    EXPECT_EQ(math::perlinNoise(1, INFINITY), 0.5f);
    EXPECT_EQ(eng::Debug::sink().texts(eng::LogLevel::Error).size(), 2u);
    eng::Debug::sink().clear();
}

} // namespace
} // namespace engine_tests
