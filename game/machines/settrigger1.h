#pragma once
// A bucket and terrain sensor that only writes log lines.
#include "engine/core/Behaviour.h"

class settrigger1 : public eng::BehaviourOf<settrigger1> {
public:
    void onTriggerEnter(eng::Collider& col) override;
    void onTriggerExit(eng::Collider& col) override;
};
