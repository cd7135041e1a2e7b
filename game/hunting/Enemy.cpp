/*
 * Steers a wandering creature: think() sets the goal and the mood, turnToward() and pose() turn
 * them into a facing, an animation and a walking direction, and the character controller carries
 * out the move. start() has to run first, since it finds the controller and fills in Myself, which
 * animation() reads. Falling runs one frame behind: fall() changes fallvelocity after the move,
 * and the next update() feeds it in as the vertical part of moveDirection.
 */
#include "game/hunting/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace {
constexpr eng::Vec3 Down{0.0f, -1.0f, 0.0f};
constexpr eng::Vec3 Up{0.0f, 1.0f, 0.0f};
} // namespace

void Enemy::start() {
    if (!Myself) {
        Myself = transform();
    }
    characterController = getComponent<eng::CharacterController>();
    if (!characterController) {
        eng::Debug::logError(location() + ": no CharacterController; it cannot move");
    }
    if (eng::Animator* anim = animation()) {
        anim->playQueued(IdlePose);
    } else {
        eng::Debug::logError(location() + ": no Animator on '" + Myself->gameObject().path() +
                             "' (Myself); it moves without poses");
    }
}

eng::Animator* Enemy::animation() const {
    eng::Transform* own = Myself.get();
    return own != nullptr ? own->gameObject().getComponent<eng::Animator>() : nullptr;
}

void Enemy::update() {
    think();
    isGrounded = GroundChecking();
    const eng::Vec3 here = transform().position();
    // Level with the creature, so the direction has no vertical part and the body does not tilt
    // toward a goal stored at height 0.
    targetPosition.y = here.y;
    const eng::Vec3 d = eng::math::normalized(targetPosition - here);
    turnToward(d);
    pose(d);
    // Written after pose(), which blends or zeroes the whole vector and would wipe out the fall.
    // Speed scales this part too: at Speed 3 a fallvelocity of -2 moves it down at 6 units a
    // second.
    moveDirection.y = fallvelocity;
    if (eng::CharacterController* controller = characterController.get()) {
        controller->move(moveDirection * Speed * eng::Time::deltaTime());
    }
    fall();
}

// A new goal and a new mood every few hundred frames.
void Enemy::think() {
    // Starts at 0, so the first update picks a goal. A draw of 100 keeps that goal for the next
    // 100 updates, and the one after replaces it.
    if (timethink > 0) {
        timethink -= 1;
        return;
    }
    const int a = eng::Random::range(-goalRange, goalRange);
    const int b = eng::Random::range(-goalRange, goalRange);
    targetPosition = {static_cast<float>(a), 0.0f, static_cast<float>(b)};
    timethink = eng::Random::range(thinkLeast, thinkAbove);
    state = eng::Random::range(0, 2);
}

void Enemy::turnToward(eng::Vec3 direction) {
    eng::Transform& own = transform();
    const eng::Quat facing = eng::math::lookRotation(direction, Up, own.rotation());
    // Covers a share of the remaining angle: a frame of 0.02 s gives 0.02 * 5 = 0.1, a tenth of
    // the way.
    own.setRotation(eng::math::slerp(own.rotation(), facing, eng::Time::deltaTime() * turnRate));
}

void Enemy::pose(eng::Vec3 direction) {
    eng::Animator* anim = animation();
    if (state == 0) {
        if (anim != nullptr) {
            anim->crossFade(RunPose, fadeSeconds);
        }
        moveDirection = eng::math::lerp(moveDirection, direction, eng::Time::deltaTime() * Slip);
        return;
    }
    if (anim != nullptr) {
        anim->crossFade(IdlePose, fadeSeconds);
    }
    moveDirection = eng::Vec3(0.0f);
}

// Speeds up downward while airborne; standing again ends the fall, so the
// speed cannot keep growing under a creature that rests on the ground.
void Enemy::fall() {
    if (isGrounded) {
        fallvelocity = 0.0f;
        return;
    }
    fallvelocity += GravityMult * gravity * eng::Time::deltaTime();
}

bool Enemy::GroundChecking() const {
    const auto* collider = getComponent<eng::Collider>();
    if (collider == nullptr) {
        return false;
    }
    if (const eng::CharacterController* controller = characterController.get();
        controller != nullptr && controller->isGrounded()) {
        return true;
    }
    eng::RaycastHit hit;
    return eng::Physics::raycast(collider->bounds().center, Down, hit,
                                 DistanceToGround + probeMargin);
}
