/*
 * Finds who takes the damage for a hit object, using the engine's parent search.
 */
#include "kits/fpskit/Damageable.h"

#include "engine/core/GameObject.h"

namespace kits::fpskit {

Damageable* findDamageable(eng::GameObject& object) {
    return object.getComponentInParent<Damageable>();
}

} // namespace kits::fpskit
