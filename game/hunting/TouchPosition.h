#pragma once
// The anchor of a touch region on the screen (its value is stored with the
// scene, so the numbers matter).
#include <cstdint>
#include <string_view>

enum class TouchPosition : std::int32_t {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// "Top", "Middle", ...; "TouchPosition(out of range)" for a value outside 0..8.
std::string_view touchPositionName(TouchPosition position);
