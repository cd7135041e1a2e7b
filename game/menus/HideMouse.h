#pragma once
// Desktop play: keeps the pointer locked and hidden; Escape frees and shows
// it, and Escape again takes it back.
#include "engine/core/Behaviour.h"

class HideMouse : public eng::BehaviourOf<HideMouse> {
public:
    void start() override;
    void update() override;

private:
    bool MouseToggle = false; // true: the pointer is held
};
