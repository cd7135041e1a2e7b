/*
 * Works out a collider's world box from its shape description and its object's transform alone,
 * finds the body that carries it, and passes the component's enable, disable and destroy hooks on
 * to the current physics world. bounds() takes a height field first, then a triangle mesh, then
 * the remaining kinds, since each uses position, rotation and scale differently. While no world is
 * current the hooks do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The object's world scale, axis by axis, as the physics world takes it
// (signed: a mirrored mesh lies mirrored).
Vec3 signedWorldScale(const Transform& t) {
    Vec3 scale = t.localScale();
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        // Axis by axis, with the parents' rotations left out: a local scale of (2, 1, 1) under a
        // parent's (-1, 3, 1) gives (-2, 3, 1).
        scale *= p->localScale();
    }
    return scale;
}

Vec3 worldScale(const Transform& t) {
    return glm::abs(signedWorldScale(t));
}

float length(float value) {
    return std::isfinite(value) ? std::abs(value) : 0.0f;
}

// Half the size, per world axis, of a box of `half` turned by `rotation`.
Vec3 turnedExtents(Vec3 half, Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    // Column i is where local axis i points, so the absolute columns weighted by the half sizes
    // add up to the reach: (1, 2, 3) turned 90 degrees about z gives (2, 1, 3).
    return glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

} // namespace

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Transform& t = transform();
    const Vec3 scale = worldScale(t);
    if (s.kind == ColliderShape::Kind::HeightField) {
        const Vec3 size(length(s.size.x), length(s.size.y), length(s.size.z));
        return Bounds{t.position() + size * 0.5f, size * 0.5f};
    }
    const Quat rotation = t.rotation();
    if (s.isTriangleMesh()) {
        const Bounds local = s.mesh->bounds();
        const Vec3 signedScale = signedWorldScale(t);
        // The centre keeps the signs of the scale, so a mirrored mesh's box lands on the mirrored
        // side; extents must not be negative.
        return Bounds{t.position() + rotation * (local.center * signedScale),
                      turnedExtents(local.extents * glm::abs(signedScale), rotation)};
    }
    Vec3 center = s.center;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        center = Vec3(0);
    }
    const Vec3 middle = t.position() + rotation * (center * scale);
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 half = Vec3(length(s.size.x), length(s.size.y), length(s.size.z)) * scale * 0.5f;
        return Bounds{middle, turnedExtents(half, rotation)};
    }
    case ColliderShape::Kind::Sphere:
        return Bounds{middle, Vec3(length(s.size.x) * std::max({scale.x, scale.y, scale.z}))};
    default: {
        // A capsule: the box around the two cap spheres.
        const float radius = length(s.size.x) * std::max(scale.x, scale.z);
        // Radius 0.5 and height 2 at scale (1, 2, 1) reach 2 - 0.5 = 1.5; a capsule shorter than
        // its caps becomes a sphere.
        const float reach = std::max(length(s.size.y) * scale.y * 0.5f - radius, 0.0f);
        const Vec3 axis = glm::abs(rotation * Vec3(0, reach, 0));
        return Bounds{middle, axis + Vec3(radius)};
    }
    }
}

RigidBody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = componentCast<RigidBody>(component.get());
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
