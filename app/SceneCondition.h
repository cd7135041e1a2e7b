#pragma once
// Reads what a closed-loop step waits for (a rig's angle, an object shown or
// hidden) in the running scene, for the player to decide when a hold lets go
// and for its messages to say how things stood.
#include "app/ScriptStep.h"

#include <string>

namespace eng {
class Scene;
}

namespace app {

struct ConditionReading {
    bool holds = false;
    std::string now;     // how it reads now: "it is 31.5", "it is inactive"
    std::string problem; // what the scene lacks for it; empty when it could be read
};

ConditionReading readCondition(const eng::Scene& scene, const Condition& condition);

// "the tilt of MachineRigs/BedRig at most -40", "Canvas/TruckControls active".
std::string describeCondition(const Condition& condition);

} // namespace app
