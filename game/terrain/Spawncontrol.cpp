/*
 * Moves a spawn marker to the player's pose at start and whenever the player leaves the trigger
 * volume. Entering only logs, so while the player is inside, the marker keeps the pose of the last
 * exit or of the start.
 */
#include "game/terrain/Spawncontrol.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

#include <string_view>

namespace {
constexpr std::string_view PlayerTag = "Player";
constexpr std::string_view SpawnerOn = "Spawner ON";
constexpr std::string_view SpawnerOff = "Spawner off";
} // namespace

std::string Spawncontrol::where() const {
    return location();
}

void Spawncontrol::start() {
    follow();
}

void Spawncontrol::onTriggerEnter(eng::Collider& col) {
    if (col.gameObject().compareTag(PlayerTag)) {
        eng::Debug::log(SpawnerOn);
    }
}

void Spawncontrol::onTriggerExit(eng::Collider& col) {
    if (col.gameObject().compareTag(PlayerTag)) {
        follow();
        eng::Debug::log(SpawnerOff);
    }
}

// The marker takes the player's world position and rotation.
void Spawncontrol::follow() {
    eng::GameObject* marker = SpawnObj.get();
    const eng::GameObject* player = Player.get();
    // Both references are checked before the marker is touched, so it never gets a position
    // without the matching rotation. If both are missing, the message names SpawnObj only.
    if (marker == nullptr || player == nullptr) {
        eng::Debug::logError(where() + ": " + (marker == nullptr ? "SpawnObj" : "Player") +
                             " is not assigned; the spawn marker stays where it is");
        return;
    }
    marker->transform().setPosition(player->transform().position());
    marker->transform().setRotation(player->transform().rotation());
}
