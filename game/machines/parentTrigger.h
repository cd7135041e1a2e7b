#pragma once
// On the snow box the wheel loader pushes: the box rides on the loader until
// the player's vehicle reverses at a speed of 1 or more, then it is let go
// where it stands and `backmesh` is shown. The loader bucket's Digger
// re-attaches it and clears `nullparent`.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class parentTrigger : public eng::BehaviourOf<parentTrigger> {
public:
    eng::Ref<eng::GameObject> WheelLoader; // its vehicle controller is read at start
    eng::Ref<eng::GameObject> backmesh;    // shown when the box is let go
    int speed = 0;                         // last read speed, truncated toward zero
    int direction = 0;                     // last read driving direction; -1 reversing
    bool controable = false;               // the loader's can-control state at start
    bool nullparent = false;               // the box has been let go

    void start() override;
    void fixedUpdate() override;

private:
    void letGo();
    std::string where() const;
};
