#pragma once
// Shows or hides an optional scene reference: an unassigned or destroyed one
// is skipped, as the game's optional references are.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

inline void setActiveIfAssigned(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) {
        o->setActive(active);
    }
}
