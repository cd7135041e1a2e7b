#pragma once
// A window's events made into the engine's input, by the controls table of
// the scene loaded (eng::InputMap): keys, mouse buttons and pad buttons hold
// their axes at their values (the values of one axis add up, to -1..1) or
// hold their buttons; pad sticks and triggers move their axes; commands
// pause, go back, show the help or quit.
//
// The primary mouse button is the pointer. A press on a retained UI button
// (eng::buttonAt over the UI's layout) clicks it; else a press on a button
// the immediate-mode GUI drew clicks that; else the press is a touch of
// finger 0 and holds "Mouse0", and moving the pointer while it is down drags
// the touch and moves the scene's drag axes. Window pixels are scaled to the
// engine's screen (eng::Screen), whose size the window leaves alone.
#include "app/AxisRouting.h"

#include "engine/input/InputMap.h"
#include "engine/window/Window.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

class PlayControls {
public:
    PlayControls(const eng::InputMap& map, eng::Engine& engine);

    // This frame's events, the window `width` x `height` (its own coordinates).
    void apply(std::span<const eng::window::WindowEvent> events, int width, int height);

    bool closeAsked() const { return closeAsked_; }
    bool helpShown() const { return helpShown_; }
    // The loaded scene's table (the default one while none is loaded).
    const eng::SceneControls& table() const;
    std::string sceneName() const;

private:
    void onEvent(const eng::window::WindowEvent& event, int width, int height);
    void onControl(const eng::Control& control, bool down);
    void onPointer(const eng::window::WindowEvent& event, eng::Vec2 screen);
    bool clickAt(eng::Vec2 screen);
    void runCommand(const eng::Binding& binding);
    bool clickNamed(const std::vector<std::string>& names);
    void togglePause();
    void holdAxes();

    const eng::InputMap& map_;
    eng::Engine& engine_;
    AxisRouting axes_;
    std::vector<eng::Control> held_;
    std::map<std::string, float, std::less<>> padAxes_;
    std::map<std::string, float, std::less<>> lastAxes_; // the values set last frame
    bool dragging_ = false;
    eng::Vec2 pointer_{0, 0}; // screen pixels, bottom-left origin, y up
    eng::Vec2 dragMoved_{0, 0};
    float pausedFrom_ = 1.0f;
    bool pausedHere_ = false;
    bool backKeyHeld_ = false; // the game's own back key, held for a back command
    bool closeAsked_ = false;
    bool helpShown_ = false;
};

} // namespace app
