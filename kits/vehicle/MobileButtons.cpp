/*
 * Takes a controller index from the game, checks it against the range and the driving hook, then
 * records the choice and switches the panels to match.
 */
#include "kits/vehicle/MobileButtons.h"

#include "engine/log/Log.h"

#include <string>

namespace kits::vehicle {

void MobileButtons::setMobileController(int index) {
    if (index < 0 || index >= controllerCount) {
        eng::Debug::logError("MobileButtons on '" + gameObject().path() +
                             "': no mobile controller " + std::to_string(index) +
                             " (they are 0 to " + std::to_string(controllerCount - 1) + ")");
        return;
    }
    // Calling an empty std::function throws, so the hook is tested before it is asked.
    if (drivingNow && drivingNow()) {
        // Selecting comes before storing, so a hook that reads mobileController() already sees the
        // new index.
        select(index);
        if (storeDriveSetting) {
            storeDriveSetting(index);
        }
        return;
    }
    // Out of the driving mode only the plain touch buttons may be chosen.
    if (index == Touch) {
        select(Touch);
    }
}

// Shows the chosen controller's panel alone.
void MobileButtons::select(int index) {
    // Recorded even when that controller's panel is unset.
    selected_ = index;
    for (int i = 0; i < controllerCount; ++i) {
        if (eng::GameObject* panel = panels[static_cast<std::size_t>(i)].get()) {
            panel->setActive(i == index);
        }
    }
}

const eng::Operations& MobileButtons::operations() const {
    static const eng::Operations table{
        eng::operation<&MobileButtons::setMobileController>(),
    };
    return table;
}

} // namespace kits::vehicle
