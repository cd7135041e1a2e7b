/*
 * Keeps the points and the kill count, and publishes itself as the current FlightRules from awake
 * until it is destroyed.
 */
#include "game/aircombat/GameManager.h"

#include "engine/core/GameObject.h"
#include "game/aircombat/GameUI.h"

void GameManager::awake() {
    kits::flightkit::FlightRules::set(this);
}

void GameManager::start() {
    Score = 0;
    Killed = 0;
}

void GameManager::onDestroy() {
    // The registration is cleared only while it still points here, so another manager that
    // registered later keeps its place.
    if (kits::flightkit::FlightRules::current() == this) {
        kits::flightkit::FlightRules::set(nullptr);
    }
}

void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    if (GameUI* hud = eng::findObjectOfType<GameUI>()) {
        hud->Mode = GameUI::GameOverMode;
    }
}

const eng::Operations& GameManager::operations() const {
    static const eng::Operations table{
        eng::operation<&GameManager::AddScore>(),
        eng::operation<&GameManager::GameOver>(),
    };
    return table;
}
