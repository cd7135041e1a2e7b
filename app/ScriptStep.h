#pragma once
// One timed step of a runner script and the actions it can carry. A new kind
// of step is a struct here, a reader in Script.cpp and an apply overload in
// ScriptPlayer.cpp; the compiler points out the overload a new kind lacks.
#include "engine/core/Operations.h"
#include "engine/input/Input.h"
#include "kits/push_sdk/Messaging.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// Presses a UI button the way a player would. With `waits`, the press waits
// up to that many seconds for the button to be there and live (shown,
// enabled, interactable), as a player waits for a button to come up.
struct ClickAction {
    std::string path;
    std::optional<double> waits;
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

// A rig's angle in degrees (the swing, the tilt of the arm or bed, or the
// bucket's curl) at or past a bound.
struct RigAngleCondition {
    enum class Angle { Look, Tilt, Bucket };
    std::string rig; // the path of the object carrying the rig
    Angle angle = Angle::Tilt;
    std::optional<float> atLeast;
    std::optional<float> atMost;
};

// An object shown (active in the hierarchy), or hidden.
struct ActiveCondition {
    std::string path;
    bool active = true;
};

// What a closed-loop step waits for in the running scene.
using Condition = std::variant<RigAngleCondition, ActiveCondition>;

// Held until the condition holds, for at most `within` seconds.
struct Until {
    Condition condition;
    double within = 0.0;
};

// Holds a named axis at a value until a later step changes it: on every
// input that has an axis of that name (Every), or only on the on-screen
// controls' drags or the device's own input axes. With `until`, the hold lets
// go by itself once the condition holds (or its bound passes).
struct AxisAction {
    enum class Source { Every, Controls, Input };
    std::string axis;
    float value = 0.0f;
    Source source = Source::Every;
    std::optional<Until> until;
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
// a name, or the centre of its body), or the object at a path.
struct AimAction {
    std::string nearest; // a behaviour's class name, or empty
    std::string child;   // with `nearest`: the descendant aimed at, or empty
    bool body = false;   // with `nearest`: the centre of the object's own colliders
    std::string path;    // or an object's path
};

// Presses "Fire1" for one frame.
struct ShootAction {};

// Clicks the immediate-mode GUI button with that label in the next frame;
// refused when no such button is drawn then.
struct GuiAction {
    std::string label;
};

// Holds or lets go of a named input button ("xbox y button").
struct ButtonAction {
    std::string button;
    bool down = true;
};

// Moves the pointer (pixels from the bottom-left corner) and, when given,
// holds or lets go of the primary pointer button.
struct PointerAction {
    eng::Vec2 position{0.0f, 0.0f};
    std::optional<bool> down;
};

using ScriptAction =
    std::variant<ClickAction, CallAction, KeyAction, AxisAction, QuitAction, PushAction,
                 TouchAction, AimAction, ShootAction, ButtonAction, PointerAction, GuiAction>;

struct ScriptStep {
    std::size_t index = 0; // position in the script's array, counted from 0
    double at = 0.0;       // unscaled seconds since the run began
    ScriptAction action;
};

} // namespace app
