/*
 * Stores the keys, axes and touches that a frame's code reads. Presses, axis values and touches
 * are written into an InputState, the queries answer from it, and endFrame() then drops what lasts
 * a single frame. It must therefore run after the frame's readers. Held keys and axis values carry
 * over until they are changed or cleared. The static Input calls work on whichever InputState is
 * bound.
 */
#include "engine/input/Input.h"

#include "engine/core/BoundState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

// Room for every finger a hand and a half put down: touching allocates nothing.
constexpr std::size_t touchRoom = 16;

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string fingerText(int fingerId) {
    return "finger " + std::to_string(fingerId);
}

// The callers run this before they store anything, so a touch with a NaN or infinite coordinate
// throws and leaves the list as it was.
void checkTouch(const ScreenTouch& touch) {
    if (!finite(touch.position) || !finite(touch.deltaPosition)) {
        throw std::invalid_argument("touch of " + fingerText(touch.fingerId) +
                                    ": position and delta must be numbers");
    }
}

} // namespace

void InputState::pressKey(std::string_view key) {
    // Pressing a key already held inserts nothing, so keyDown() isn't reported again until the key
    // is released and pressed anew.
    if (held_.insert(std::string(key)).second) {
        down_.insert(std::string(key));
    }
}

void InputState::releaseKey(std::string_view key) {
    auto it = held_.find(key);
    // Releasing a key that isn't held reports no keyUp(). A key pressed and released within one
    // frame reads as both down and up, but not held.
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

// The first read of a name makes its counter; later reads only count.
float InputState::readAxis(std::string_view axis) {
    auto it = axisReads_.find(axis);
    if (it == axisReads_.end()) {
        it = axisReads_.emplace(std::string(axis), 0).first;
    }
    ++it->second;
    // The parameter hides the method of the same name, hence this->. An axis that was never set is
    // counted too, and reads 0.
    return this->axis(axis);
}

std::uint64_t InputState::axisReads(std::string_view axis) const {
    auto it = axisReads_.find(axis);
    return it != axisReads_.end() ? it->second : 0;
}

// Replaces the whole list, so a finger left out vanishes without an Ended phase. All touches are
// checked before the assignment: a bad value or a repeated finger throws with the old list intact.
void InputState::setTouches(std::span<const ScreenTouch> touches) {
    for (std::size_t i = 0; i < touches.size(); ++i) {
        checkTouch(touches[i]);
        for (std::size_t j = 0; j < i; ++j) {
            if (touches[j].fingerId == touches[i].fingerId) {
                throw std::invalid_argument("touches " + std::to_string(j) + " and " +
                                            std::to_string(i) + " are both of " +
                                            fingerText(touches[i].fingerId));
            }
        }
    }
    if (touches_.capacity() < touchRoom) {
        touches_.reserve(touchRoom);
    }
    touches_.assign(touches.begin(), touches.end());
}

void InputState::setTouch(const ScreenTouch& touch) {
    checkTouch(touch);
    // A finger already listed is overwritten in place, which keeps its index for getTouch().
    if (ScreenTouch* held = findTouch(touch.fingerId)) {
        *held = touch;
        return;
    }
    if (touches_.capacity() < touchRoom) {
        touches_.reserve(touchRoom);
    }
    touches_.push_back(touch);
}

void InputState::beginTouch(int fingerId, Vec2 position) {
    setTouch(ScreenTouch{fingerId, position, {0, 0}, TouchPhase::Began, 1});
}

void InputState::moveTouch(int fingerId, Vec2 position) {
    ScreenTouch& touch = heldTouch(fingerId, "moved");
    // Works on a copy so that a refused move changes nothing. The delta runs from the stored
    // position: from (10,10) to (13,14) it is (3,4). The check covers that difference as well,
    // since two finite positions can overflow it.
    ScreenTouch moved = touch;
    moved.deltaPosition = position - touch.position;
    moved.position = position;
    moved.phase = TouchPhase::Moved;
    checkTouch(moved);
    touch = moved;
}

void InputState::endTouch(int fingerId) {
    ScreenTouch& touch = heldTouch(fingerId, "lifted");
    // The touch stays listed at its last position, so readers can see the Ended phase until
    // endFrame() removes it.
    touch.deltaPosition = {0, 0};
    touch.phase = TouchPhase::Ended;
}

// The pointer goes into the vector, so it holds only until touches are added or removed.
ScreenTouch* InputState::findTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const ScreenTouch& t) { return t.fingerId == fingerId; });
    return it != touches_.end() ? &*it : nullptr;
}

ScreenTouch& InputState::heldTouch(int fingerId, std::string_view stroke) {
    ScreenTouch* touch = findTouch(fingerId);
    // A finger lifted this frame is still listed but no longer counts as down; only setting or
    // beginning its touch again lets it move.
    if (touch == nullptr || touch->phase == TouchPhase::Ended ||
        touch->phase == TouchPhase::Canceled) {
        throw std::invalid_argument(fingerText(fingerId) + " cannot be " + std::string(stroke) +
                                    ": it is not down");
    }
    return *touch;
}

// A touch reads as it was set for one frame: then a began or moved one rests
// (stationary) and an ended or canceled one is gone.
void InputState::advanceTouches() {
    // Removal has to come first: the loop below makes every remaining touch Stationary, which
    // would turn ended touches into resting ones that never leave.
    std::erase_if(touches_, [](const ScreenTouch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (ScreenTouch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void InputState::endFrame() {
    if (!down_.empty()) {
        down_.clear();
    }
    if (!up_.empty()) {
        up_.clear();
    }
    advanceTouches();
}

// Held keys are dropped without a keyUp(), and the axis read counters keep their values.
void InputState::clear() {
    held_.clear();
    down_.clear();
    up_.clear();
    axes_.clear();
    touches_.clear();
}

void Input::bind(InputState* state) {
    BoundState<InputState>::bind(state);
}

ScreenTouch Input::getTouch(int index) {
    const std::span<const ScreenTouch> touches = state().touches();
    // The sign is tested before the cast, which would turn -1 into a huge index. An index isn't
    // tied to a finger: once touch 0 has ended and been removed, the former touch 1 is at 0.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
        throw std::out_of_range("touch " + std::to_string(index) + " asked for, but there are " +
                                std::to_string(touches.size()) + " touches");
    }
    return touches[static_cast<std::size_t>(index)];
}

InputState& Input::state() {
    return BoundState<InputState>::get();
}

} // namespace eng
