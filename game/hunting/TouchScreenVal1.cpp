#include "game/hunting/TouchScreenVal1.h"

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using eng::TouchPhase;

float screenHeight() {
    return static_cast<float>(eng::Screen::height());
}

// A touch's position in GUI pixels (origin top-left, y down).
eng::Vec2 guiPointOf(const eng::ScreenTouch& touch) {
    return {touch.position.x, screenHeight() - touch.position.y};
}

// Where an anchor puts the region across (left, centre, right) and down (top,
// middle, bottom), by the anchor's value. The centred ones use whole-pixel
// halves of the screen.
enum class Side { Start, Centre, End };
struct Anchor {
    Side column;
    Side row;
};
constexpr std::array<Anchor, 9> anchors{{
    {Side::Centre, Side::Start},  // Top
    {Side::Centre, Side::Centre}, // Middle
    {Side::Centre, Side::End},    // Bottom
    {Side::Start, Side::Start},   // TopLeft
    {Side::End, Side::Start},     // TopRight
    {Side::Start, Side::Centre},  // MiddleLeft
    {Side::End, Side::Centre},    // MiddleRight
    {Side::Start, Side::End},     // BottomLeft
    {Side::End, Side::End},       // BottomRight
}};

// Where the region starts along one side of the screen (`screen` pixels).
float placed(Side side, int screen, float size, float offset) {
    switch (side) {
    case Side::Start:
        return offset;
    case Side::Centre:
        return static_cast<float>(screen / 2) - size * 0.5f + offset;
    case Side::End:
        return static_cast<float>(screen) - size + offset;
    }
    return offset;
}

bool finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

eng::Vec2 unitOrZero(eng::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f && std::isfinite(length) ? v / length : eng::Vec2(0.0f, 0.0f);
}

// The touches of this frame in platform order; the count is read again after
// each one, as the platform may change it.
template <class Visit> void forEachTouch(Visit visit) {
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        visit(eng::Input::getTouch(i));
    }
}

} // namespace

TouchScreenVal1::TouchScreenVal1() {
    Initial();
}

TouchScreenVal1::TouchScreenVal1(eng::Rect area, TouchPosition position)
    : Position(position), ButtonArea(area) {
    Initial();
}

void TouchScreenVal1::Initial() {
    const auto value = static_cast<std::int32_t>(Position);
    if (value >= 0 && value < static_cast<std::int32_t>(anchors.size())) {
        const Anchor anchor = anchors[static_cast<std::size_t>(value)];
        const eng::Rect& r = ButtonArea;
        const float x = placed(anchor.column, eng::Screen::width(), r.width, r.x);
        const float y = placed(anchor.row, eng::Screen::height(), r.height, r.y);
        AreaTouch = eng::Rect{x, y, r.width, r.height};
    } // an anchor the region does not know: it stays where it was
    buttonPositionInitial = {AreaTouch.x + AreaTouch.width * 0.5f,
                             AreaTouch.y + AreaTouch.height * 0.5f};
}

bool TouchScreenVal1::contains(eng::Vec2 p) const {
    return AreaTouch.x <= p.x && p.x <= AreaTouch.x + AreaTouch.width && AreaTouch.y <= p.y &&
           p.y <= AreaTouch.y + AreaTouch.height;
}

void TouchScreenVal1::Update() {
    forEachTouch([this](const eng::ScreenTouch& touch) {
        if (finished(touch.phase)) {
            IsPressed = false;
        }
    });
    Initial();
}

bool TouchScreenVal1::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    bool pressed = false;
    forEachTouch([&](const eng::ScreenTouch& touch) {
        if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Stationary) {
            if (contains(guiPointOf(touch))) {
                pressed = true;
                IsPressed = true;
            }
        } else {
            IsPressed = false; // moved, ended or cancelled, here or anywhere
        }
    });
    return pressed;
}

bool TouchScreenVal1::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    bool released = false;
    forEachTouch([&](const eng::ScreenTouch& touch) {
        if (finished(touch.phase)) {
            if (contains(guiPointOf(touch))) {
                released = true;
            }
        } else {
            IsPressed = false;
        }
    });
    return released;
}

TouchScreenVal1::Stroke TouchScreenVal1::followStroke(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    Stroke stroke;
    forEachTouch([&](const eng::ScreenTouch& touch) {
        const eng::Vec2 p = guiPointOf(touch);
        if (!contains(p)) {
            return;
        }
        controllerPositionNext = p;
        if (touch.phase == TouchPhase::Began) {
            controllerPositionTemp = p;
        } else {
            const eng::Vec2 d = controllerPositionNext - controllerPositionTemp;
            stroke.sum += d;
            stroke.last = d;
            if (fixdrag) {
                controllerPositionTemp += (controllerPositionNext - controllerPositionTemp) * 0.5f;
            }
        }
        buttonPosition = controllerPositionNext;
        IsPressed = true;
    });
    return stroke;
}

eng::Vec2 TouchScreenVal1::OnTouchDirection(bool fixdrag) {
    const eng::Vec2 sum = followStroke(fixdrag).sum;
    return unitOrZero({sum.x, -sum.y}); // y up the screen
}

eng::Vec2 TouchScreenVal1::OnDragDirection(bool fixdrag) {
    return followStroke(fixdrag).last;
}

void TouchScreenVal1::Draw() {
    Update();
    if (ImgBG) {
        eng::GUI::drawTexture(AreaTouch, ImgBG);
    }
    if (ImgButton) {
        const float size = AreaTouch.width * 0.5f * (IsPressed ? 1.5f : 1.0f);
        eng::GUI::drawTexture(
            eng::Rect{buttonPosition.x - size * 0.5f, buttonPosition.y - size * 0.5f, size, size},
            ImgButton);
    }
}
