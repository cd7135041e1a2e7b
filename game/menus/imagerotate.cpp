/*
 * Turns by speed times frame time; a negative speed reverses the spin.
 */
#include "game/menus/imagerotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

void imagerotate::update() {
    transform().rotate({0.0f, 0.0f, eng::Time::deltaTime() * static_cast<float>(speed)});
}
