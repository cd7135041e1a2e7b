#pragma once
// An on-screen button of the hunting controls (the fire button): a tap on it
// presses its HuntingControls button while the component is usable, that is
// enabled on an active object. The scene may keep it disabled until the game
// enables it.
#include "engine/core/Behaviour.h"

#include <string>

namespace kits::controls {

class OnScreenButton : public eng::BehaviourOf<OnScreenButton> {
public:
    std::string buttonName = "Fire1";

    // Presses the button; false (and nothing pressed) while not usable, or
    // when buttonName is none of HuntingControls' buttons (reported).
    bool press();
    // The same, for button wiring and the runner.
    void tap() { press(); }
    int presses() const { return presses_; }

    const eng::Operations& operations() const override;

private:
    int presses_ = 0;
};

} // namespace kits::controls
