#pragma once
// Applies the chosen environment (sky and weather) when a scene with one
// starts: reads "Enviroment", keeps it within 0..3 (writing back what it
// corrected), and has the environment switcher on its own object show
// "SpaceScene1" .. "SpaceScene4" for 0 .. 3.
#include "engine/core/Behaviour.h"

class ChangeEnviroment : public eng::BehaviourOf<ChangeEnviroment> {
public:
    void start() override;
};
