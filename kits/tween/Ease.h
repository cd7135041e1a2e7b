#pragma once
// The easing curves a tween can follow, by the number its option table uses.
#include <optional>

namespace kits::tween {

enum class EaseType : int {
    linear = 0,
    elasticOut = 30, // overshoots the target and settles on it with a fading wobble
};

// The ease type for an option value, or nothing when the package has none by that number.
std::optional<EaseType> easeTypeOf(int value);

// The eased progress for the linear progress t in [0, 1]; 0 at 0 and 1 at 1.
float ease(EaseType type, float t);

} // namespace kits::tween
