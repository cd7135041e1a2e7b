#pragma once
// A dialog panel's ads: its own banner and an interstitial while it is open;
// closing it puts back the banner of the screen underneath.
#include "engine/core/Behaviour.h"

class PanelAds : public eng::BehaviourOf<PanelAds> {
public:
    int PanelAdsIndex = 0;    // the panel's own placement
    int SmartBannerIndex = 0; // the banner of the screen under the panel

    void onEnable() override;
    void onDisable() override;
};
