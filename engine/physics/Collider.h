#pragma once
// A collision volume on a scene object. The concrete shapes are BoxCollider,
// SphereCollider and CapsuleCollider. A collider takes part in the physics
// world while it is enabled on an active object; its layer is its object's
// `layer` (0..31).
//
// A collider belongs to the rigid body on its object or its nearest ancestor
// (attachedRigidbody()); without one it is static and follows its transform.
// A trigger raises trigger hooks instead of collision hooks and never blocks.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace eng {

class RigidBody;
class PhysicsWorld;
namespace bullet {
class World;
}

class Collider : public Behaviour {
public:
    using ComponentSelf = Collider;
    using ComponentParent = Behaviour;

    Collider() = default;
    // A copy takes none of the original's place in the world.
    Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger) {}
    Collider& operator=(const Collider&) = delete;

    bool isTrigger = false;

    // The enabled rigid body on this object or its nearest ancestor, or nullptr.
    RigidBody* attachedRigidbody() const;
    // The shape, in the object's local space.
    virtual ColliderShape shape() const = 0;
    // The world box around the shape at its object's current pose and scale
    // (a height field: the whole map over its height range). Read from the
    // component alone, so it holds whether or not the collider takes part.
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class bullet::World;
    int worldSlot() const { return worldSlot_; }
    void setWorldSlot(int slot) { worldSlot_ = slot; }
    int worldSlot_ = -1; // its place in the world while it takes part (or owes exits)
};

} // namespace eng
