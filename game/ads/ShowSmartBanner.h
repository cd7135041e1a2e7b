#pragma once
// A screen's banner, shown each time the screen is.
#include "engine/core/Behaviour.h"

class ShowSmartBanner : public eng::BehaviourOf<ShowSmartBanner> {
public:
    int sceneIndex = 0;

    void onEnable() override;
};
