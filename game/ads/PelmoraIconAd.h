#pragma once
// Makes its object an icon-ad slot: the icon is shown while the object is,
// and replaced every 8.5 s of scaled time (shown 8 s, then hidden 0.5 s), so
// the cycle stands still while the game is paused. Disabling ends it hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class PelmoraIconAd : public eng::BehaviourOf<PelmoraIconAd> {
public:
    static constexpr float ShownFor = 8.0f;
    static constexpr float HiddenFor = 0.5f;

    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    eng::Routine refresh();
    void showIcon();
    void hideIcon();
};
