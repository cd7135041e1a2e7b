/*
 * Takes hit points off a plane and runs its death once. applyDamage filters the amount and calls
 * die when the points reach 0; die then tells the handlers, reports the game over for a player's
 * plane and last asks for the object's destruction, so the earlier steps still have the plane to
 * work with.
 */
#include "kits/flightkit/DamageManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "kits/flightkit/FlightRules.h"
#include "kits/flightkit/PlayerMarker.h"

#include <algorithm>
#include <exception>
#include <string>

namespace kits::flightkit {
namespace {

std::string where(const eng::GameObject& plane) {
    return "DamageManager on '" + plane.path() + "'";
}

// One failing handler neither stops the others nor the game-over report.
void tellHandlers(eng::GameObject& plane, eng::GameObject* killer) {
    for (DeathHandler* handler : plane.getComponents<DeathHandler>()) {
        // The catch sits inside the loop, so after a std::exception the next handler still gets
        // its turn.
        try {
            handler->OnDead(killer);
        } catch (const std::exception& e) {
            eng::Debug::logError(where(plane) + ": OnDead failed: " + e.what());
        }
    }
}

void reportGameOver(const eng::GameObject& plane) {
    FlightRules* rules = FlightRules::current();
    if (rules == nullptr) {
        eng::Debug::logWarning(where(plane) +
                               ": the player's plane is destroyed but no FlightRules is set");
        return;
    }
    rules->GameOver();
}

} // namespace

void DamageManager::awake() {
    if (hitPoints < 1) {
        eng::Debug::logError(where(gameObject()) + ": hit points are " + std::to_string(hitPoints) +
                             "; a plane needs at least 1");
    }
}

void DamageManager::applyDamage(int damage, eng::GameObject* killer) {
    if (damage < 0) {
        eng::Debug::logError(where(gameObject()) + ": refused negative damage " +
                             std::to_string(damage));
        return;
    }
    // Zero damage returns here, so a plane set up with 0 points does not die from it.
    if (dead_ || damage == 0) {
        return;
    }
    // Excess damage is cut off: 30 points less 50 gives 0, not -20.
    hitPoints = std::max(0, hitPoints - damage);
    if (hitPoints == 0) {
        die(killer);
    }
}

void DamageManager::die(eng::GameObject* killer) {
    // Set before the handlers run, so damage dealt from inside OnDead returns early instead of
    // starting a second death.
    dead_ = true;
    eng::GameObject& plane = gameObject();
    tellHandlers(plane, killer);
    if (plane.getComponent<PlayerMarker>() != nullptr) {
        reportGameOver(plane);
    }
    if (destroyOnDeath) {
        eng::destroy(plane);
    }
}

DamageManager* findDamageManager(eng::GameObject& object) {
    return object.getComponentInParent<DamageManager>();
}

} // namespace kits::flightkit
