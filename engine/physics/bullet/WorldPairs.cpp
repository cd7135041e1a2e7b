// The world's pair filter: which colliders and bodies Bullet may test
// against each other, and the pairs game code told to ignore each other.
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/World.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace eng::bullet {
namespace {

std::uint64_t handleKey(const Object& o) {
    return (std::uint64_t(o.handleSlot()) << 32) | o.handleGeneration();
}

std::pair<std::uint64_t, std::uint64_t> pairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = handleKey(a);
    const std::uint64_t y = handleKey(b);
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

// True when `o` is `top` or lies below it.
bool inTreeOf(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p != nullptr; p = p->parent()) {
        if (p == &top) {
            return true;
        }
    }
    return false;
}

} // namespace

bool World::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int c0 = o0->getUserIndex();
    const int c1 = o1->getUserIndex();
    const int b0 = o0->getUserIndex2();
    const int b1 = o1->getUserIndex2();
    if (c0 >= 0 && c1 >= 0) {
        return mayMeet(c0, c1);
    }
    if (c0 >= 0 && b1 >= 0) {
        return mayMeetBody(c0, b1);
    }
    if (b0 >= 0 && c1 >= 0) {
        return mayMeetBody(c1, b0);
    }
    return b0 >= 0 && b1 >= 0 && b0 != b1 && !passThrough(bodies_[b0].body, bodies_[b1].body);
}

// Two bodies of one pass-through group.
bool World::passThrough(const RigidBody* a, const RigidBody* b) {
    return a != nullptr && b != nullptr && a->passThroughGroup != 0 &&
           a->passThroughGroup == b->passThroughGroup;
}

bool World::mayMeet(int a, int b) const {
    const ColliderEntry& x = colliders_[a];
    const ColliderEntry& y = colliders_[b];
    if (x.state != SlotState::Live || y.state != SlotState::Live) {
        return false;
    }
    if (x.trigger && y.trigger) {
        return false; // two triggers do not meet
    }
    if (x.body != nullptr && x.body == y.body) {
        return false; // parts of one body
    }
    if (passThrough(x.body, y.body)) {
        return false;
    }
    if (&x.collider->gameObject() == &y.collider->gameObject()) {
        return false;
    }
    if ((x.walker && !walkerMayMeet(a, b)) || (y.walker && !walkerMayMeet(b, a))) {
        return false;
    }
    if (x.body == nullptr && y.body == nullptr) {
        // Colliders with no body meet only once one has moved, and never
        // within one object tree, which moves as one.
        if (!x.moved && !y.moved) {
            return false;
        }
        if (&x.collider->gameObject().root() == &y.collider->gameObject().root()) {
            return false;
        }
    }
    return !ignored(*x.collider, *y.collider);
}

// A walker passes through the colliders on its object and below it (its
// own rig, a carried weapon).
bool World::walkerMayMeet(int walker, int slot) const {
    return !inTreeOf(colliders_[slot].collider->gameObject(),
                     colliders_[walker].collider->gameObject());
}

bool World::mayMeetBody(int collider, int body) const {
    const ColliderEntry& x = colliders_[collider];
    const BodyEntry& b = bodies_[body];
    if (x.state != SlotState::Live || b.body == nullptr || x.body == b.body ||
        passThrough(x.body, b.body)) {
        return false;
    }
    if (x.walker && (inTreeOf(b.body->gameObject(), x.collider->gameObject()) ||
                     inTreeOf(x.collider->gameObject(), b.body->gameObject()))) {
        return false; // a walker and the bodies of its own rig
    }
    // Left out only when every part of the body ignores this collider.
    return !std::all_of(b.parts.begin(), b.parts.end(),
                        [&](int part) { return ignored(*x.collider, *colliders_[part].collider); });
}

void World::setIgnored(const Collider& a, const Collider& b, bool ignore) {
    const auto key = pairKey(a, b);
    const auto it = std::find(ignored_.begin(), ignored_.end(), key);
    if (ignore == (it != ignored_.end())) {
        return;
    }
    if (ignore) {
        ignored_.push_back(key);
    } else {
        ignored_.erase(it);
    }
    // The pairs of one of them are found again under the new rule.
    const int slot = a.worldSlot();
    if (slot < 0 || colliders_[slot].state != SlotState::Live) {
        return;
    }
    const ColliderEntry& e = colliders_[slot];
    btCollisionObject* object = e.object          ? e.object.get()
                                : e.bodySlot >= 0 ? bodies_[e.bodySlot].object.get()
                                                  : nullptr;
    if (object != nullptr) {
        world_->refreshBroadphaseProxy(object);
    }
}

bool World::ignored(const Collider& a, const Collider& b) const {
    if (ignored_.empty()) {
        return false;
    }
    return std::find(ignored_.begin(), ignored_.end(), pairKey(a, b)) != ignored_.end();
}

void World::forget(const Collider& collider) {
    const std::uint64_t key = handleKey(collider);
    std::erase_if(ignored_, [key](const auto& p) { return p.first == key || p.second == key; });
}

} // namespace eng::bullet
