#pragma once
// Keeps the first-person view on a target, as a player's thumb would: before
// each frame it sets the hunting controls' look axes ("Mouse X", "Mouse Y")
// so that the player's controller turns toward the target, as far as one
// frame's full deflection allows, and eases off as the view arrives. The
// view is kept on the target's position, or on the centre of its body (its
// own solid colliders) when the aim asks for the body.
#include "app/ScriptStep.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Scene;
}

namespace app {

class Aimer {
public:
    // Picks the target now; returns what is wrong (empty when a target was
    // found). A target that goes away later stops the aim.
    std::string aimAt(eng::Scene& scene, const AimAction& aim);
    // Before each frame while aiming; a target gone (or, aimed at its body,
    // left without one) stops the aim and rests the look axes.
    void steer();
    bool aiming() const { return static_cast<bool>(target_); }

private:
    eng::Ref<eng::GameObject> target_;
    bool body_ = false;
};

} // namespace app
