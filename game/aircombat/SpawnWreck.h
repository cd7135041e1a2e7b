#pragma once
// A plane's wreck: when the plane goes down, a copy of the `wreck` template
// is dropped where the plane was, turned as it was (the template breaks
// itself apart as it starts). An unset or unknown template is reported as an
// error naming the plane, and the plane goes down without one.
#include "engine/core/Behaviour.h"
#include "kits/flightkit/FlightRules.h"

#include <string>

class SpawnWreck : public eng::BehaviourOf<SpawnWreck>, public kits::flightkit::DeathHandler {
public:
    std::string wreck; // the template's name

    void OnDead(eng::GameObject* killer) override;
};
