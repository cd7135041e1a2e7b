#pragma once
// A body the physics world moves. Its colliders are those on its object and
// below it that have no nearer body of their own.
//
// - Dynamic (the default): gravity, forces and contacts move it; after each
//   physics step its pose is written back to its transform. Moving its
//   transform from code teleports it.
// - Kinematic: it follows its transform (moved by game code) or
//   movePosition/moveRotation, pushes dynamic bodies and raises contacts.
//
// Forces, torques and velocity changes add up until the next physics step,
// which applies them and clears them; velocity() reads the body's velocity as
// of the last step (or as set).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace eng {

enum class ForceMode {
    Force,          // newtons, over the step, scaled by 1/mass
    Impulse,        // newton-seconds, at once, scaled by 1/mass
    VelocityChange, // metres per second, at once, whatever the mass
    Acceleration,   // metres per second squared, over the step, whatever the mass
};

class PhysicsWorld;
namespace bullet {
class World;
}

class RigidBody final : public BehaviourOf<RigidBody> {
public:
    RigidBody() = default;
    // A copy keeps the settings and velocities; pending forces stay behind.
    RigidBody(const RigidBody& other);
    RigidBody& operator=(const RigidBody&) = delete;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    // Bodies that share a group other than 0 pass through each other and
    // raise no contacts between them (the pieces of one break); they meet
    // everything else. Set it before the body's first physics step.
    std::uint64_t passThroughGroup = 0;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 velocity);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A force given in the body's own frame.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, `force` at the centre falling off in a
    // straight line to nothing at `radius` (none beyond), along the line from
    // the centre to the body's position; a body at the centre is pushed
    // straight up. A radius that is not positive or values that are not
    // numbers are refused with an error.
    void addExplosionForce(float force, Vec3 centre, float radius,
                           ForceMode mode = ForceMode::Force);

    // Where the body goes at the next physics step (a kinematic body moves
    // there, pushing what is in its way; a dynamic one is placed there).
    // Outside the physics world the transform is set at once.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void onEnable() override;
    void onDisable() override;

    // What the world reads and clears at each step.
    struct Pending {
        Vec3 force{0};          // newtons
        Vec3 acceleration{0};   // m/s²
        Vec3 impulse{0};        // N·s
        Vec3 velocityChange{0}; // m/s
        Vec3 torque{0};
        Vec3 angularAcceleration{0};
        Vec3 angularImpulse{0};
        Vec3 angularVelocityChange{0};
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
        bool velocitySet = false;
        bool angularVelocitySet = false;
    };

private:
    friend class PhysicsWorld;
    friend class bullet::World;
    bool inWorld() const { return worldSlot_ >= 0; }
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }
    Pending& pending() { return pending_; }
    // The velocities as of the step just run.
    void takeVelocities(Vec3 linear, Vec3 angular) {
        velocity_ = linear;
        angularVelocity_ = angular;
    }

    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Pending pending_;
    int worldSlot_ = -1;
};

} // namespace eng
