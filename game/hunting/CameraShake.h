#pragma once
// Shakes its object about where it stood before its first frame: a big slow
// sway and a small quick tremble, each a pair of noise signals across x and y.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/hunting/Noise.h"

#include <optional>

class CameraShake : public eng::BehaviourOf<CameraShake> {
public:
    float bigRadius = 3.0f;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2.0f;

    void start() override;
    void update() override;

    eng::Vec3 restPosition() const { return initPos; }

private:
    eng::Vec3 initPos{0.0f};
    std::optional<Noise> bigX;
    std::optional<Noise> bigY;
    std::optional<Noise> smallX;
    std::optional<Noise> smallY;
};
