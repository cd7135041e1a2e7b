#pragma once
// Turns about its local y axis at 50 degrees a second.
#include "engine/core/Behaviour.h"

class ObjectRotaion1 : public eng::BehaviourOf<ObjectRotaion1> {
public:
    static constexpr float DegreesPerSecond = 50.0f;

    void update() override;
};
