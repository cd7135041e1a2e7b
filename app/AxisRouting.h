#pragma once
// Where a script's axis step holds its value, and whether anything took it.
//
// A plain step holds the value on every input that has an axis of that name:
// the device's own input (any name), the on-screen touch controls and the
// hunting controls (their own names). So one step reaches whichever of them
// the running scene reads: "Horizontal" turns the excavator's bucket in the
// snow missions, rolls the plane in the air battle and walks the hunter
// sideways. "source" narrows a step to the touch controls or to the device.
//
// Every input counts the reads of each axis; a held value was taken once an
// input it went to has been read under that name since it was held.
#include "app/ScriptStep.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class InputState;
}

namespace app {

class AxisRouting {
public:
    enum class Input : std::uint8_t { Device, TouchControls, HuntingControls };

    // One step's value where it went, with each input's read count then.
    struct Held {
        struct At {
            Input input;
            std::uint64_t reads;
        };
        std::string axis;
        std::vector<At> inputs;
    };

    explicit AxisRouting(eng::InputState& device) : device_(device) {}

    Held hold(const AxisAction& axis);
    // Whether any input the value went to has read that axis since.
    bool taken(const Held& held) const;

private:
    std::vector<Input> inputsFor(const AxisAction& axis) const;
    void set(Input input, const AxisAction& axis);
    std::uint64_t reads(Input input, const std::string& axis) const;

    eng::InputState& device_;
};

} // namespace app
