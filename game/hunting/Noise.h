#pragma once
// A smooth random signal in -1..1: gradient noise read along a diagonal from
// a random starting point, moving `speed` units a second of game time.
#include "engine/core/Math.h"

class Noise {
public:
    explicit Noise(float speed);

    // Moves on by one frame's game time and reads the signal there.
    float Update();

    eng::Vec2 seed{0.0f};
    float speed = 0.0f;
};
