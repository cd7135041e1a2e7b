#pragma once
// What the kit's shots, hit zones, arrows, blasts and armed characters hand
// damage to: the game puts a Damageable behaviour on every creature that can
// be hurt, and the kit finds it on the hit object or its ancestors.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class RigidBody;
class Transform;
} // namespace eng

namespace kits::fpskit {

class Damageable {
public:
    virtual ~Damageable() = default;
    // The one entry for all damage. `attacker` and `hitBody` may be null.
    virtual void ApplyDamage(float damage, eng::Vec3 attackDir, eng::Vec3 attackerPos,
                             eng::Transform* attacker, bool isPlayer, bool isExplosion,
                             eng::RigidBody* hitBody, float bodyForce) = 0;
};

// The Damageable on `object` or its nearest ancestor that has one, or nullptr.
Damageable* findDamageable(eng::GameObject& object);

} // namespace kits::fpskit
