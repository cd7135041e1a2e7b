#pragma once
// A loading overlay's banner: shown while the overlay is, hidden when it goes.
#include "engine/core/Behaviour.h"

class LoadingAd : public eng::BehaviourOf<LoadingAd> {
public:
    int sceneIndex = 0;

    void onEnable() override;
    void onDisable() override;
    // A destroyed overlay hides once more after its disable hook did; the
    // second hide is harmless.
    void onDestroy() override;
};
