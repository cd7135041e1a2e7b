/*
 * Start schedules a repeating range check, update keeps the distance it reads fresh, and the check
 * either destroys the creature or just deactivates it, by a flag copied from CharacterDamage.
 * While there is no player the last measured distance stays in force; it begins at 0, which is
 * inside both ranges. repeatfunctionnew answers for the shorter range from the same distance and
 * changes no state.
 */
#include "game/hunting/dinodestroy.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/hunting/CharacterDamage.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/NpcSpawnerLink.h"

#include <cstdio>
#include <string>

namespace {
constexpr std::string_view DestroyForcefully = "dino Destroy Forcefully";
constexpr std::string_view OffForcefully = "dino off Forcefully";
constexpr std::string_view DinoText = "dino";
constexpr std::string_view DinoOff = "dino off";

std::string distanceText(float distance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(distance));
    return text;
}
} // namespace

void dinodestroy::start() {
    if (!Player) {
        Player = eng::GameObject::findWithTag(PlayerTag);
    }
    // Read once, here. Without a CharacterDamage the flag stays false, so the creature is later
    // deactivated rather than destroyed.
    if (auto* damage = getComponent<CharacterDamage>()) {
        Instantiated = damage->Instantiated;
    }
    invokeRepeating<&dinodestroy::repeatfunction>(firstCheck, checkEvery);
}

void dinodestroy::update() {
    if (eng::GameObject* player = Player.get()) {
        Distance = glm::distance(player->transform().position(), transform().position());
    }
}

void dinodestroy::repeatfunction() {
    // A distance of exactly 190 still counts as near. The active test keeps a creature already put
    // away from being handled again, such as a copy waiting out its destroyDelay.
    if (!(Distance > Range) || !gameObject().activeInHierarchy()) {
        return;
    }
    if (Instantiated) {
        destroyCopy();
    } else {
        takeOutOfPlay();
    }
}

// The spawner is told first, or it would wait for this creature for good.
void dinodestroy::destroyCopy() {
    if (auto* mind = getComponent<kits::fpskit::AI>();
        mind != nullptr && mind->spawned && mind->spawner != nullptr) {
        mind->spawner->UnregisterSpawnedNPC(*mind);
    }
    eng::Debug::log(DestroyForcefully);
    // Hidden at once, because the object itself is given another 3 seconds before it is destroyed.
    gameObject().setActive(false);
    eng::destroy(gameObject(), destroyDelay);
}

// The creature is deactivated even when CharacterDamage is missing; only the removeoffobj step is
// lost.
void dinodestroy::takeOutOfPlay() {
    if (auto* damage = getComponent<CharacterDamage>()) {
        damage->removeoffobj();
    } else {
        eng::Debug::logError(location() + ": no CharacterDamage to take the creature out of play");
    }
    eng::Debug::log(OffForcefully);
    gameObject().setActive(false);
}

bool dinodestroy::repeatfunctionnew() {
    if (Distance > Range1 && gameObject().activeInHierarchy()) {
        eng::Debug::log(std::string(DinoText) + distanceText(Distance));
        return true;
    }
    return false;
}

void dinodestroy::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().compareTag(PlayerTag)) {
        check = false;
        eng::Debug::log(DinoOff);
    }
}

const eng::Operations& dinodestroy::operations() const {
    static const eng::Operations table{
        eng::operation<&dinodestroy::repeatfunction>(),
    };
    return table;
}
