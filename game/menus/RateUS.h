#pragma once
// The rate-us button: before its first frame, the button on its own object
// learns to ask the ad facade for RateUs, which opens the game's store page.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class RateUS : public eng::BehaviourOf<RateUS> {
public:
    void start() override;

private:
    eng::Ref<eng::Button> RateUSButton;
};
