#pragma once
// Spins a planet decoration about its local z axis at `speed` degrees a second.
#include "engine/core/Behaviour.h"

class planetrotate : public eng::BehaviourOf<planetrotate> {
public:
    int speed = 0; // degrees a second

    void update() override;
};
