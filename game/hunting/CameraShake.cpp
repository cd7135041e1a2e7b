/*
 * Remembers the rest position and builds the noise signals in start, then has update add both
 * layers to that position, not the current one, so offsets never accumulate.
 */
#include "game/hunting/CameraShake.h"

#include "engine/core/Transform.h"

void CameraShake::start() {
    initPos = transform().position();
    bigX.emplace(bigSpeed);
    bigY.emplace(bigSpeed);
    smallX.emplace(smallSpeed);
    smallY.emplace(smallSpeed);
}

void CameraShake::update() {
    if (!bigX) {
        return;
    }
    const float x = bigX->Update() * bigRadius + smallX->Update() * smallRadius;
    const float y = bigY->Update() * bigRadius + smallY->Update() * smallRadius;
    transform().setPosition(initPos + eng::Vec3(x, y, 0.0f));
}
