#pragma once
// The main menu's banner, with an interstitial every time the player comes
// back to it: none on the first showing after the game starts.
#include "engine/core/Behaviour.h"

class BackToMainMenuAd : public eng::BehaviourOf<BackToMainMenuAd> {
public:
    // Whether the main menu has been shown since the process started.
    static inline bool isBack = false;

    int sceneIndex = 0;

    void onEnable() override;
};
