#pragma once
// The flash drawn at an armed creature's gun muzzle. It draws nothing yet:
// it is shown while enabled on an active object.
#include "engine/core/Behaviour.h"

namespace kits::fpskit {

class MuzzleFlash : public eng::BehaviourOf<MuzzleFlash> {
public:
    bool shown() const { return isActiveAndEnabled(); }
};

} // namespace kits::fpskit
