#pragma once
// An enemy plane's death hook: a kill made by the player's plane (the one
// carrying the player marker) scores ScoreAdd with the battle's GameManager.
#include "game/aircombat/FlightOnDead.h"

class EnemyDead : public eng::ComponentOf<EnemyDead, FlightOnDead> {
public:
    int ScoreAdd = 250;

    void OnDead(eng::GameObject* killer) override;

    // A kill scored with no GameManager in the scene is warned about once.
    static inline bool missingManagerReported = false;
};
