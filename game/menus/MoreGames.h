#pragma once
// The more-games button: before its first frame, the button on its own object
// learns to ask the ad facade for MoreApps, which opens the maker's store page.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class MoreGames : public eng::BehaviourOf<MoreGames> {
public:
    void start() override;

private:
    eng::Ref<eng::Button> MoreAppsButton;
};
