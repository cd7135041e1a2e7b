/*
 * Steps a point diagonally through gradient noise, then doubles and shifts each sample, so 0.75
 * becomes 0.5.
 */
#include "game/hunting/Noise.h"

#include "engine/core/Random.h"
#include "engine/time/Time.h"

Noise::Noise(float speedArg) : seed(eng::Random::value(), eng::Random::value()), speed(speedArg) {}

float Noise::Update() {
    seed += eng::Vec2(1.0f, 1.0f) * speed * eng::Time::deltaTime();
    return 2.0f * eng::math::perlinNoise(seed.x, seed.y) - 1.0f;
}
