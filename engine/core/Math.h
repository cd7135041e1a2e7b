#pragma once
// Vectors and rotations, with the engine's Euler convention: roll about z,
// then pitch about x, then yaw about y, in degrees; read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

namespace math {

inline constexpr float epsilon = 1.401298e-45f; // the smallest positive float

Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat rotation);
// The heading of a world rotation in degrees, [0, 360): the yaw of its Euler
// angles, which is the direction its forward axis points across the ground
// (0 along +z, 90 along +x), whatever its pitch and roll.
float yawOf(Quat rotation);
// The angle folded into [0, 360).
float wrapDegrees(float degrees);
// The rotation whose forward axis points along `forward`, its up axis as
// near `up` as it can be. A zero forward has no direction: it gives the
// identity, or `current` in the second form, which keeps a turning object's
// rotation when there is nowhere to look. A forward that is not a number is
// reported as an error and gives the same.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
Quat lookRotation(Vec3 forward, Vec3 up, Quat current);
// `v` scaled to length 1, or zero when it is (nearly) zero or not a number.
Vec3 normalized(Vec3 v);

float clamp01(float t);
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Quat slerp(Quat a, Quat b, float t);
// Interpolates angles the short way round.
float lerpAngle(float a, float b, float t);

// Classic two-dimensional gradient noise, in [0, 1]: smooth, 0.5 at every
// whole-number point, the same value for the same point in every run. It
// repeats every 256 units along each axis. A point that is not a number is
// reported as an error and gives 0.5.
float perlinNoise(float x, float y);

} // namespace math
} // namespace eng
