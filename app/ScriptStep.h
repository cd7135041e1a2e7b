#pragma once
// One timed step of a runner script and the actions it can carry. A new kind
// of step is a struct here, a reader in Script.cpp and an apply overload in
// ScriptPlayer.cpp; the compiler points out the overload a new kind lacks.
#include "engine/core/Operations.h"
#include "engine/input/Input.h"
#include "kits/push_sdk/Messaging.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace app {

// Presses a UI button the way a player would.
struct ClickAction {
    std::string path;
};

// Calls a named operation on the first behaviour of an object (by path) or
// on the first behaviour of a class (by class name) that has it.
struct CallAction {
    std::string operation;
    std::string target;
    std::vector<eng::Value> args;
};

struct KeyAction {
    std::string key;
    bool down = true;
};

// Holds a named axis at a value until a later step changes it: the on-screen
// controls' drags or the device's own input axes (driving).
struct AxisAction {
    enum class Source { Controls, Input };
    std::string axis;
    float value = 0.0f;
    Source source = Source::Controls;
};

struct QuitAction {};

struct PushAction {
    kits::push_sdk::Message message;
};

// The touch list from then on, in order: a touch that began turns stationary
// after one frame, one that ended drops out.
struct TouchAction {
    std::vector<eng::ScreenTouch> touches;
};

// Keeps the first-person view on a target until the next aim: the nearest
// object carrying a behaviour of a class (and, optionally, its descendant of
// a name), or the object at a path.
struct AimAction {
    std::string nearest; // a behaviour's class name, or empty
    std::string child;   // with `nearest`: the descendant aimed at, or empty
    std::string path;    // or an object's path
};

// Presses "Fire1" for one frame.
struct ShootAction {};

using ScriptAction = std::variant<ClickAction, CallAction, KeyAction, AxisAction, QuitAction,
                                  PushAction, TouchAction, AimAction, ShootAction>;

struct ScriptStep {
    std::size_t index = 0; // position in the script's array, counted from 0
    double at = 0.0;       // unscaled seconds since the run began
    ScriptAction action;
};

} // namespace app
