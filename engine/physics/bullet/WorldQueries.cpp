// The world's queries: ray and sphere casts through Bullet with the engine's
// filters (layers, triggers, starting inside), the colliders at a point, the
// static colliders' shapes, and the raw floors the benchmarks measure them by.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/World.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng::bullet {
namespace {

// A layer outside 0 to 31 falls back to bit 0, which keeps the shift defined: layer 5 gives 32,
// while layers 40 and -1 both give 1 and so match any mask that includes layer 0.
std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 1u;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// --- queries' filters ---------------------------------------------------------

// The nearest or every hit of a ray, skipping triggers, other layers and the
// colliders the ray starts in.
class RayFilter final : public btCollisionWorld::RayResultCallback {
public:
    // `direction` has to be unit length for distances to come out in world units, and origin,
    // direction and length must describe the same ray that is handed to rayTest, because hit
    // points are rebuilt from them. A null `all` selects the nearest-hit mode.
    RayFilter(const World& world, Vec3 origin, Vec3 direction, float length, int layerMask,
              std::vector<RaycastHit>* all)
        : world_(world), origin_(origin), direction_(direction), length_(length),
          layerMask_(layerMask), all_(all) {
        // The default cast against convex shapes stops up to a few centimetres
        // short of a box's face; the exact one puts ground hits on the surface.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Bullet asks this per broadphase proxy before the exact test, so a refusal here also saves
    // the narrow-phase work. The base class check keeps Bullet's own group and mask rule in force.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0) {
            return world_.rayMayHit(object->getUserIndex(), origin_, layerMask_);
        }
        return object->getUserIndex2() >= 0; // a dynamic body: its parts are checked one by one
    }

    // The returned fraction is how far along the ray Bullet still looks. Returning
    // m_closestHitFraction unchanged discards a hit without shortening the ray, so colliders
    // behind a skipped one are still found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // Bullet reuses this field: for a triangle mesh it holds the triangle, for a compound the
        // index of the child shape. Without shape info -1 stands for "no part".
        const int part =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = world_.colliderOf(result.m_collisionObject, part);
        // A collider with its own object passed needsCollision already; the
        // parts of a dynamic body are told apart only here.
        const bool checked = result.m_collisionObject->getUserIndex() >= 0;
        if (slot < 0 || (!checked && !world_.rayMayHit(slot, origin_, layerMask_))) {
            return m_closestHitFraction;
        }
        // Bullet may report the normal in the object's own frame; the object's rotation then
        // brings it into world space.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // The fraction runs from 0 to 1 over the whole ray: 0.25 on a ray of length 40 is a
        // distance of 10, and the point lies 10 along the direction from the origin.
        const float distance = result.m_hitFraction * length_;
        RaycastHit hit;
        world_.fillHit(slot, origin_ + direction_ * distance, glm::normalize(toEngine(normal)),
                       distance, hit, part);
        // hasHit() tests this pointer, so it must be set in both modes or raycast() would report a
        // miss.
        m_collisionObject = result.m_collisionObject;
        // The fraction stays as it was when collecting, so a near hit does not cut off farther
        // ones. Hits arrive in the order Bullet meets them, not sorted by distance.
        if (all_ != nullptr) {
            all_->push_back(hit);
            return m_closestHitFraction;
        }
        nearest = hit;
        // Shortening the ray makes Bullet drop anything farther, so the hit stored last is the
        // nearest one.
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    // Filled only in nearest-hit mode; while `all` collects, it keeps its initial value.
    RaycastHit nearest;

private:
    const World& world_;
    Vec3 origin_;
    Vec3 direction_;
    float length_;
    int layerMask_;
    // Borrowed from the caller and only appended to; hits already in it stay.
    std::vector<RaycastHit>* all_;
};

// The first collider a moving sphere meets, skipping triggers, other layers
// and the colliders the sphere already overlaps where it starts.
class SphereFilter final : public btCollisionWorld::ConvexResultCallback {
public:
    SphereFilter(const World& world, Vec3 origin, float radius, float length, int layerMask)
        : world_(world), origin_(origin), radius_(radius), length_(length), layerMask_(layerMask) {}

    // Works in the same two stages as the ray's filter: an object that is one collider is decided
    // here, a body's compound is let through and its parts are decided in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0) {
            return mayHit(object->getUserIndex());
        }
        return object->getUserIndex2() >= 0;
    }

    // As with rays, an unchanged fraction ignores the hit and a smaller one shortens the sweep, so
    // `nearest` is overwritten only by closer hits.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int part =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = world_.colliderOf(result.m_hitCollisionObject, part);
        const bool checked = result.m_hitCollisionObject->getUserIndex() >= 0;
        if (slot < 0 || (!checked && !mayHit(slot))) {
            return m_closestHitFraction;
        }
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is taken as a world point and is not transformed. The
        // distance is how far the sphere's centre travelled: fraction 0.5 of a length of 6 gives
        // 3.
        world_.fillHit(slot, toEngine(result.m_hitPointLocal), glm::normalize(toEngine(normal)),
                       result.m_hitFraction * length_, nearest, part);
        found = true;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    RaycastHit nearest;
    // Records that a hit was accepted, independent of the fraction, which Bullet's own hasHit()
    // compares with 1.
    bool found = false;

private:
    // The cheap state and layer test goes first, so the overlap test runs only for colliders that
    // could count.
    bool mayHit(int slot) const {
        return world_.mayBeHit(slot, layerMask_) && !world_.overlapsSphere(slot, origin_, radius_);
    }

    const World& world_;
    Vec3 origin_;
    float radius_;
    float length_;
    int layerMask_;
};

// One WorldShape is refilled for each collider, so the reference is good only during the call and
// a visitor must copy what it keeps. The visitor runs inside the loop over colliders_ and must not
// add or remove colliders.
void World::forEachStatic(const std::function<void(const WorldShape&)>& visit) const {
    WorldShape shape;
    for (const ColliderEntry& e : colliders_) {
        if (e.state != SlotState::Live || e.trigger || e.walker || e.body != nullptr ||
            e.scaled.triangles) {
            continue; // triangle meshes have no WorldShape kind yet
        }
        shape.collider = e.collider;
        shape.kind = e.scaled.kind;
        shape.layer = e.collider->gameObject().layer;
        shape.halfExtents = e.scaled.halfExtents;
        shape.radius = e.scaled.radius;
        shape.halfHeight = e.scaled.halfHeight;
        shape.extent = e.scaled.extent;
        shape.heights = e.scaled.heights;
        // A height field takes its position from the live transform and ignores rotation; other
        // kinds use the pose stored in the entry.
        if (e.scaled.kind == ColliderShape::Kind::HeightField) {
            shape.position = e.collider->transform().position();
            shape.rotation = Quat(1, 0, 0, 0);
        } else {
            shape.position = e.position;
            shape.rotation = e.rotation;
        }
        visit(shape);
    }
}

// --- queries ------------------------------------------------------------------

bool World::mayBeHit(int slot, int layerMask) const {
    // The mask is compared as unsigned bits, so layer 31 works like the rest. With mask 5 (layers
    // 0 and 2), layer 2 gives 5 & 4 = 4 and passes, while layer 1 gives 5 & 2 = 0 and fails.
    const ColliderEntry& e = colliders_[slot];
    if (e.state != SlotState::Live || e.trigger) {
        return false;
    }
    return (static_cast<std::uint32_t>(layerMask) & layerBit(e.collider->gameObject().layer)) != 0;
}

// Radius 0 turns the overlap test into a point test, which is what skips colliders the ray starts
// in.
bool World::rayMayHit(int slot, Vec3 origin, int layerMask) const {
    return mayBeHit(slot, layerMask) && !overlapsSphere(slot, origin, 0.0f);
}

// True when a sphere at `center` overlaps the collider (a point, at radius 0).
bool World::overlapsSphere(int slot, Vec3 center, float radius) const {
    // A NaN or infinite centre counts as overlapping nothing, so such values do not reach the
    // shape arithmetic.
    if (!finite(center)) {
        return false;
    }
    const ColliderEntry& e = colliders_[slot];
    // Moves the centre into the collider's frame by undoing position, then rotation: an unrotated
    // collider at (10, 0, 0) sees a centre at (12, 0, 0) as (2, 0, 0). Scale is not undone here,
    // so the test relies on the already scaled shape.
    const Vec3 local = glm::inverse(e.rotation) * (center - e.position);
    return containsPoint(e.scaled, local, radius);
}

// Each field is written on each call, so a RaycastHit reused for a closer hit keeps no triangle or
// texture coordinate from the earlier one. For a collider that is part of a body's compound,
// `part` is a child index and triangleIndex stays -1.
void World::fillHit(int slot, Vec3 point, Vec3 normal, float distance, RaycastHit& hit,
                    int part) const {
    const ColliderEntry& e = colliders_[slot];
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = e.collider;
    hit.rigidbody = e.body;
    hit.triangleIndex = -1;
    hit.textureCoord = Vec2(0);
    if (e.scaled.triangles && e.object) {
        // A mesh has its own Bullet object, so `part` is Bullet's triangle.
        hit.triangleIndex = part;
        const Vec3 local = glm::inverse(e.rotation) * (point - e.position);
        hit.textureCoord = textureCoordAt(e.scaled, part, local);
    }
}

// Returns whether anything passed the filter; on a miss neither output is touched. The end point
// is origin + direction * length, matching how the filter turns fractions into distances.
bool World::raycast(Vec3 origin, Vec3 direction, float length, int layerMask, RaycastHit* nearest,
                    std::vector<RaycastHit>* all) {
    RayFilter filter(*this, origin, direction, length, layerMask, all);
    world_->rayTest(toBullet(origin), toBullet(origin + direction * length), filter);
    if (!filter.hasHit()) {
        return false;
    }
    if (nearest != nullptr) {
        *nearest = filter.nearest;
    }
    return true;
}

// `hit` is written only on success. Start and end share the identity rotation, so the sweep is a
// pure translation.
bool World::sphereCast(Vec3 origin, float radius, Vec3 direction, float length, int layerMask,
                       RaycastHit& hit) {
    btSphereShape sphere(radius);
    const Quat none(1, 0, 0, 0);
    SphereFilter filter(*this, origin, radius, length, layerMask);
    world_->convexSweepTest(&sphere, toBullet(origin, none),
                            toBullet(origin + direction * length, none), filter);
    if (!filter.found) {
        return false;
    }
    hit = filter.nearest;
    return true;
}

namespace {

// Every Bullet object whose box holds a point: a collider's own object, or a
// dynamic body's compound (its parts are told apart afterwards).
class PointBoxes final : public btBroadphaseAabbCallback {
public:
    explicit PointBoxes(std::vector<const btCollisionObject*>& found) : found_(found) {}

    // No layer or trigger test happens here; collidersAt applies those to each collider
    // afterwards.
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& found_;
};

} // namespace

// Works from coarse to exact: the broadphase offers objects whose boxes hold the point, then each
// candidate collider is tested against its real shape. `out` is cleared first, so a non-finite
// point yields an empty list.
void World::collidersAt(Vec3 point, int layerMask, std::vector<Collider*>& out) const {
    out.clear();
    if (!finite(point)) {
        return;
    }
    std::vector<const btCollisionObject*> objects;
    PointBoxes boxes(objects);
    const btVector3 at = toBullet(point);
    // The same point as both corners makes a box of zero size. A box that holds the point says
    // little about the shape inside it, hence the later overlap test.
    broadphase_->aabbTest(at, at, boxes);
    std::vector<int> slots;
    const auto consider = [&](int slot) {
        if (slot >= 0 && mayBeHit(slot, layerMask) && overlapsSphere(slot, point, 0.0f)) {
            slots.push_back(slot);
        }
    };
    for (const btCollisionObject* object : objects) {
        if (object->getUserIndex() >= 0) {
            consider(object->getUserIndex());
        } else if (object->getUserIndex2() >= 0) {
            // A compound's box covers the whole body, so its parts have to be tested one by one.
            for (int part : bodies_[object->getUserIndex2()].parts) {
                consider(part);
            }
        }
    }
    // Sorting puts the result in slot order whatever order the broadphase used, and unique() needs
    // equal slots side by side: 7, 3, 7 becomes 3, 7.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (int slot : slots) {
        out.push_back(colliders_[slot].collider);
    }
}

// Moves only the Bullet object. The entry's stored position and rotation stay as they were, so
// overlapsSphere still answers for the old pose. A collider without its own object is left alone.
void World::rawPlace(int slot, Vec3 position, Quat rotation) {
    ColliderEntry& e = colliders_[slot];
    if (e.state == SlotState::Live && e.object) {
        e.object->setWorldTransform(toBullet(position, rotation));
        // The broadphase keeps its own box per object; without this update, queries would look for
        // the object where it used to be.
        world_->updateSingleAabb(e.object.get());
    }
}

// Uses Bullet's stock closest-hit callback, so triggers, layers and colliders around the start
// point get no special treatment.
bool World::rawRayTest(Vec3 from, Vec3 to) const {
    btCollisionWorld::ClosestRayResultCallback closest(toBullet(from), toBullet(to));
    world_->rayTest(toBullet(from), toBullet(to), closest);
    return closest.hasHit();
}

namespace {

// Bullet's closest-hit sweep with a layer test before each object and
// nothing else: the least a layer mask could cost.
class LayerOnlySweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // Holds a reference to the bits, so the vector must outlive the sweep and have an entry for
    // each slot used as a user index.
    LayerOnlySweep(const btVector3& from, const btVector3& to,
                   const std::vector<std::uint32_t>& layerBits, std::uint32_t mask)
        : ClosestConvexResultCallback(from, to), layerBits_(layerBits), mask_(mask) {}

    // Replaces the base check instead of adding to it, so groups and masks are not consulted.
    // Objects without a collider slot, such as body compounds, pass whatever the mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int slot = object->getUserIndex();
        return slot < 0 || (layerBits_[static_cast<std::size_t>(slot)] & mask_) != 0;
    }

private:
    const std::vector<std::uint32_t>& layerBits_;
    std::uint32_t mask_;
};

} // namespace

bool World::rawSphereSweep(Vec3 from, Vec3 to, float radius, int layerMask) {
    btSphereShape sphere(radius);
    const Quat none(1, 0, 0, 0);
    // With all layers wanted there is nothing to filter, so the stock callback runs without even
    // the per-object layer lookup.
    if (layerMask == Physics::allLayers) {
        btCollisionWorld::ClosestConvexResultCallback closest(toBullet(from), toBullet(to));
        world_->convexSweepTest(&sphere, toBullet(from, none), toBullet(to, none), closest);
        return closest.hasHit();
    }
    // Made once and kept while the colliders stay the same, so the floor
    // times the sweep alone.
    if (rawLayerBits_.size() != colliders_.size() || rawLayersSeen_ != seenStructure_) {
        rawLayersSeen_ = seenStructure_;
        // Slots that are not live keep 0 and so fail any mask. Sizing the table to colliders_
        // keeps each slot index in range.
        rawLayerBits_.assign(colliders_.size(), 0u);
        for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
            if (colliders_[slot].state == SlotState::Live) {
                rawLayerBits_[slot] = layerBit(colliders_[slot].collider->gameObject().layer);
            }
        }
    }
    LayerOnlySweep closest(toBullet(from), toBullet(to), rawLayerBits_,
                           static_cast<std::uint32_t>(layerMask));
    world_->convexSweepTest(&sphere, toBullet(from, none), toBullet(to, none), closest);
    return closest.hasHit();
}

} // namespace eng::bullet
