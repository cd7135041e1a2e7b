#pragma once
// A plane's weapons: its launchers and which one is in hand. Shots leave
// from `muzzleOffset` along `aimAxis` (both in the plane's own frame; the
// axis is the plane's forward, +z unless its flight model says otherwise),
// turned off the aim at random by up to the launcher's spread. Every
// launcher's pause and reload run on each frame, the ones not in hand too.
// While time stands still no shot leaves.
//
// A controller with no launchers, or a current index outside them, cannot
// fire; that is reported as an error naming the plane (once until it is
// put right).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "kits/flightkit/Launcher.h"
#include "kits/flightkit/Shot.h"

#include <vector>

namespace kits::flightkit {

class WeaponController : public eng::BehaviourOf<WeaponController> {
public:
    std::vector<Launcher> launchers;
    int currentWeapon = 0;
    eng::Vec3 muzzleOffset{0.0f};
    eng::Vec3 aimAxis{0.0f, 0.0f, 1.0f};

    // The launcher in hand, or nullptr when the index is outside the list.
    Launcher* currentLauncher();
    // Fires the launcher in hand; false when it is not ready (or there is
    // none), or while time stands still.
    bool fire();
    // The next launcher, after the last the first.
    void switchWeapon();
    // Takes launcher `index` in hand; an index outside the list is reported
    // and changes nothing.
    void selectWeapon(int index);

    // What the last shot fired hit.
    const ShotResult& lastShot() const { return lastShot_; }

    void awake() override;
    void update() override;

private:
    eng::Vec3 aim(float spreadDegrees) const;
    void reportBadIndex();
    ShotResult lastShot_;
    // The shots' ray hits, reused: sized in awake so that a shot allocates
    // only when a ray meets more colliders than any before it.
    std::vector<eng::RaycastHit> hits_;
    bool badIndexReported_ = false;
};

} // namespace kits::flightkit
