#pragma once
// Injectable input: keys (held, went down or up this frame), named axes and
// buttons, the pointer and the touches. The runner feeds it from a script;
// tests set it.
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (ScreenTouch: the physics keeps its own Touch, a
// pair of colliders in contact). Positions are screen pixels with the origin at
// the bottom-left corner, y up; deltaPosition is how far it moved since the
// frame before.
struct ScreenTouch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    friend bool operator==(const ScreenTouch&, const ScreenTouch&) = default;
};

class InputState {
public:
    // The key name the primary pointer button (mouse button 0, a tap) is held under.
    static constexpr std::string_view primaryPointer = "Mouse0";

    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    void setAxis(std::string_view axis, float value);
    void pressButton(std::string_view button) { pressKey(button); }
    void releaseButton(std::string_view button) { releaseKey(button); }
    void setMousePosition(Vec2 position) { mousePosition_ = position; }

    // Touches. The list set is reported, in its order, from the frame being
    // run (or the next one) on; at the end of each frame a touch that began
    // or moved turns stationary (delta zero) and one that ended or was
    // canceled drops out. Throws std::invalid_argument, changing nothing,
    // for two touches of one finger or a position that is not a number.
    void setTouches(std::span<const ScreenTouch> touches);
    // One finger's touch, replacing the one of that finger in place or
    // joining the end of the list; the same checks.
    void setTouch(const ScreenTouch& touch);
    // The usual strokes of one finger: down (began), moved to a point
    // (moved, with the delta from where it was), lifted (ended, where it
    // is). Moving or lifting a finger that is not down throws
    // std::invalid_argument naming it.
    void beginTouch(int fingerId, Vec2 position);
    void moveTouch(int fingerId, Vec2 position);
    void endTouch(int fingerId);
    void clearTouches() { touches_.clear(); }

    bool key(std::string_view key) const;
    bool keyDown(std::string_view key) const;
    bool keyUp(std::string_view key) const;
    float axis(std::string_view axis) const;
    // The value of `axis` as a behaviour reads it: counted in axisReads.
    float readAxis(std::string_view axis);
    // How often behaviours have read `axis` (through Input) since this state
    // was made; clear() keeps the count, so it only grows.
    std::uint64_t axisReads(std::string_view axis) const;
    Vec2 mousePosition() const { return mousePosition_; }
    std::span<const ScreenTouch> touches() const { return touches_; }

    // Called by the engine at the end of each frame.
    void endFrame();
    void clear();

private:
    ScreenTouch* findTouch(int fingerId);
    ScreenTouch& heldTouch(int fingerId, std::string_view stroke);
    void advanceTouches();

    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, std::uint64_t, std::less<>> axisReads_;
    Vec2 mousePosition_{0, 0};
    std::vector<ScreenTouch> touches_;
};

// Keys are named as on the keyboard: "P", "Escape", "Space", "Return".
class Input {
public:
    static bool getKey(std::string_view key) { return state().key(key); }
    static bool getKeyDown(std::string_view key) { return state().keyDown(key); }
    static bool getKeyUp(std::string_view key) { return state().keyUp(key); }
    static bool getButton(std::string_view button) { return state().key(button); }
    static bool getButtonDown(std::string_view button) { return state().keyDown(button); }
    static float getAxis(std::string_view axis) { return state().readAxis(axis); }
    static float getAxisRaw(std::string_view axis) { return state().readAxis(axis); }
    static Vec2 mousePosition() { return state().mousePosition(); }
    // The touches of this frame, in the order the platform lists them.
    static int touchCount() { return static_cast<int>(state().touches().size()); }
    // Throws std::out_of_range for an index outside 0..touchCount() - 1.
    static ScreenTouch getTouch(int index);
    static std::span<const ScreenTouch> touches() { return state().touches(); }

    static void bind(InputState* state);
    static InputState& state();
};

} // namespace eng
