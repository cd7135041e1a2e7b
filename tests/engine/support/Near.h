#pragma once
// Vector comparisons within a tolerance, axis by axis.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine_tests {

inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The same rotation, whichever sign the quaternions carry.
inline void expectSameRotation(eng::Quat a, eng::Quat b) {
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

} // namespace engine_tests
