#pragma once
// A retained UI slider whose value stays within its own range.
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <functional>

namespace eng {

class Slider final : public BehaviourOf<Slider> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;

    // Read through the range as it is now, so a narrowed range holds the value too.
    float value() const { return clampToRange(value_); }
    void setValue(float v) {
        const float clamped = clampToRange(v);
        const bool changed = clamped != value();
        value_ = clamped;
        if (changed && onValueChanged) {
            onValueChanged(value_);
        }
    }
    std::function<void(float)> onValueChanged;

private:
    float clampToRange(float v) const { return std::min(std::max(v, minValue), maxValue); }
    float value_ = 0.0f;
};

} // namespace eng
