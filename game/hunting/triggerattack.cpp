/*
 * Enter and exit both pass through showFire, which switches the effect object on or off and logs
 * an error when it is unset. The player's name is logged twice on entry, other names once.
 */
#include "game/hunting/triggerattack.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

void triggerattack::onTriggerEnter(eng::Collider& other) {
    const std::string& name = other.gameObject().name;
    eng::Debug::log(name);
    if (other.gameObject().compareTag(PlayerTag)) {
        eng::Debug::log(name);
        showFire(true);
    }
}

void triggerattack::onTriggerExit(eng::Collider& other) {
    eng::Debug::log(other.gameObject().name);
    if (other.gameObject().compareTag(PlayerTag)) {
        showFire(false);
    }
}

void triggerattack::showFire(bool shown) {
    if (eng::GameObject* fire = fireset.get()) {
        fire->setActive(shown);
    } else {
        eng::Debug::logError(location() + ": fireset is not set");
    }
}
