#pragma once
// What a weapon tells about melee, for the creatures' backstab test: a swing
// that is winding up (its delay above 0) or landing (active) counts.
namespace kits::fpskit {

struct MeleeState {
    float swingDelay = 0.0f; // seconds until the swing lands; 0 when none is winding up
    bool active = false;     // a melee attack is landing now

    bool swinging() const { return swingDelay > 0.0f || active; }
};

} // namespace kits::fpskit
