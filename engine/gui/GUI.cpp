/*
 * Records what is drawn during a GUI pass into one process-wide list and answers buttons from a
 * single injected click. beginPass empties and opens the list; a draw call is checked, then
 * appends an entry and copies its text into one shared string; endPass points the entries at their
 * texts and closes the list. The click outlives passes and is settled against the frame count when
 * a button is drawn or the click is read. The state has no locking, so calls must not overlap
 * between threads.
 */
#include "engine/gui/GUI.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Room a pass's list starts with; a list that outgrows it keeps the larger
// room from then on.
constexpr std::size_t drawRoom = 256;
constexpr std::size_t textRoom = 8192;

struct DrawListState {
    std::vector<GuiDraw> draws;
    // The names and texts of this pass's draws, end to end; entries view
    // into it by offset until the list is read, when their views are set.
    std::string texts;
    // Runs index for index with `draws`. A text ends where the next one starts, the last at the
    // end of `texts`: "ab" then "cde" give offsets 0 and 2, so the ranges are 0 to 2 and 2 to 5.
    std::vector<std::size_t> textOffsets;
    bool inPass = false;
    int pass = 0;
    // False from the first recorded draw until refreshViews runs; meanwhile views in `draws` may
    // be unset or point into a buffer that has since moved.
    bool viewsCurrent = true;
    // The frame whose passes ran last; 0 before any.
    std::uint64_t passFrame = 0;
};

// `set` wins while it is not null; edits made to `builtIn` wait underneath and show again once
// `set` is cleared.
struct SkinState {
    GUISkin builtIn;
    std::shared_ptr<GUISkin> set;
};

// Built on first call, so it is ready even if something reaches it during static initialisation.
DrawListState& state() {
    static DrawListState list;
    return list;
}

SkinState& skins() {
    static SkinState s;
    return s;
}

GuiInjectedClick& click() {
    static GuiInjectedClick c;
    return c;
}

// Initialised for its side effect: the reset is registered before main's work begins and the bool
// itself carries nothing.
const bool registered = Statics::registerReset([] { GUI::reset(); });

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           ", " + std::to_string(r.height) + ")";
}

// The offsets need no test of their own, since both lists gain one element per recorded draw.
void reserveRoom(DrawListState& list) {
    if (list.draws.capacity() < drawRoom) {
        list.draws.reserve(drawRoom);
        list.textOffsets.reserve(drawRoom);
    }
    if (list.texts.capacity() < textRoom) {
        list.texts.reserve(textRoom);
    }
}

void clearList(DrawListState& list) {
    list.draws.clear();
    list.textOffsets.clear();
    list.texts.clear();
    list.viewsCurrent = true;
}

// The texts' buffer may move as it grows, so views are set only when read.
void refreshViews(DrawListState& list) {
    if (list.viewsCurrent) {
        return;
    }
    const std::string_view all(list.texts);
    for (std::size_t i = 0; i < list.draws.size(); ++i) {
        const std::size_t begin = list.textOffsets[i];
        // The last entry has no following offset to end at, so it runs to the end of the buffer.
        const std::size_t end =
            i + 1 < list.draws.size() ? list.textOffsets[i + 1] : list.texts.size();
        GuiDraw& d = list.draws[i];
        (d.kind == GuiDrawKind::Texture ? d.name : d.text) = all.substr(begin, end - begin);
    }
    list.viewsCurrent = true;
}

// The pass is tested first, so a bad rectangle outside a pass logs one error, not two. Only
// infinities and NaN fail the second test; zero and negative sizes are recorded as given.
bool accepted(std::string_view what, const Rect& rect) {
    const DrawListState& list = state();
    if (!list.inPass) {
        Debug::logError("GUI." + std::string(what) + " at " + describe(rect) +
                        " outside a GUI pass: draw from onGUI");
        return false;
    }
    if (!finite(rect)) {
        Debug::logError("GUI." + std::string(what) + ": the rectangle " + describe(rect) +
                        " is not numbers");
        return false;
    }
    return true;
}

bool acceptedText(std::string_view what, const Rect& rect, std::string_view text,
                  const GUIStyle& style) {
    if (!accepted(what, rect)) {
        return false;
    }
    if (style.fontSize < 1) {
        Debug::logError("GUI." + std::string(what) + " \"" + std::string(text) + "\" at " +
                        describe(rect) + ": the font size " + std::to_string(style.fontSize) +
                        " is below 1");
        return false;
    }
    return true;
}

// The reference returned is good only until the next record, because emplace_back may move the
// entries; callers fill in the remaining fields at once.
GuiDraw& record(GuiDrawKind kind, const Rect& rect, std::string_view text) {
    DrawListState& list = state();
    // Taken before the append, so it marks where this text starts. An empty text shares its offset
    // with the next entry and reads back as an empty view.
    list.textOffsets.push_back(list.texts.size());
    list.texts.append(text);
    list.viewsCurrent = false;
    GuiDraw& d = list.draws.emplace_back();
    d.kind = kind;
    d.rect = rect;
    return d;
}

void recordText(GuiDrawKind kind, const Rect& rect, std::string_view text, const GUIStyle& style,
                bool clicked) {
    GuiDraw& d = record(kind, rect, text);
    d.alignment = style.alignment;
    d.fontSize = style.fontSize;
    d.clicked = clicked;
}

// A pending click is refused once its frame is over: a later frame has
// begun, or its frame's passes have run and none is running.
void settleClick() {
    GuiInjectedClick& c = click();
    if (c.state != GuiClickState::Pending) {
        return;
    }
    const DrawListState& list = state();
    const std::uint64_t now = Time::frameCount();
    // A click injected in frame 7 is for frame 8. It stays pending while the last pass belongs to
    // frame 7 or a frame 8 pass is open, and is refused once a frame 8 pass has closed or the
    // count reaches 9.
    if (now > c.frame || (now == c.frame && list.passFrame == c.frame && !list.inPass)) {
        c.state = GuiClickState::RefusedNotDrawn;
    }
}

// True when this button takes the pending click.
bool takesClick(std::string_view text) {
    // Settling first turns away a click whose frame is over. The frame test below also keeps a
    // click from being taken in the frame that injected it, and the label must match exactly.
    settleClick();
    GuiInjectedClick& c = click();
    if (c.state != GuiClickState::Pending || Time::frameCount() != c.frame || c.label != text) {
        return false;
    }
    // Leaving Pending here is what makes a click fire once: a second button with the same label,
    // or the same one in a later pass, finds nothing to take.
    c.state = GuiClickState::Taken;
    c.pass = state().pass;
    return true;
}

} // namespace

std::string_view alignmentName(GuiAlignment alignment) {
    switch (alignment) {
    case GuiAlignment::UpperLeft:
        return "upper-left";
    case GuiAlignment::UpperCentre:
        return "upper-centre";
    case GuiAlignment::UpperRight:
        return "upper-right";
    case GuiAlignment::MiddleLeft:
        return "middle-left";
    case GuiAlignment::MiddleCentre:
        return "middle-centre";
    case GuiAlignment::MiddleRight:
        return "middle-right";
    case GuiAlignment::LowerLeft:
        return "lower-left";
    case GuiAlignment::LowerCentre:
        return "lower-centre";
    case GuiAlignment::LowerRight:
        return "lower-right";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown alignment";
}

// The name is copied into the list but the texture is kept as a bare pointer, so it must outlive
// any reading of that pointer from the list.
void GUI::drawTexture(Rect rect, const Texture2D& texture) {
    if (accepted("drawTexture", rect)) {
        record(GuiDrawKind::Texture, rect, texture.name).texture = &texture;
    }
}

// The list takes no share in the ownership; the caller's pointer has to keep the texture alive.
void GUI::drawTexture(Rect rect, const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        Debug::logError("GUI.drawTexture at " + describe(rect) + ": no texture given");
        return;
    }
    drawTexture(rect, *texture);
}

void GUI::drawTexture(Rect rect, std::string_view textureName) {
    if (textureName.empty()) {
        Debug::logError("GUI.drawTexture at " + describe(rect) + ": no texture name given");
        return;
    }
    if (accepted("drawTexture", rect)) {
        // The entry's texture pointer stays null, which tells a reader that only the name is
        // known.
        record(GuiDrawKind::Texture, rect, textureName);
    }
}

void GUI::drawTexture(Vec2 topLeft, const Texture2D& texture) {
    drawTexture(Rect{topLeft.x, topLeft.y, static_cast<float>(texture.width()),
                     static_cast<float>(texture.height())},
                texture);
}

void GUI::drawTexture(Vec2 topLeft, const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        Debug::logError("GUI.drawTexture at (" + std::to_string(topLeft.x) + ", " +
                        std::to_string(topLeft.y) + "): no texture given");
        return;
    }
    drawTexture(topLeft, *texture);
}

void GUI::label(Rect rect, std::string_view text) {
    label(rect, text, skin().label);
}

void GUI::label(Rect rect, std::string_view text, const GUIStyle& style) {
    if (acceptedText("label", rect, text, style)) {
        recordText(GuiDrawKind::Label, rect, text, style, false);
    }
}

bool GUI::button(Rect rect, std::string_view text) {
    const GUIStyle& style = skin().button;
    // A refused button returns before takesClick, so it cannot use up a click that a valid button
    // could still take.
    if (!acceptedText("button", rect, text, style)) {
        return false;
    }
    const bool clicked = takesClick(text);
    recordText(GuiDrawKind::Button, rect, text, style, clicked);
    return clicked;
}

// Returns the live skin, not a copy: edits apply to later draws, while recorded entries keep the
// alignment and size they were drawn with.
GUISkin& GUI::skin() {
    SkinState& s = skins();
    return s.set ? *s.set : s.builtIn;
}

void GUI::setSkin(std::shared_ptr<GUISkin> skin) {
    skins().set = std::move(skin);
}

void GUI::injectClick(std::string_view label) {
    if (label.empty()) {
        // Thrown before anything is written, so a click already pending survives a bad call.
        throw std::invalid_argument("GUI.injectClick: a button's label is needed, not \"\"");
    }
    GuiInjectedClick& c = click();
    c.label.assign(label);
    c.state = GuiClickState::Pending;
    c.frame = Time::frameCount() + 1;
    c.pass = -1;
}

const GuiInjectedClick& GUI::lastInjectedClick() {
    settleClick();
    return click();
}

// When read during a pass, the span and its views hold only until the next draw, which may move
// either buffer.
std::span<const GuiDraw> GUI::drawList() {
    DrawListState& list = state();
    refreshViews(list);
    return list.draws;
}

bool GUI::inPass() {
    return state().inPass;
}

int GUI::passIndex() {
    return state().pass;
}

void GUI::beginPass(int index) {
    DrawListState& list = state();
    reserveRoom(list);
    clearList(list);
    list.inPass = true;
    list.pass = index;
    // Stamped together with inPass, so a click for this frame stays pending while the pass runs
    // and can be refused after it closes.
    list.passFrame = Time::frameCount();
}

void GUI::endPass() {
    DrawListState& list = state();
    refreshViews(list);
    list.inPass = false;
}

void GUI::reset() {
    DrawListState& list = state();
    clearList(list);
    list.inPass = false;
    list.pass = 0;
    list.passFrame = 0;
    SkinState& s = skins();
    // Assigned in place, so references to the built-in skin stay valid and see the defaults.
    s.builtIn = GUISkin{};
    s.set.reset();
    click() = GuiInjectedClick{};
}

} // namespace eng
