#pragma once
// A selection screen's ads: an interstitial as it opens, then its banner.
#include "engine/core/Behaviour.h"

class SelectionSceneAds : public eng::BehaviourOf<SelectionSceneAds> {
public:
    int sceneIndex = 0;

    void onEnable() override;
};
