#pragma once
// A view of the world from its object's pose, shown while it is enabled on
// an active object. Nothing is drawn headless; which views are on is what the
// dump and the tests read. The object tagged "MainCamera" carries the
// player's view; the bullet-follow camera carries a second one. A view's
// projection (field of view, screen) is the eng::Camera on the same object.
#include "engine/core/Behaviour.h"

class ViewCamera : public eng::BehaviourOf<ViewCamera> {
public:
    bool shown() const { return isActiveAndEnabled(); }
};
