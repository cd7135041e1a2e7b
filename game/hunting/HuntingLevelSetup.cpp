/*
 * Passes one level's settings on to the hunter and the spawners, all in awake(); a reference that
 * is not set is reported and the remaining settings still apply.
 */
#include "game/hunting/HuntingLevelSetup.h"

#include "engine/log/Log.h"

#include <string>

void HuntingLevelSetup::awake() {
    handBullets();
    for (std::size_t i = 0; i < heldBack.size(); ++i) {
        if (NPCSpawner* spawner = heldBack[i].get()) {
            spawner->pauseSpawning = true;
        } else {
            eng::Debug::logError(location() + ": heldBack[" + std::to_string(i) + "] is not set");
        }
    }
}

void HuntingLevelSetup::handBullets() {
    FPSInputControllerMobile* hunter = input.get();
    if (hunter == nullptr) {
        eng::Debug::logError(location() +
                             ": input is not set; the hunter keeps the bullets the scene gave him");
        return;
    }
    if (bullets < 0) {
        eng::Debug::logError(location() + ": bullets " + std::to_string(bullets) +
                             " is negative; the hunter keeps the bullets the scene gave him");
        return;
    }
    // Has to land before the hunter's start(), which copies levelBullets into bulletCount once; a
    // later write would leave the count unchanged.
    hunter->levelBullets = bullets;
}
