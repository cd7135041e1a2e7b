/*
 * Offers a button name to the flight controls, then to the hunting controls, and leaves it to the
 * device when neither has it; the first match wins.
 */
#include "app/ButtonRouting.h"

#include "engine/input/Input.h"
#include "kits/controls/HuntingControls.h"
#include "kits/flightkit/FlightControls.h"

#include <algorithm>

namespace app {

void routeButton(eng::InputState& device, const std::string& button, bool down) {
    const auto& flightButtons = kits::flightkit::FlightControls::buttonNames;
    if (std::find(flightButtons.begin(), flightButtons.end(), button) != flightButtons.end()) {
        if (down) {
            kits::flightkit::FlightControls::pressButton(button);
        }
        // Returns on a release too, so the device never sees an up without its down.
        return;
    }
    if (kits::controls::HuntingControls::hasButton(button)) {
        if (down) {
            kits::controls::HuntingControls::pressButton(button);
        }
        return;
    }
    if (down) {
        device.pressButton(button);
    } else {
        device.releaseButton(button);
    }
}

} // namespace app
