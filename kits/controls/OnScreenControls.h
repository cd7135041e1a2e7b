#pragma once
// Stand-in for the on-screen touch-controls package: the five raw axes its
// sticks and drag pads give, read by name. Values are unsmoothed, -1..1, 0 at
// rest; they hold until set again. The headless runner and tests drag them
// with setAxis.
//
// Reading an axis the package does not have logs an error naming it (once
// per name until reset) and reads 0; setting one logs an error naming it and
// changes nothing. Values are clamped to -1..1; a value that is not a number
// is refused with an error. Each axis counts its reads, so the runner can
// tell whether anything took a value it set.
#include <array>
#include <cstdint>
#include <string_view>

namespace kits::controls {

class OnScreenControls {
public:
    static constexpr std::array<std::string_view, 5> axisNames{"Joystick Move X", "Joystick Move Y",
                                                               "Horizontal", "Mouse X", "Mouse Y"};

    static float getAxis(std::string_view name);
    static void setAxis(std::string_view name, float value);
    // Whether `name` is one of axisNames (exact case).
    static bool hasAxis(std::string_view name);
    // How often getAxis has read `name` since the last reset; 0 for a name
    // the package does not have.
    static std::uint64_t axisReads(std::string_view name);

    // Every axis back to 0, the reads uncounted and the unknown names
    // forgotten. Also run by
    // eng::resetStatics().
    static void reset();
};

} // namespace kits::controls
