#pragma once
// A gun the player carries; content configures it (the hunting rifle: damage
// that kills in one hit, a scope with magnification steps).
//
// fire() shoots once if the gun can: it is enabled on an active object and
// `fireInterval` seconds of game time have passed since its last shot. Each
// shot fired spends one bullet from the AmmoCounter (when one is set and
// `countsAmmo`), whatever the count: the gun never refuses for an empty
// counter. Callers that must not fire at 0 look at the count first; what a
// count below 0 means is the counter's own affair.
//
// The scope: zoom() toggles between the normal view and zoomed in;
// zoomAdjust(step) moves the magnification by whole steps within
// 0..zoomSteps, zoomed or not (held at either end). Zoomed in, the field of
// view is zoomFieldOfView narrowed by zoomStepFactor per step.
//
// Settings that make no sense are reported when the gun wakes (see awake).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "kits/fpskit/MeleeState.h"
#include "kits/fpskit/WeaponHit.h"

namespace kits::fpskit {

class Gun : public eng::BehaviourOf<Gun> {
public:
    float damage = 25.0f;
    float range = 1000.0f;     // metres
    float force = 20.0f;       // body force handed with the damage
    float fireInterval = 0.0f; // least game seconds between shots; 0: every call
    int layerMask = eng::Physics::allLayers;
    bool countsAmmo = true;
    // Where a kill's flight starts (the muzzle); this gun's object when unset.
    eng::Ref<eng::GameObject> shotOrigin;

    float normalFieldOfView = 60.0f;
    float zoomFieldOfView = 30.0f;
    float zoomStepFactor = 0.75f; // each step multiplies the zoomed field of view
    int zoomSteps = 4;

    MeleeState melee;

    // Shoots along `ray` if the gun can; `attacker` is the player's transform.
    ShotResult fire(const ShotRay& ray, eng::Transform* attacker);
    bool canFire() const;
    int shotsFired() const { return shotsFired_; }
    eng::Vec3 shotOriginPoint() const;

    void zoom();
    void zoomAdjust(int step);
    bool zoomed() const { return zoomed_; }
    int zoomStep() const { return zoomStep_; }
    float fieldOfView() const;

    // Settings that make no sense (a negative or not-a-number interval, range
    // or damage, fewer than 0 zoom steps) are reported, naming the gun; the
    // gun then fires without an interval, and reaches and zooms no further
    // than 0.
    void awake() override;

private:
    int shotsFired_ = 0;
    bool everFired_ = false;
    double lastShotTime_ = 0.0;
    bool zoomed_ = false;
    int zoomStep_ = 0;
};

} // namespace kits::fpskit
