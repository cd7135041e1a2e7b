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

bool withinTree(const eng::GameObject& object, const eng::GameObject& top) {
    for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &top) {
            return true;
        }
    }
    return false;
}

// The first collider of a creature that holds the shot's start: a creature
// that has walked up to the shooter, its body round the view. The shooter's
// own colliders (its capsule holds the view too) are left out.
eng::Collider* creatureHoldingStart(const Shot& shot) {
    for (eng::Collider* collider : eng::Physics::collidersAt(shot.ray.origin, shot.layerMask)) {
        if (shot.attacker != nullptr &&
            withinTree(collider->gameObject(), shot.attacker->gameObject())) {
            continue;
        }
        if (findDamageable(collider->gameObject()) != nullptr) {
            return collider;
        }
    }
    return nullptr;
}

// What the shot hits: the nearest collider along its ray; but a shot that
// starts inside a creature hits that creature, where the ray meets one of
// its parts (its head, say) if it does, else right where the shot starts.
bool findHit(const Shot& shot, eng::RaycastHit& hit) {
    if (glm::length(shot.ray.direction) == 0.0f) {
        return false;
    }
    const bool along = eng::Physics::raycast(shot.ray.origin, shot.ray.direction, hit, shot.range,
                                             shot.layerMask) &&
                       hit.collider != nullptr;
    eng::Collider* holder = creatureHoldingStart(shot);
    if (holder == nullptr || (along && findDamageable(hit.collider->gameObject()) ==
                                           findDamageable(holder->gameObject()))) {
        return along;
    }
    hit = eng::RaycastHit{};
    hit.point = shot.ray.origin;
    hit.normal = -glm::normalize(shot.ray.direction);
    hit.distance = 0.0f;
    hit.collider = holder;
    hit.rigidbody = holder->attachedRigidbody();
    return true;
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
    result.orientation = orientationOf(shot.ray.direction);
    if (!usable(shot.ray.origin) || !usable(shot.ray.direction)) {
        return result;
    }
    eng::RaycastHit hit;
    if (!findHit(shot, hit)) {
        return result;
    }
    result.hit = true;
    result.where = toShotHit(hit);
    result.headshot = isHeadshot(*hit.collider);

    Damageable* target = findDamageable(hit.collider->gameObject());
    if (target == nullptr) {
        return result;
    }
    target->ApplyDamage(shot.damage, glm::normalize(shot.ray.direction), shot.ray.origin,
                        shot.attacker, true, false, hit.rigidbody, shot.force);
    result.damaged = true;

    KillShot* killShot = KillShot::current();
    if (killShot != nullptr && killShot->killedByLastShot()) {
        killShot->startFlight(shot.muzzle, result.where, result.orientation, result.headshot);
        killShot->clearKill();
        result.killed = true;
    }
    return result;
}

} // namespace kits::fpskit
