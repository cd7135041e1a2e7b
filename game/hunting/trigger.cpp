/*
 * Colliders without the bullet tag are dropped before anything is logged; a bullet turns this
 * volume into the animal's target and starts its flight.
 */
#include "game/hunting/trigger.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "kits/animalai/AnimalAI.h"

namespace {
constexpr std::string_view BulletTrigger = "Bullet trigger";
}

void trigger::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag(BulletTag)) {
        return;
    }
    eng::Debug::log(BulletTrigger);
    auto* animal = gameObject().getComponentInParent<kits::animalai::AnimalAI>();
    if (animal == nullptr) {
        eng::Debug::logError(location() + ": no AnimalAI on this object or a parent to flee");
        return;
    }
    // flee() takes no argument, so the target has to be set before it.
    animal->setCurrentTarget(&transform());
    animal->flee();
}
