/*
 * Applies speed times frame time as the turn; zero stands still.
 */
#include "game/menus/planetrotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void planetrotate::update() {
    transform().rotate({0.0f, 0.0f, eng::Time::deltaTime() * static_cast<float>(speed)});
}
