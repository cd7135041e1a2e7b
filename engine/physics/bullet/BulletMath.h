/*
 * Copies components across unchanged, with no axis flip, unit scaling or normalising, so a value
 * survives the round trip.
 */
#pragma once
// Conversions between the engine's vectors and rotations and Bullet's.
#include "engine/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace eng::bullet {

inline btVector3 toBullet(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBullet(Quat q) {
    // Bullet takes w last and Quat takes it first: the identity Quat(1, 0, 0, 0) becomes
    // btQuaternion(0, 0, 0, 1).
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform toBullet(Vec3 position, Quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline Vec3 toEngine(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat toEngine(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace eng::bullet
