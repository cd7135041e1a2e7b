#pragma once
// A view of the world from its object's pose, shown while it is enabled on
// an active object. Nothing is drawn headless; which views are on is what the
// dump and the tests read. The object tagged "MainCamera" carries the
// player's view; the bullet-follow camera carries a second one.
#include "engine/core/Behaviour.h"

class ViewCamera : public eng::BehaviourOf<ViewCamera> {
public:
    float fieldOfView = 60.0f; // degrees, vertical

    bool shown() const { return isActiveAndEnabled(); }
};
