#pragma once
// The frame steps tests advance their engines by, and distances they measure.
#include "engine/core/Math.h"

#include <cmath>

namespace testing_support {

// 1/64 s: a power of two, so frame times add up exactly.
inline constexpr float step = 1.0f / 64.0f;
// 1/60 s: a device's frame.
inline constexpr float frameStep = 1.0f / 60.0f;

// Distance between two points on the ground plane (y ignored).
inline float flat(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace testing_support
