/*
 * Resolves one shot in stages: aim, ray cast, damage, then a possible kill flight. handle fills
 * the result as it goes and returns at the first stage that fails, so killed implies damaged,
 * damaged implies hit, and hit implies fired.
 */
#include "kits/fpskit/WeaponHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "kits/fpskit/Damageable.h"

#include <algorithm>
#include <cmath>

namespace kits::fpskit {
namespace {

bool usable(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

ShotHit toShotHit(const eng::RaycastHit& hit) {
    return ShotHit{hit.point, hit.normal, hit.distance, hit.collider, hit.rigidbody};
}

} // namespace

ShotRay ShotRay::fromView(const eng::Transform& camera) {
    return ShotRay{camera.position(), camera.forward()};
}

// The whole name must match, case included: "head" or "Head1" is no headshot.
bool WeaponHit::isHeadshot(const eng::Collider& collider) {
    const std::string& name = collider.gameObject().name;
    return std::find(headNames.begin(), headNames.end(), name) != headNames.end();
}

// The zero length is caught first because normalizing it would divide by zero and give NaN angles.
eng::Vec3 WeaponHit::orientationOf(eng::Vec3 direction) {
    if (!usable(direction) || glm::length(direction) == 0.0f) {
        return eng::Vec3(0.0f);
    }
    return eng::math::toEuler(eng::math::lookRotation(glm::normalize(direction)));
}

ShotResult WeaponHit::handle(const Shot& shot) {
    ShotResult result;
    result.fired = true;
    // Set before any early return, so a miss still reports its orientation.
    result.orientation = orientationOf(shot.ray.direction);
    if (!usable(shot.ray.origin) || !usable(shot.ray.direction)) {
        return result;
    }
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(shot.ray.origin, shot.ray.direction, hit, shot.range,
                               shot.layerMask) ||
        hit.collider == nullptr) {
        return result;
    }
    result.hit = true;
    result.where = toShotHit(hit);
    result.headshot = isHeadshot(*hit.collider);

    Damageable* target = findDamageable(hit.collider->gameObject());
    if (target == nullptr) {
        return result;
    }
    // The direction is normalized here, so the target gets a unit vector whatever the ray's
    // length; the strength of the push travels separately as the force.
    target->ApplyDamage(shot.damage, glm::normalize(shot.ray.direction), shot.ray.origin,
                        shot.attacker, true, false, hit.rigidbody, shot.force);
    result.damaged = true;

    // Asked only after the damage is dealt, since the answer has to cover this shot. With no
    // KillShot registered the damage stands, but killed stays false.
    KillShot* killShot = KillShot::current();
    if (killShot != nullptr && killShot->killedByLastShot()) {
        killShot->startFlight(shot.muzzle, result.where, result.orientation, result.headshot);
        // Cleared once the flight has started, so that the next shot to do damage does not find
        // this kill still standing and start another flight.
        killShot->clearKill();
        result.killed = true;
    }
    return result;
}

} // namespace kits::fpskit
