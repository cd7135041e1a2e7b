/*
 * Turns an anchor into its name by using its value as an index, so the table must keep the enum's
 * order: MiddleLeft, 5, reads the sixth entry.
 */
#include "game/hunting/TouchPosition.h"

#include <array>

std::string_view touchPositionName(TouchPosition position) {
    static constexpr std::array<std::string_view, 9> names{
        "Top",        "Middle",      "Bottom",     "TopLeft",    "TopRight",
        "MiddleLeft", "MiddleRight", "BottomLeft", "BottomRight"};
    const auto index = static_cast<std::int32_t>(position);
    return index >= 0 && index < static_cast<std::int32_t>(names.size())
               ? names[static_cast<std::size_t>(index)]
               : std::string_view("TouchPosition(out of range)");
}
