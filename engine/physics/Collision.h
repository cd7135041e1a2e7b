#pragma once
// What a collision hook learns about one contact, seen from one side: the
// other collider, its object and body, how fast the two close, and where
// they touch (world points; empty on exit).
#include "engine/core/Math.h"

#include <vector>

namespace eng {

class Collider;
class GameObject;
class RigidBody;

class Collision {
public:
    Collision() = default;
    Collision(Collider& other, RigidBody* otherBody) : other_(&other), otherBody_(otherBody) {}

    // The other collider of the pair.
    Collider& collider() const { return *other_; }
    // The other collider's object.
    GameObject& gameObject() const;
    // The other collider's body, or nullptr when it has none.
    RigidBody* rigidbody() const { return otherBody_; }

    // The other side's velocity minus this side's, at the step.
    Vec3 relativeVelocity{0};
    std::vector<Vec3> contactPoints;

    // Points the record at another pair, keeping the points' storage.
    void retarget(Collider& other, RigidBody* otherBody) {
        other_ = &other;
        otherBody_ = otherBody;
    }

private:
    Collider* other_ = nullptr;
    RigidBody* otherBody_ = nullptr;
};

} // namespace eng
