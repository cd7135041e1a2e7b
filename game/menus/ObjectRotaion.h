#pragma once
// An ever faster spin about the local z axis: each frame turns 30 degrees
// more than the one before (0, 30, 60, ...), counted in frames, not in time.
#include "engine/core/Behaviour.h"

class ObjectRotaion : public eng::BehaviourOf<ObjectRotaion> {
public:
    static constexpr float StepPerFrame = 30.0f;

    void update() override;

private:
    float rotation = 0.0f; // degrees to turn this frame
};
