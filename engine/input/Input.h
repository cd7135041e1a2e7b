#pragma once
// Injectable input: keys (held, went down or up this frame), named axes and
// buttons, and the pointer. The runner feeds it from a script; tests set it.
#include "engine/core/Math.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class InputState {
public:
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    void setAxis(std::string_view axis, float value);
    void pressButton(std::string_view button) { pressKey(button); }
    void releaseButton(std::string_view button) { releaseKey(button); }
    void setMousePosition(Vec2 position) { mousePosition_ = position; }

    bool key(std::string_view key) const;
    bool keyDown(std::string_view key) const;
    bool keyUp(std::string_view key) const;
    float axis(std::string_view axis) const;
    Vec2 mousePosition() const { return mousePosition_; }

    // Called by the engine at the end of each frame.
    void endFrame();
    void clear();

private:
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    std::map<std::string, float, std::less<>> axes_;
    Vec2 mousePosition_{0, 0};
};

// Keys are named as on the keyboard: "P", "Escape", "Space", "Return".
class Input {
public:
    static bool getKey(std::string_view key) { return state().key(key); }
    static bool getKeyDown(std::string_view key) { return state().keyDown(key); }
    static bool getKeyUp(std::string_view key) { return state().keyUp(key); }
    static bool getButton(std::string_view button) { return state().key(button); }
    static bool getButtonDown(std::string_view button) { return state().keyDown(button); }
    static float getAxis(std::string_view axis) { return state().axis(axis); }
    static float getAxisRaw(std::string_view axis) { return state().axis(axis); }
    static Vec2 mousePosition() { return state().mousePosition(); }

    static void bind(InputState* state);
    static InputState& state();
};

} // namespace eng
