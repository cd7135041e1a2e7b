#pragma once
// An armed creature's attack: the part its damage code switches off when it
// dies, with the muzzle flash of its gun (may be absent).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kits/fpskit/MuzzleFlash.h"

namespace kits::fpskit {

class NpcAttack : public eng::BehaviourOf<NpcAttack> {
public:
    eng::Ref<MuzzleFlash> muzzleFlash;
    float damage = 10.0f;

    // Turns the attack and its flash off together.
    void disableWithFlash();
};

} // namespace kits::fpskit
