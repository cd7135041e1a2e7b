#pragma once
// A sensor that only writes log lines: the name of whatever enters, twice
// for the player.
#include "engine/core/Behaviour.h"

class successout : public eng::BehaviourOf<successout> {
public:
    void onTriggerEnter(eng::Collider& col) override;
};
