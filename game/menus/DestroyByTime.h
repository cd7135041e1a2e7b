#pragma once
// Removes its own object `lifetime` seconds (scaled) after it starts.
#include "engine/core/Behaviour.h"

class DestroyByTime : public eng::BehaviourOf<DestroyByTime> {
public:
    float lifetime = 3.0f; // seconds

    void start() override;
};
