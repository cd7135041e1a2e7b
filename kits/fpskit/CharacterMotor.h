#pragma once
// Walks, falls and jumps a player's capsule: the eng::CharacterController on
// the same object, moved once a frame by the frame's game time (so nothing
// moves while the game is paused).
//
// Each frame: the wanted ground velocity is inputMoveDirection (world, held
// to length 1) times the speed for its direction (forward, sideways or
// backwards, blended by the direction in the walker's frame); gravity pulls
// it down, capped at maxFallSpeed. While grounded and inputJump is set it
// jumps, high enough to rise jumpHeight metres; held, it jumps again on each
// landing. Without a CharacterController on its object it reports an error
// once, naming the object, and stays where it is.
//
// It keeps to the map (the active terrain's rectangle, see MapArea): a walk
// toward an edge stops there, the capsule wholly inside; a walker found past
// an edge or more than `belowGround` under the surface (moved there by
// anything but its own walk) is put back on the ground at the nearest point
// inside, at rest, with one warning line naming it and both places.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class CharacterController;
}

namespace kits::fpskit {

class CharacterMotor : public eng::BehaviourOf<CharacterMotor> {
public:
    float maxForwardSpeed = 6.0f; // metres a second
    float maxSidewaysSpeed = 5.0f;
    float maxBackwardsSpeed = 4.0f;
    float gravity = 20.0f; // metres a second, each second
    float maxFallSpeed = 30.0f;
    float jumpHeight = 1.0f;                   // metres
    bool canControl = true;                    // false: input is ignored, gravity still pulls
    bool keepOnMap = true;                     // false: it may walk off the map and fall
    static constexpr float belowGround = 0.5f; // metres under the surface still on it

    // Set by the first-person controller (or a test) each frame.
    eng::Vec3 inputMoveDirection{0.0f}; // world, across the ground, length up to 1
    bool inputJump = false;

    bool grounded() const { return grounded_; }
    // Rising from a jump, not yet landed.
    bool jumping() const { return jumping_; }
    int jumps() const { return jumps_; }
    eng::Vec3 velocity() const { return velocity_; }
    eng::CharacterController* controller() const;

    void update() override;

private:
    eng::Vec3 groundVelocity() const;
    float yawOf() const;
    void bringBackOntoMap(const eng::CharacterController& capsule);
    eng::Vec3 heldOnMap(const eng::CharacterController& capsule, eng::Vec3 motion) const;

    eng::Vec3 velocity_{0.0f};
    bool grounded_ = false;
    bool jumping_ = false;
    int jumps_ = 0;
    bool reportedMissing_ = false;
};

} // namespace kits::fpskit
