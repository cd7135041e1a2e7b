/*
 * Converts between Euler angles and quaternions, builds look rotations, interpolates, and computes
 * repeatable gradient noise. The functions keep no state between calls. fromEuler and toEuler
 * share one axis order and must change together; toEuler and lerpAngle both lean on wrapDegrees
 * for their ranges. Where lookRotation or perlinNoise meets input that is not finite, it logs an
 * error and carries on with a fallback value.
 */
#include "engine/core/Math.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace eng::math {

Quat fromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // A quaternion product applies its rightmost factor first, so roll turns first and yaw last.
    return glm::normalize(yaw * pitch * roll);
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 here and becomes 270.
    if (w < 0.0f) {
        w += 360.0f;
    }
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a float, which
    // would fall outside the half-open range.
    return w >= 360.0f ? 0.0f : w;
}

Vec3 toEuler(Quat rotation) {
    // In this axis order, element [2][1] is minus the sine of the pitch. Rounding can push it just
    // past 1, where asin gives NaN, hence the clamp. asin covers only -90 to 90 degrees, so a
    // pitch of 100 reads back as 80 with yaw and roll each turned by 180.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[column][row].
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinPitch);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 calls need the cosine of the pitch to be clear of zero; within about 0.06 degrees
    // of vertical their arguments are mostly rounding noise.
    if (std::abs(sinPitch) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis; keep roll 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
                wrapDegrees(glm::degrees(z)));
}

float yawOf(Quat rotation) {
    return toEuler(rotation).y;
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    return lookRotation(forward, up, Quat(1, 0, 0, 0));
}

Quat lookRotation(Vec3 forward, Vec3 up, Quat current) {
    const float length = glm::length(forward);
    // A finite vector so long that its squared length overflows a float also ends up here.
    if (std::isnan(length) || std::isinf(length)) {
        Debug::logError("math.lookRotation: the forward vector is not a number; the rotation "
                        "stays as it is");
        return current;
    }
    if (length < 1e-6f) {
        return current; // nowhere to look
    }
    if (!std::isfinite(up.x) || !std::isfinite(up.y) || !std::isfinite(up.z)) {
        Debug::logError("math.lookRotation: the up vector is not a number; world up is used");
        up = Vec3(0, 1, 0);
    }
    const Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    // A forward along `up` leaves no sideways direction, so the x axis stands in: looking along
    // (0, 1, 0) with world up gives r = (0, 0, 1).
    if (glm::length(r) < 1e-6f) {
        r = glm::cross(Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Up is derived again from f and r, which makes the three axes perpendicular even when the
    // given `up` leans towards forward. As matrix columns they are the images of x, y and z.
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Vec3 normalized(Vec3 v) {
    const float length = glm::length(v);
    // A NaN length fails the first comparison, and an infinite one the second.
    return length >= 1e-6f && std::isfinite(length) ? v / length : Vec3(0);
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and then
    // becomes -20. The result is not wrapped, so the first case ends at 370.
    float delta = wrapDegrees(b - a);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * clamp01(t);
}

} // namespace eng::math

namespace eng::math {
namespace {

// Ken Perlin's permutation of 0..255, repeated so that a lookup never wraps.
constexpr std::array<std::uint8_t, 256> permutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

int hashAt(int x, int y) {
    // Both indices are masked to 0..255, so the neighbour column cx + 1 = 256 reads entry 0 and
    // the pattern joins up at its edge.
    return permutation[static_cast<std::size_t>(
        (permutation[static_cast<std::size_t>(x & 255)] + y) & 255)];
}

// The gradient picked by `hash` (eight directions round the circle), dotted
// with the offset from its lattice point.
float gradient(int hash, float x, float y) {
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

// 6t^5 - 15t^4 + 10t^3: flat at both ends, so the noise is smooth across cells.
float fade(float t) {
    // fade(0) is 0, fade(0.5) is 0.5 and fade(1) is 1.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Debug::logError("math.perlinNoise: the point is not a number; 0.5 is returned");
        return 0.5f;
    }
    // Folded into one period first, so large coordinates keep their fraction.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Folding before the cast keeps the value within int range. Adding 256 handles negatives: cell
    // -1 becomes 255, while 300 becomes 44 + 256 and the mask brings it back to 44.
    const int cx = static_cast<int>(std::fmod(fx, 256.0f) + 256.0f) & 255;
    const int cy = static_cast<int>(std::fmod(fy, 256.0f) + 256.0f) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);
    // Each corner's gradient is dotted with the offset from that corner, hence the - 1.0f on the
    // far sides. The pairs are blended along x by u, then the two results along y by v. At a
    // whole-number point only the first corner counts and its offset is zero, giving 0.5.
    const float bottom =
        std::lerp(gradient(hashAt(cx, cy), dx, dy), gradient(hashAt(cx + 1, cy), dx - 1.0f, dy), u);
    const float top = std::lerp(gradient(hashAt(cx, cy + 1), dx, dy - 1.0f),
                                gradient(hashAt(cx + 1, cy + 1), dx - 1.0f, dy - 1.0f), u);
    // The raw value lies within -1..1; centred on 0.5.
    return std::clamp((std::lerp(bottom, top, v) + 1.0f) * 0.5f, 0.0f, 1.0f);
}

} // namespace eng::math
