#pragma once
// A desktop window with an OpenGL 3.3 core context through SDL, and its
// events as plain values: keys by the names the keyboard's keys carry ("W",
// "Up", "Escape", "Left Shift"), mouse buttons ("left", "right", "middle"),
// gamepad buttons and axes by SDL's game-controller names ("a", "leftshoulder",
// "lefttrigger", "leftx"). Gamepads are opened as they are plugged in. One
// window at a time; its context is current on the making thread while it
// lives. It knows nothing of what the events mean.
#include "engine/core/Math.h"
#include "engine/input/InputMap.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::window {

// There is no display, or it offers no OpenGL 3.3 core context.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowEvent {
    enum class Kind {
        Close,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        PadButtonDown,
        PadButtonUp,
        PadAxis
    };
    Kind kind = Kind::Close;
    std::string name;
    Vec2 position{0, 0}; // mouse: window pixels from the top-left corner, y down
    float value = 0.0f;  // a pad axis: a stick -1..1 (y down), a trigger 0..1
};

class Window {
public:
    struct Settings {
        std::string title = "Snowbound";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    // Throws WindowUnavailable saying what is missing.
    explicit Window(const Settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The context's entry points, for GlFunctions::load.
    std::function<void*(const char*)> glLookup() const;
    // The window in its own (mouse) coordinates, and its framebuffer in pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;

    // The events since the last call, oldest first; held repeats of a key
    // are left out.
    const std::vector<WindowEvent>& poll();
    // Shows what was drawn into the window's framebuffer.
    void present();

    // The name the window reports this control under ("w" is key "W"), or
    // none for a key, button or axis it does not know.
    static std::optional<std::string> reportedName(const Control& control);

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::vector<WindowEvent> events_;
};

} // namespace eng::window
