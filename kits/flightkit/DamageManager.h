#pragma once
// A plane's hit points. Damage lowers them; when they reach 0 the plane is
// destroyed, once: every DeathHandler on its object gets OnDead(killer), the
// registered FlightRules gets GameOver() when the plane carries the player
// marker, and (with destroyOnDeath) the object is destroyed at the end of
// the frame. A destroyed plane takes no more damage.
#include "engine/core/Behaviour.h"

namespace kits::flightkit {

class DamageManager : public eng::BehaviourOf<DamageManager> {
public:
    int hitPoints = 100;
    bool destroyOnDeath = true;

    // Takes `damage` hit points (0 changes nothing; a negative amount is
    // reported as an error and changes nothing). `killer` is the object whose
    // shot did it, or nullptr.
    void applyDamage(int damage, eng::GameObject* killer);
    bool dead() const { return dead_; }

    // A plane configured with no hit points is reported; it dies at its
    // first damage.
    void awake() override;

private:
    void die(eng::GameObject* killer);
    bool dead_ = false;
};

// The DamageManager on `object` or its nearest ancestor that has one, or nullptr.
DamageManager* findDamageManager(eng::GameObject& object);

} // namespace kits::flightkit
