#pragma once
// The air-combat mode's on-screen controls: two steering axes and two
// buttons, the same shape as the hunting controls. Axes are raw, -1..1, held
// until set again; a value that is not a number is refused.
//
// pressButton(name) makes getButtonDown(name) true for exactly one frame,
// the next one the engine runs, so every reader of that frame sees it
// whatever its order. Pressing again before then changes nothing.
//
// Unknown names are reported as errors naming them (a read once per name
// until reset) and read 0 / false; setting or pressing one changes nothing.
#include <array>
#include <string_view>

namespace kits::flightkit {

class FlightControls {
public:
    static constexpr std::string_view pitchAxis = "Flight Pitch";
    static constexpr std::string_view yawAxis = "Flight Yaw";
    static constexpr std::string_view fireButton = "Flight Fire";
    static constexpr std::string_view switchButton = "Flight Switch Weapon";

    static constexpr std::array<std::string_view, 2> axisNames{pitchAxis, yawAxis};
    static constexpr std::array<std::string_view, 2> buttonNames{fireButton, switchButton};

    static float getAxis(std::string_view name);
    static void setAxis(std::string_view name, float value);

    static void pressButton(std::string_view name);
    static bool getButtonDown(std::string_view name);

    // Axes at rest, no button pressed, unknown names forgotten. Also run by
    // eng::resetStatics().
    static void reset();
};

} // namespace kits::flightkit
