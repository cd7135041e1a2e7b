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

    float value() const { return value_; }
    void setValue(float v) {
        const float clamped = std::clamp(v, minValue, maxValue);
        if (clamped != value_) {
            value_ = clamped;
            if (onValueChanged) {
                onValueChanged(value_);
            }
        }
    }
    std::function<void(float)> onValueChanged;

private:
    float value_ = 0.0f;
};

} // namespace eng
