#pragma once
// A retained UI text; its content is shown as given (rich-text markup included).
#include "engine/core/Behaviour.h"

#include <string>

namespace eng {

class Text final : public BehaviourOf<Text> {
public:
    std::string text;
};

} // namespace eng
