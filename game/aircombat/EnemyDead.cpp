/*
 * Turns a death caused by the marked player object into points on the scene's GameManager, then
 * passes the death on to the base hook whoever caused it.
 */
#include "game/aircombat/EnemyDead.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "game/aircombat/GameManager.h"
#include "kits/flightkit/PlayerMarker.h"

namespace {
const bool registered =
    eng::Statics::registerReset([] { EnemyDead::missingManagerReported = false; });

bool madeByPlayer(const eng::GameObject* killer) {
    // The null test comes first because a death may have no killer; a killer that is itself being
    // destroyed earns nothing.
    return killer != nullptr && !killer->destroyPending() &&
           killer->getComponent<kits::flightkit::PlayerMarker>() != nullptr;
}
} // namespace

void EnemyDead::OnDead(eng::GameObject* killer) {
    if (madeByPlayer(killer)) {
        if (GameManager* game = eng::findObjectOfType<GameManager>()) {
            game->AddScore(ScoreAdd);
        } else if (!missingManagerReported) {
            missingManagerReported = true;
            eng::Debug::logWarning(
                location() + ": the player's kill is not scored, the scene has no GameManager");
        }
    }
    FlightOnDead::OnDead(killer);
}
