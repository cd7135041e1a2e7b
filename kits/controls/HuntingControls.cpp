/*
 * Gives static access to one process-wide set of named axes and buttons. Each call forwards to the
 * same NamedControls object, so a value set by one caller is seen by the others until reset.
 */
#include "kits/controls/HuntingControls.h"

#include "engine/core/Statics.h"
#include "kits/controls/NamedControls.h"

namespace kits::controls {
namespace {

// The set is built on the first call, so it is ready even for code that runs during static
// initialisation.
NamedControls<HuntingControls::axisNames.size(), HuntingControls::buttonNames.size()>&
controlSet() {
    static NamedControls<HuntingControls::axisNames.size(), HuntingControls::buttonNames.size()>
        set{"HuntingControls", HuntingControls::axisNames, HuntingControls::buttonNames};
    return set;
}

// The variable exists for its initialiser, which registers the reset at start-up; the lambda
// touches the set only when it is run.
const bool registered = eng::Statics::registerReset([] { HuntingControls::reset(); });

} // namespace

float HuntingControls::getAxis(std::string_view name) {
    return controlSet().getAxis(name);
}

void HuntingControls::setAxis(std::string_view name, float value) {
    controlSet().setAxis(name, value);
}

void HuntingControls::pressButton(std::string_view name) {
    controlSet().pressButton(name);
}

bool HuntingControls::getButtonDown(std::string_view name) {
    return controlSet().getButtonDown(name);
}

bool HuntingControls::hasAxis(std::string_view name) {
    return controlSet().hasAxis(name);
}

std::uint64_t HuntingControls::axisReads(std::string_view name) {
    return controlSet().axisReads(name);
}

bool HuntingControls::hasButton(std::string_view name) {
    return controlSet().hasButton(name);
}

void HuntingControls::reset() {
    controlSet().reset();
}

} // namespace kits::controls
