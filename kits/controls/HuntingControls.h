#pragma once
// Stand-in for the hunting mode's on-screen controls: four named axes and
// two buttons. Axes work as OnScreenControls' do (raw, -1..1, held until set
// again, clamped; a value that is not a number is refused), but are their
// own: this package's "Mouse X" is not the snow machines' one.
//
// Buttons: pressButton(name) makes getButtonDown(name) true for exactly one
// frame, the next one the engine runs (a press made during a frame counts in
// the frame after it, so every reader of that frame sees it, whatever its
// order). Pressing again before then changes nothing; pressing in that
// frame counts in the one after.
//
// Unknown names are reported as errors naming them (a read once per name
// until reset) and read 0 / false; setting or pressing one changes nothing.
#include <array>
#include <cstdint>
#include <string_view>

namespace kits::controls {

class HuntingControls {
public:
    static constexpr std::array<std::string_view, 4> axisNames{"Mouse X", "Mouse Y", "Horizontal",
                                                               "Vertical"};
    static constexpr std::array<std::string_view, 2> buttonNames{"Fire1", "Fire2"};

    static float getAxis(std::string_view name);
    static void setAxis(std::string_view name, float value);
    static bool hasAxis(std::string_view name);
    // How often getAxis has read `name` since the last reset.
    static std::uint64_t axisReads(std::string_view name);

    static void pressButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool hasButton(std::string_view name);

    // Axes at rest, no button pressed, unknown names forgotten. Also run by
    // eng::resetStatics().
    static void reset();
};

} // namespace kits::controls
