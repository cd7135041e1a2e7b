#pragma once
// The table of physical controls (keyboard keys, mouse buttons, gamepad
// buttons and sticks) to what they do in a scene: hold a named axis at a
// value, hold a named button, or run a command (pause, back, help, quit).
// It is data: a JSON object with a "default" table and "scenes", each scene's
// table laid over the default one (a control the scene binds replaces the
// default's binding of it). Only the shape is checked here; whether a key or
// pad name exists is for the window that reports them.
//
//   {"default": {"bindings": [{"key": "P", "command": "pause", "click": ["PauseBtn"]}]},
//    "scenes": {"Snow_GP": {"bindings": [{"key": "W", "axis": "Drive Throttle", "value": 1}],
//                           "drag": {"x": "Mouse X", "y": "Mouse Y", "pixels": 40}}}}
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ControlKind : std::uint8_t { Key, MouseButton, PadButton, PadAxis };

struct Control {
    ControlKind kind = ControlKind::Key;
    std::string name; // "W", "Left Shift"; "left", "right"; "a", "leftshoulder"; "leftx"
    friend bool operator==(const Control&, const Control&) = default;
};

enum class ControlCommand : std::uint8_t { Pause, Back, Help, Quit };

struct Binding {
    enum class Does : std::uint8_t { Axis, Button, Command };
    Control control;
    Does does = Does::Axis;
    std::string target; // the axis or button name
    // An axis: its value while a key or button is held; a pad axis's scale
    // (the stick's -1..1, or the trigger's 0..1, times this).
    float value = 1.0f;
    ControlCommand command = ControlCommand::Pause;
    // A pause or back command: the names of the buttons it presses, the
    // first one shown and live of them.
    std::vector<std::string> click;
    std::string where; // the binding's place in the file, for messages
};

// A drag of the primary pointer moves these axes by one per `pixels` of
// movement a frame (screen pixels), x to the right, y up.
struct DragAxes {
    std::string x;
    std::string y;
    float pixels = 40.0f;
};

struct SceneControls {
    std::vector<Binding> bindings;
    std::optional<DragAxes> drag;
};

class InputMap {
public:
    // The message names the file and the field at fault.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr std::uintmax_t largestFile = 1 << 20;

    static InputMap parse(std::string_view text, std::string_view file);
    static InputMap load(const std::filesystem::path& file);

    // The scene's table over the default one.
    const SceneControls& forScene(std::string_view scene) const;
    const std::map<std::string, SceneControls, std::less<>>& scenes() const { return scenes_; }
    const SceneControls& defaults() const { return defaults_; }

    // "key W", "mouse right", "pad a", "pad axis lefttrigger".
    static std::string describe(const Control& control);
    // "Drive Throttle 1", "button Fire1", "pause", ...
    static std::string describe(const Binding& binding);

private:
    SceneControls defaults_;
    std::map<std::string, SceneControls, std::less<>> scenes_; // each with the default laid under
};

} // namespace eng
