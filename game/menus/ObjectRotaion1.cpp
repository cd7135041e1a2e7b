/*
 * Scales each turn by frame time, so frame rate does not change the speed.
 */
#include "game/menus/ObjectRotaion1.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void ObjectRotaion1::update() {
    transform().rotate({0.0f, eng::Time::deltaTime() * DegreesPerSecond, 0.0f});
}
