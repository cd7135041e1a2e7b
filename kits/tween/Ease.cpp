#include "kits/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace kits::tween {
namespace {

// A sine wave of period 0.3 (in progress units) whose swing halves every
// tenth of the way, so the curve lands on 1 with an ever smaller wobble.
float elasticOut(float t) {
    constexpr float period = 0.3f;
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * twoPi / period) + 1.0f;
}

} // namespace

std::optional<EaseType> easeTypeOf(int value) {
    switch (static_cast<EaseType>(value)) {
    case EaseType::linear:
    case EaseType::elasticOut:
        return static_cast<EaseType>(value);
    }
    return std::nullopt;
}

float ease(EaseType type, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (type) {
    case EaseType::elasticOut:
        return elasticOut(t);
    case EaseType::linear:
        break;
    }
    return t;
}

} // namespace kits::tween
