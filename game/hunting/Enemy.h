#pragma once
// A ground creature that wanders: every few hundred frames it picks a new
// goal point within 200 units of the world's origin and either runs toward
// it or stands, turning to face it either way. It walks on a character
// controller and falls under its own gravity while nothing is under it; its
// fall speed goes back to 0 once it stands again.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

#include <string>

class Enemy : public eng::BehaviourOf<Enemy> {
public:
    static constexpr float gravity = -90.0f;
    static constexpr float turnRate = 5.0f;
    static constexpr float fadeSeconds = 0.3f;
    static constexpr int goalRange = 200;  // goals within -200..199 on x and z
    static constexpr int thinkLeast = 100; // frames before the next goal,
    static constexpr int thinkAbove = 500; // from 100 to 499
    static constexpr float probeMargin = 0.1f;

    float GravityMult = 1.0f;
    float Slip = 10.0f;
    eng::Ref<eng::Transform> Myself; // carries the animation; its own transform when not set
    float Speed = 3.0f;
    eng::Vec3 targetPosition{0.0f};
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float DistanceToGround = 0.1f;

    void start() override;
    void update() override;

    bool GroundChecking() const;

    // For tests and dumps.
    float fallVelocity() const { return fallvelocity; }
    bool grounded() const { return isGrounded; }
    int goalState() const { return state; }
    eng::Vec3 direction() const { return moveDirection; }

private:
    void think();
    void turnToward(eng::Vec3 direction);
    void pose(eng::Vec3 direction);
    void fall();
    eng::Animator* animation() const;

    float fallvelocity = 0.0f;
    eng::Vec3 moveDirection{0.0f};
    int state = 0; // 0: run to the goal; 1: stand
    eng::Ref<eng::CharacterController> characterController;
    bool isGrounded = false;
};
