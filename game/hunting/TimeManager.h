#pragma once
// A one-call slow-down, bound to buttons and animation events.
#include "engine/core/Behaviour.h"

class TimeManager : public eng::BehaviourOf<TimeManager> {
public:
    float SlowdownFactore = 0.05f;
    float SlowdownLenght = 2.0f; // kept for the scenes; DoSlowmotion does not use it

    // Sets the global time scale to SlowdownFactore.
    void DoSlowmotion();

    const eng::Operations& operations() const override;
};
