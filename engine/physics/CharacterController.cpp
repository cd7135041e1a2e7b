/*
 * Screens a requested move, hands it to the current physics world, and keeps the outcome that
 * isGrounded(), collisionFlags() and velocity() report. A refused move returns None early and
 * leaves the outcome of the previous move in place.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace eng {

// The last move's flags, grounding and velocity are left out of the list, so they start from their
// defaults.
CharacterController::CharacterController(const CharacterController& other)
    : ComponentOf<CharacterController, Collider>(other), height(other.height), radius(other.radius),
      center(other.center), slopeLimit(other.slopeLimit), stepOffset(other.stepOffset),
      skinWidth(other.skinWidth) {}

ColliderShape CharacterController::shape() const {
    return ColliderShape{ColliderShape::Kind::Capsule, Vec3(radius, height, radius), center};
}

CollisionFlags CharacterController::move(Vec3 motion) {
    if (!isActiveAndEnabled()) {
        Debug::logError("CharacterController.move on '" + gameObject().path() +
                        "': the controller is disabled or its object inactive; it does not move");
        return CollisionFlags::None;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        Debug::logError("CharacterController.move on '" + gameObject().path() +
                        "': the motion is not a number; it does not move");
        return CollisionFlags::None;
    }
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        return world->moveCharacter(*this, motion);
    }
    // Without a world nothing can block the motion, so all of it applies and no contact is
    // recorded.
    transform().setPosition(transform().position() + motion);
    tookMove(CollisionFlags::None, motion);
    return flags_;
}

void CharacterController::tookMove(CollisionFlags flags, Vec3 moved) {
    flags_ = flags;
    grounded_ = hasFlag(flags, CollisionFlags::Below);
    const float dt = Time::deltaTime();
    // A zero frame time would divide by zero, so it gives zero velocity; 0.1 m moved in 0.02 s
    // gives 5 m/s.
    velocity_ = dt > 0.0f ? moved / dt : Vec3(0);
}

} // namespace eng
