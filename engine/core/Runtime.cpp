#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <stdexcept>

namespace eng {

Runtime* Runtime::current_ = nullptr;

Runtime::~Runtime() {
    if (current_ == this) {
        current_ = nullptr;
    }
}

Runtime& Runtime::require() {
    if (current_ == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *current_;
}

void destroy(GameObject& object, float delay) {
    Runtime::require().destroyLater(object, delay);
}

void destroy(Component& component, float delay) {
    Runtime::require().destroyLater(component, delay);
}

} // namespace eng
