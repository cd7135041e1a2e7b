#pragma once
// The immediate-mode GUI: behaviours draw from their onGUI hook, and each
// pass records what was drawn, in order, into its draw list. The engine
// starts every pass (clearing the list) and ends it; after a frame the list
// holds the frame's last pass (the repaint), for tests and the runner's dump.
//
// Coordinates are GUI pixels: origin at the top-left corner of the screen
// (see Screen), y down. Drawing outside a pass records nothing and logs an
// error. A steady frame allocates nothing: the list and its names keep their
// room from pass to pass.
//
// For now there are textures; labels, buttons and skins join as further
// kinds of entry.
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace eng {

class Texture2D;

enum class GuiDrawKind : std::uint8_t { Texture };

// One thing drawn. `name` is the texture's name (for a texture drawn by
// name, the name given); it stays readable until the next pass starts.
// `texture` is the texture drawn, nullptr for one drawn by name only.
struct GuiDraw {
    GuiDrawKind kind = GuiDrawKind::Texture;
    Rect rect;
    std::string_view name;
    const Texture2D* texture = nullptr;
};

class GUI {
public:
    // A texture stretched over `rect`. A null texture, an empty name or a
    // rectangle that is not numbers is refused with an error naming it.
    static void drawTexture(Rect rect, const Texture2D& texture);
    static void drawTexture(Rect rect, const std::shared_ptr<Texture2D>& texture);
    static void drawTexture(Rect rect, std::string_view textureName);

    // The current (or, between frames, the last) pass's draws, in order.
    static std::span<const GuiDraw> drawList();
    // True while a pass runs; its index within the frame (0: layout).
    static bool inPass();
    static int passIndex();

    // The engine's side: a pass starts (its list cleared) and ends.
    static void beginPass(int index);
    static void endPass();
    // No pass, an empty list. Also run by eng::resetStatics().
    static void reset();
};

} // namespace eng
