#pragma once
// Vector comparisons within a tolerance, axis by axis.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine_tests {

inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

} // namespace engine_tests
