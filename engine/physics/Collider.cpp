#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

RigidBody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<RigidBody*>(component.get());
            if (body != nullptr && body->enabled() && !body->destroyPending()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->addCollider(*this);
    }
}

void Collider::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->removeCollider(*this);
    }
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->forgetCollider(*this);
    }
}

} // namespace eng
