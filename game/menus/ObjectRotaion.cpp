/*
 * Rotates by the stored angle, then enlarges that angle for the next frame.
 */
#include "game/menus/ObjectRotaion.h"

#include "engine/core/Transform.h"

void ObjectRotaion::update() {
    transform().rotate({0.0f, 0.0f, rotation});
    rotation += StepPerFrame;
}
