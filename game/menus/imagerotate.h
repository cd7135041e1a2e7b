#pragma once
// Spins a menu picture about its local z axis at `speed` degrees a second.
#include "engine/core/Behaviour.h"

class imagerotate : public eng::BehaviourOf<imagerotate> {
public:
    int speed = 0; // degrees a second

    void update() override;
};
