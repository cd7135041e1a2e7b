#pragma once
// Loads the scene after its own in the build order on its first frame: the
// start screen's hand-over to the main menu.
#include "engine/core/Behaviour.h"

class LoadNextScene : public eng::BehaviourOf<LoadNextScene> {
public:
    void start() override;
};
