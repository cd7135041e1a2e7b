#pragma once
// The player's first-person character: look input turns the view, move
// input walks the character through its motor.
//
// - setLookInput((x, y)) turns, in this controller's update, by x ×
//   lookSensitivity degrees about the vertical (the walker turns) and by y ×
//   lookSensitivity degrees up (the view pitches, held within
//   minPitch..maxPitch). It applies every frame until set again, and not
//   while the game is paused (time scale 0).
// - move((x, 0, z)): x sideways, z forward, each -1..1 (longer is held to
//   length 1; y is ignored). It becomes the motor's inputMoveDirection in
//   the walker's current frame and holds until moved again.
// - The walker is the object that carries the CharacterMotor and its
//   eng::CharacterController (the capsule): `walker`, or this object when
//   unset. The view (the camera) is `view`, usually the walker's child.
//
// Values that are not numbers are refused with an error naming the
// controller; nothing changes.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class CharacterController;
}

namespace kits::fpskit {

class CharacterMotor;

class FirstPersonController : public eng::BehaviourOf<FirstPersonController> {
public:
    eng::Ref<eng::GameObject> walker;
    eng::Ref<eng::GameObject> view;
    float lookSensitivity = 2.0f; // degrees per unit of look input, each frame
    float minPitch = -80.0f;      // degrees; negative looks down
    float maxPitch = 80.0f;

    void setLookInput(eng::Vec2 input);
    eng::Vec2 lookInput() const { return lookInput_; }
    void move(eng::Vec3 input);
    eng::Vec3 moveInput() const { return moveInput_; }

    eng::GameObject& walkerObject() const;
    // The walker's motor and capsule, or nullptr.
    CharacterMotor* motor() const;
    eng::CharacterController* capsule() const;
    // The capsule's height end to end in metres (its object's y scale
    // applied); 0 without a capsule.
    float capsuleHeight() const;
    // Heading of the walker and pitch of the view, in degrees.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    // The player's controller: the one that woke last (nullptr once it is
    // destroyed, or after eng::resetStatics()).
    static FirstPersonController* player();

    void awake() override;
    void update() override;

private:
    void applyMoveInput();
    void applyPitch();

    eng::Vec2 lookInput_{0.0f};
    eng::Vec3 moveInput_{0.0f};
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

} // namespace kits::fpskit
