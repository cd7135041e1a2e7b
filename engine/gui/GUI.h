#pragma once
// The immediate-mode GUI: behaviours draw from their onGUI hook, and each
// pass records what was drawn, in order, into its draw list. The engine
// starts every pass (clearing the list) and ends it; after a frame the list
// holds the frame's last pass (the repaint), for tests and the runner's dump.
//
// Coordinates are GUI pixels: origin at the top-left corner of the screen
// (see Screen), y down. Drawing outside a pass records nothing and logs an
// error. A steady frame allocates nothing: the list and its texts keep their
// room from pass to pass.
//
// Labels and buttons take their look from a style: the current skin's label
// or button style, or one given. The skin set holds until another is set (for
// every behaviour, pass and frame after it); with none set the built-in skin
// is used, and changes made to it through skin() hold in the same way.
//
// Clicks: there is no pointer. injectClick(label) clicks the button drawn
// with that text in the next frame: button() returns true once, in the first
// pass of that frame that draws it, and false everywhere else. A frame that
// draws no such button refuses the click; lastInjectedClick() tells which.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class Texture2D;

// Where a text sits in its rectangle.
enum class GuiAlignment : std::uint8_t {
    UpperLeft,
    UpperCentre,
    UpperRight,
    MiddleLeft,
    MiddleCentre,
    MiddleRight,
    LowerLeft,
    LowerCentre,
    LowerRight,
};

// "upper-left", "middle-centre", ... for messages and the dump.
std::string_view alignmentName(GuiAlignment alignment);

struct GUIStyle {
    static constexpr int defaultFontSize = 14;
    GuiAlignment alignment = GuiAlignment::UpperLeft;
    int fontSize = defaultFontSize; // pixels; a draw with one below 1 is refused
};

struct GUISkin {
    std::string name;
    GUIStyle label;
    GUIStyle button{GuiAlignment::MiddleCentre, GUIStyle::defaultFontSize};
};

enum class GuiDrawKind : std::uint8_t { Texture, Label, Button };

// One thing drawn. `name` is a texture's name (for a texture drawn by name,
// the name given), `text` a label's or button's text; both stay readable
// until the next pass starts. `texture` is the texture drawn, nullptr for one
// drawn by name only. Alignment and font size are those of the style the
// text was drawn with (a texture keeps the defaults and font size 0).
// `clicked` is what a button returned.
struct GuiDraw {
    GuiDrawKind kind = GuiDrawKind::Texture;
    Rect rect;
    std::string_view name;
    const Texture2D* texture = nullptr;
    std::string_view text;
    GuiAlignment alignment = GuiAlignment::UpperLeft;
    int fontSize = 0;
    bool clicked = false;
};

// What became of the last click injected.
enum class GuiClickState : std::uint8_t {
    None,           // no click injected since start (or the last reset)
    Pending,        // its frame has not drawn the button yet
    Taken,          // a button with its label returned true
    RefusedNotDrawn // its frame ended without drawing a button with its label
};

struct GuiInjectedClick {
    std::string label;
    GuiClickState state = GuiClickState::None;
    std::uint64_t frame = 0; // the frame it is (or was) for
    int pass = -1;           // the pass that took it, -1 if none did
};

class GUI {
public:
    // A texture stretched over `rect`. A null texture, an empty name or a
    // rectangle that is not numbers is refused with an error naming it.
    static void drawTexture(Rect rect, const Texture2D& texture);
    static void drawTexture(Rect rect, const std::shared_ptr<Texture2D>& texture);
    static void drawTexture(Rect rect, std::string_view textureName);
    // A texture at its own size, its top-left corner at `topLeft`.
    static void drawTexture(Vec2 topLeft, const Texture2D& texture);
    static void drawTexture(Vec2 topLeft, const std::shared_ptr<Texture2D>& texture);

    // A text in `rect`, in the current skin's label style or in `style`.
    static void label(Rect rect, std::string_view text);
    static void label(Rect rect, std::string_view text, const GUIStyle& style);
    // A button in the current skin's button style; true in the one pass
    // that takes a click injected for `text`.
    static bool button(Rect rect, std::string_view text);

    // The current skin: the one set, or the built-in one.
    static GUISkin& skin();
    // nullptr goes back to the built-in skin.
    static void setSkin(std::shared_ptr<GUISkin> skin);

    // Clicks the button labelled `label` in the next frame (the frame after
    // the current frame count); a later injection replaces one still
    // pending. An empty label throws std::invalid_argument.
    static void injectClick(std::string_view label);
    static const GuiInjectedClick& lastInjectedClick();

    // The current (or, between frames, the last) pass's draws, in order.
    static std::span<const GuiDraw> drawList();
    // True while a pass runs; its index within the frame (0: layout).
    static bool inPass();
    static int passIndex();

    // The engine's side: a pass starts (its list cleared) and ends.
    static void beginPass(int index);
    static void endPass();
    // No pass, an empty list, the built-in skin at its defaults, no click.
    // Also run by eng::resetStatics().
    static void reset();
};

} // namespace eng
