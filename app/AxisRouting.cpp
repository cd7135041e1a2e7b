/*
 * Puts one axis step's value on the inputs it is meant for and remembers enough to tell later
 * whether it was read. hold() asks inputsFor() for the list, sets the value on each input and
 * stores that input's read count in the Held; taken() compares the stored counts with the current
 * ones. The routing keeps no record of its own, so the caller has to keep the Held for as long as
 * it wants to ask.
 */
#include "app/AxisRouting.h"

#include "engine/input/Input.h"
#include "kits/controls/HuntingControls.h"
#include "kits/controls/OnScreenControls.h"

#include <algorithm>

namespace app {

using kits::controls::HuntingControls;
using kits::controls::OnScreenControls;

std::vector<AxisRouting::Input> AxisRouting::inputsFor(const AxisAction& axis) const {
    switch (axis.source) {
    case AxisAction::Source::Controls:
        return {Input::TouchControls};
    case AxisAction::Source::Input:
        return {Input::Device};
    case AxisAction::Source::Every:
        break;
    }
    // The device takes any name and goes in unchecked, so the list is never empty.
    std::vector<Input> inputs{Input::Device};
    if (OnScreenControls::hasAxis(axis.axis)) {
        inputs.push_back(Input::TouchControls);
    }
    if (HuntingControls::hasAxis(axis.axis)) {
        inputs.push_back(Input::HuntingControls);
    }
    return inputs;
}

void AxisRouting::set(Input input, const AxisAction& axis) {
    switch (input) {
    case Input::Device:
        device_.setAxis(axis.axis, axis.value);
        return;
    case Input::TouchControls:
        OnScreenControls::setAxis(axis.axis, axis.value);
        return;
    case Input::HuntingControls:
        HuntingControls::setAxis(axis.axis, axis.value);
        return;
    }
}

std::uint64_t AxisRouting::reads(Input input, const std::string& axis) const {
    switch (input) {
    case Input::Device:
        return device_.axisReads(axis);
    case Input::TouchControls:
        return OnScreenControls::axisReads(axis);
    case Input::HuntingControls:
        return HuntingControls::axisReads(axis);
    }
    return 0;
}

AxisRouting::Held AxisRouting::hold(const AxisAction& axis) {
    Held held{axis.axis, {}};
    for (const Input input : inputsFor(axis)) {
        set(input, axis);
        // Counted after the value is set: reads from before the hold are not taken for reads of
        // it.
        held.inputs.push_back({input, reads(input, axis.axis)});
    }
    return held;
}

bool AxisRouting::taken(const Held& held) const {
    return std::any_of(held.inputs.begin(), held.inputs.end(),
                       [&](const Held::At& at) { return reads(at.input, held.axis) != at.reads; });
}

} // namespace app
