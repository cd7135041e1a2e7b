#pragma once
// The death hook of a plane: the flight kit's damage handling calls OnDead
// on it when the plane is destroyed. A plain plane does nothing more.
#include "engine/core/Behaviour.h"
#include "kits/flightkit/FlightRules.h"

class FlightOnDead : public eng::BehaviourOf<FlightOnDead>, public kits::flightkit::DeathHandler {
public:
    // `killer` made the kill; nullptr when nobody did.
    void OnDead(eng::GameObject* killer) override;
};
