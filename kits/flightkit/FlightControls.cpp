/*
 * Gives the flight controls static functions over their own NamedControls object, separate from
 * the hunting one, so axes and presses of the same name do not mix. Each function forwards to that
 * object, which keeps the values until reset.
 */
#include "kits/flightkit/FlightControls.h"

#include "engine/core/Statics.h"
#include "kits/controls/NamedControls.h"

namespace kits::flightkit {
namespace {

kits::controls::NamedControls<FlightControls::axisNames.size(), FlightControls::buttonNames.size()>&
controlSet() {
    // Function-local, so it is constructed at first use, whichever caller comes first.
    static kits::controls::NamedControls<FlightControls::axisNames.size(),
                                         FlightControls::buttonNames.size()>
        set{"FlightControls", FlightControls::axisNames, FlightControls::buttonNames};
    return set;
}

// Runs at static initialisation, so the engine's static reset also clears these axes and presses.
const bool registered = eng::Statics::registerReset([] { FlightControls::reset(); });

} // namespace

float FlightControls::getAxis(std::string_view name) {
    return controlSet().getAxis(name);
}

void FlightControls::setAxis(std::string_view name, float value) {
    controlSet().setAxis(name, value);
}

void FlightControls::pressButton(std::string_view name) {
    controlSet().pressButton(name);
}

bool FlightControls::getButtonDown(std::string_view name) {
    return controlSet().getButtonDown(name);
}

void FlightControls::reset() {
    controlSet().reset();
}

} // namespace kits::flightkit
