#pragma once
// One rectangular region of the touch screen acting as a virtual stick, a
// drag pad or a button, placed at one of nine screen anchors. A plain value
// its owner keeps (the first-person input owns four) and polls: every query
// walks the touches of this frame in the order the platform lists them, and
// every touch inside the region counts (no finger owns a region).
//
// Coordinates: touches arrive in screen pixels, origin bottom-left, y up; the
// region, the stroke points and the knob are GUI pixels, origin top-left, y
// down. A touch at (x, y) is at (x, H - y), H the screen height, and is inside
// when it lies within AreaTouch, the border included.
//
// Only Update and Draw anchor the region again (and the constructors, once):
// a region that is only queried keeps the AreaTouch it was set up with. The
// stroke (controllerPositionTemp) advances once per direction query, so an
// owner polls each region at most once a frame.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/hunting/TouchPosition.h"

#include <memory>

class TouchScreenVal1 {
public:
    TouchPosition Position = TouchPosition::Middle;
    eng::Rect ButtonArea;
    eng::Rect AreaTouch;                       // kept with the scene; recomputed by Initial
    std::shared_ptr<eng::Texture2D> ImgBG;     // may be empty
    std::shared_ptr<eng::Texture2D> ImgButton; // may be empty
    bool IsPressed = false;                    // read by Draw only (the knob's size)

    TouchScreenVal1();
    TouchScreenVal1(eng::Rect area, TouchPosition position);

    // Anchors the region on the screen as it is now: AreaTouch from Position
    // and ButtonArea (left as it was for a Position outside 0..8), and the
    // knob's rest position at its centre.
    void Initial();
    // Clears IsPressed for finished touches, then anchors again.
    void Update();
    // A touch that began or rests inside the region this poll.
    bool OnTouchPress();
    // A touch that ended or was cancelled inside the region this poll.
    bool OnTouchRelease();
    // The stick: unit direction (y up the screen) from the stroke's reference
    // point to the fingers inside the region, summed; zero without one. With
    // fixdrag the reference trails the finger halfway each call.
    eng::Vec2 OnTouchDirection(bool fixdrag);
    // The drag pad: the displacement (GUI pixels, y down) of the last finger
    // inside the region that did not just land; zero without one.
    eng::Vec2 OnDragDirection(bool fixdrag);
    // Background stretched over the region and the knob (half the region's
    // width across, 1.5 times that while pressed). Within a GUI pass only.
    void Draw();

    // Where the knob is drawn, and where it rests.
    eng::Vec2 knobPosition() const { return buttonPosition; }
    eng::Vec2 restPosition() const { return buttonPositionInitial; }

private:
    // Walks this frame's touches inside the region for the two direction
    // queries; returns the summed and the last displacements.
    struct Stroke {
        eng::Vec2 sum{0.0f, 0.0f};
        eng::Vec2 last{0.0f, 0.0f};
    };
    Stroke followStroke(bool fixdrag);
    bool contains(eng::Vec2 guiPoint) const;

    eng::Vec2 controllerPositionTemp{0.0f, 0.0f};
    eng::Vec2 controllerPositionNext{0.0f, 0.0f};
    eng::Vec2 buttonPosition{0.0f, 0.0f};
    eng::Vec2 buttonPositionInitial{0.0f, 0.0f};
};
