/*
 * Gathers what game code asks of a body between physics steps and leaves it for the physics world
 * to apply. Forces, torques and velocity flags collect in one pending record, and pose targets
 * join it while the body has a world slot; without one they go straight to the transform. Vector
 * arguments are tested for finite components first, so a refused call changes nothing and logs an
 * error. Enabling joins the current world, disabling leaves it.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace eng {
namespace {

bool finite(Vec3 v) {
    // Infinities fail here as well as NaN.
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A value that is not a number would spread through the whole simulation.
bool usable(const RigidBody& body, Vec3 value, const char* operation) {
    if (finite(value)) {
        return true;
    }
    Debug::logError("RigidBody." + std::string(operation) + " on '" + body.gameObject().path() +
                    "': the value is not a number; ignored");
    return false;
}

// Adds `amount` to the accumulator of its mode.
void accumulate(Vec3 amount, ForceMode mode, Vec3& force, Vec3& acceleration, Vec3& impulse,
                Vec3& velocityChange) {
    // The four sums stay apart because mass and step length scale each mode differently. Two
    // Impulse calls of 3 and 4 along x leave impulse.x at 7 and the other sums untouched.
    switch (mode) {
    case ForceMode::Force:
        force += amount;
        break;
    case ForceMode::Acceleration:
        acceleration += amount;
        break;
    case ForceMode::Impulse:
        impulse += amount;
        break;
    case ForceMode::VelocityChange:
        velocityChange += amount;
        break;
    }
}

} // namespace

// The pending record and world slot keep their defaults, so the copy does not claim the original's
// slot and counts as outside the world until it is added itself.
RigidBody::RigidBody(const RigidBody& other)
    : BehaviourOf<RigidBody>(other), isKinematic(other.isKinematic), useGravity(other.useGravity),
      mass(other.mass), passThroughGroup(other.passThroughGroup), velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

void RigidBody::setVelocity(Vec3 velocity) {
    if (usable(*this, velocity, "setVelocity")) {
        // velocity() returns the new value at once; the flag marks it as set by code for the next
        // step.
        velocity_ = velocity;
        pending_.velocitySet = true;
    }
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    if (usable(*this, velocity, "setAngularVelocity")) {
        angularVelocity_ = velocity;
        pending_.angularVelocitySet = true;
    }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    if (usable(*this, force, "addForce")) {
        accumulate(force, mode, pending_.force, pending_.acceleration, pending_.impulse,
                   pending_.velocityChange);
    }
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) {
    if (usable(*this, force, "addRelativeForce")) {
        // The rotation is read now, so turning the body before the step does not redirect this
        // force.
        addForce(transform().rotation() * force, mode);
    }
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    if (usable(*this, torque, "addTorque")) {
        accumulate(torque, mode, pending_.torque, pending_.angularAcceleration,
                   pending_.angularImpulse, pending_.angularVelocityChange);
    }
}

void RigidBody::addExplosionForce(float force, Vec3 centre, float radius, ForceMode mode) {
    // Force and radius share one vector so that a single test covers both.
    if (!usable(*this, Vec3(force, radius, 0.0f), "addExplosionForce") ||
        !usable(*this, centre, "addExplosionForce")) {
        return;
    }
    if (!(radius > 0.0f)) {
        Debug::logError("RigidBody.addExplosionForce on '" + gameObject().path() +
                        "': the radius must be positive, not " + std::to_string(radius) +
                        "; ignored");
        return;
    }
    const Vec3 away = transform().position() - centre;
    const float distance = glm::length(away);
    if (distance >= radius) {
        return;
    }
    // Closer than this the direction is noise: straight up instead.
    constexpr float atCentre = 1e-6f;
    const Vec3 direction = distance > atCentre ? away / distance : Vec3(0, 1, 0);
    // With force 100, radius 4 and distance 1 the push is 100 * (1 - 1/4) = 75.
    addForce(direction * (force * (1.0f - distance / radius)), mode);
}

void RigidBody::movePosition(Vec3 position) {
    if (!usable(*this, position, "movePosition")) {
        return;
    }
    if (inWorld()) {
        // A later call before the step replaces this target; moves do not add up.
        pending_.position = position;
    } else {
        transform().setPosition(position);
    }
}

void RigidBody::moveRotation(Quat rotation) {
    if (!std::isfinite(rotation.w) ||
        !usable(*this, Vec3(rotation.x, rotation.y, rotation.z), "moveRotation")) {
        return;
    }
    if (inWorld()) {
        pending_.rotation = glm::normalize(rotation);
    } else {
        transform().setRotation(rotation);
    }
}

void RigidBody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->addBody(*this);
    }
}

void RigidBody::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->removeBody(*this);
    }
    // Requests left over from before the disable must not act when the body is enabled again.
    pending_ = Pending{};
}

} // namespace eng
