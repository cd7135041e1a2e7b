/*
 * Sets a fixed velocity at start, then moves by velocity times frame time.
 */
#include "game/menus/Movement.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void Movement::start() {
    nMovement = eng::Vec3(3.0f, 3.0f, 3.0f);
}

void Movement::update() {
    transform().translate(nMovement * eng::Time::deltaTime(), eng::Space::Self);
}
