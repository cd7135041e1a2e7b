#include "engine/input/Input.h"

#include "engine/core/BoundState.h"

namespace eng {

void InputState::pressKey(std::string_view key) {
    if (held_.insert(std::string(key)).second) {
        down_.insert(std::string(key));
    }
}

void InputState::releaseKey(std::string_view key) {
    auto it = held_.find(key);
    if (it != held_.end()) {
        held_.erase(it);
        up_.insert(std::string(key));
    }
}

void InputState::setAxis(std::string_view axis, float value) {
    axes_.insert_or_assign(std::string(axis), value);
}

bool InputState::key(std::string_view key) const {
    return held_.find(key) != held_.end();
}
bool InputState::keyDown(std::string_view key) const {
    return down_.find(key) != down_.end();
}
bool InputState::keyUp(std::string_view key) const {
    return up_.find(key) != up_.end();
}

float InputState::axis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it != axes_.end() ? it->second : 0.0f;
}

void InputState::endFrame() {
    if (!down_.empty()) {
        down_.clear();
    }
    if (!up_.empty()) {
        up_.clear();
    }
}

void InputState::clear() {
    held_.clear();
    down_.clear();
    up_.clear();
    axes_.clear();
}

void Input::bind(InputState* state) {
    BoundState<InputState>::bind(state);
}

InputState& Input::state() {
    return BoundState<InputState>::get();
}

} // namespace eng
