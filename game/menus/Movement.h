#pragma once
// Drifts along (3, 3, 3) units a second in its own local space.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Movement : public eng::BehaviourOf<Movement> {
public:
    void start() override;
    void update() override;

private:
    eng::Vec3 nMovement{0.0f, 0.0f, 0.0f};
};
