#pragma once
// A retained UI image: a colour with alpha over an optional sprite.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <memory>

namespace eng {

class Sprite; // engine/render/Sprite.h

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

class Image final : public BehaviourOf<Image> {
public:
    Color color;
    std::shared_ptr<const Sprite> sprite; // none: the colour alone
};

} // namespace eng
