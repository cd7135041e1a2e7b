#pragma once
// The player's weapons: the guns carried, the one in hand, and what the
// game's input asks of it (shoot, zoom, zoom-adjust). Shots go from the
// screen centre of the player's camera: `playerCamera`, or the object tagged
// "MainCamera" when that is unset; with neither, a shot is reported as an
// error and nothing fires.
//
// shoot() never looks at the ammo count (see Gun). With no gun in hand the
// calls do nothing and report nothing: a player may be unarmed.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/fpskit/Gun.h"
#include "kits/fpskit/MeleeState.h"
#include "kits/fpskit/WeaponHit.h"

#include <vector>

namespace kits::fpskit {

class WeaponHandler : public eng::BehaviourOf<WeaponHandler> {
public:
    // The guns carried, in order; when empty at awake, the guns on this
    // object and below it (inactive ones too), in scene order.
    std::vector<eng::Ref<Gun>> weapons;
    int currentWeapon = 0;
    eng::Ref<eng::GameObject> playerCamera;
    // The player as the creatures see the attacker; this object when unset.
    eng::Ref<eng::GameObject> player;

    ShotResult shoot();
    void zoom();
    void zoomAdjust(int step);
    // Puts gun `index` in hand; an index outside the list is reported and
    // changes nothing.
    bool selectWeapon(int index);
    // shoot() and selectWeapon() for button wiring and the runner, which
    // call only operations that return nothing.
    void fire() { shoot(); }
    void select(int index) { selectWeapon(index); }

    // The gun in hand, or nullptr.
    Gun* current() const;
    // The gun in hand's melee state; none in hand: not swinging.
    MeleeState currentMelee() const;
    // The last shot's result (default when none was fired).
    const ShotResult& lastShot() const { return lastShot_; }

    // The player's handler: the one that woke last (nullptr once it is
    // destroyed, or after eng::resetStatics()).
    static WeaponHandler* playerHandler();

    void awake() override;
    const eng::Operations& operations() const override;

private:
    eng::Transform* cameraTransform() const;
    ShotResult lastShot_;
};

} // namespace kits::fpskit
