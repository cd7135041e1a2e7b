#pragma once
// The centre of an air battle, as the scene places it; it has no behaviour
// of its own.
#include "engine/core/Behaviour.h"

class BattleCenter : public eng::BehaviourOf<BattleCenter> {
public:
    bool FixedFloor = true;
};
