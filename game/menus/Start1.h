#pragma once
// Places an environment object when created: a copy of the template named
// `Envirement` (from the engine's template store) at this object's position
// and rotation.
#include "engine/core/Behaviour.h"

#include <string>

class Start1 : public eng::BehaviourOf<Start1> {
public:
    std::string Envirement; // the template's name

    void awake() override;
};
