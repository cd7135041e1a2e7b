#pragma once
// The air battle's score keeping: points and kills made by the player, and
// the switch of the HUD to its game-over mode when the player's plane goes
// down. It is the battle's FlightRules, registered while it lives.
#include "engine/core/Behaviour.h"
#include "kits/flightkit/FlightRules.h"

class GameManager : public eng::BehaviourOf<GameManager>, public kits::flightkit::FlightRules {
public:
    int Score = 0;
    int Killed = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Score += score, one more kill.
    void AddScore(int score);
    // The HUD of the scene (if any) goes to its game-over mode.
    void GameOver() override;

    const eng::Operations& operations() const override;
};
