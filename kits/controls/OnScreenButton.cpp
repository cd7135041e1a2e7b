/*
 * Passes a tap on to HuntingControls by name, provided the component is active and enabled, and
 * counts the presses passed on.
 */
#include "kits/controls/OnScreenButton.h"

#include "kits/controls/HuntingControls.h"

namespace kits::controls {

bool OnScreenButton::press() {
    if (!isActiveAndEnabled()) {
        return false;
    }
    // Tested before the count goes up, so presses_ leaves out taps with an unknown name.
    if (!HuntingControls::hasButton(buttonName)) {
        HuntingControls::pressButton(buttonName); // reports the name
        return false;
    }
    ++presses_;
    HuntingControls::pressButton(buttonName);
    return true;
}

const eng::Operations& OnScreenButton::operations() const {
    static const eng::Operations table{
        eng::operation<&OnScreenButton::tap>(),
    };
    return table;
}

} // namespace kits::controls
