#pragma once
// Removes the objects tagged "Asteroid" that enter its volume.
#include "engine/core/Behaviour.h"

class safezone : public eng::BehaviourOf<safezone> {
public:
    void onTriggerEnter(eng::Collider& col) override;
};
