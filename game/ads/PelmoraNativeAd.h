#pragma once
// Makes its object the panel a native ad is drawn in while the object is shown.
#include "engine/core/Behaviour.h"

class PelmoraNativeAd : public eng::BehaviourOf<PelmoraNativeAd> {
public:
    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;
};
