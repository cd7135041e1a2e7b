// A character controller's move: its capsule swept through the world, sliding
// along what it meets.
//
// One move runs in phases, each a sweep of the capsule that stops `skin`
// short of what it hits and slides the rest along it:
//   1. out of the ground and out of the fixed geometry it overlaps (spawned
//      in a wall, or the terrain raised under it); never out of what moves;
//   2. up, by the rising part of the motion;
//   3. across: at its own height, and when a wall stops it, once more lifted
//      by the step offset, taken only if that lands it on ground further on;
//   4. down, by the falling part (and, walking on from ground, by the step
//      offset, to follow the ground down a slope or a stair);
//   5. a last look under the feet, and the height field's surface as a floor
//      that nothing passes below.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/World.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cmath>

namespace eng::bullet {
namespace {

constexpr int slidePasses = 4;
constexpr float tiny = 1e-5f;
// A normal this far down counts as a ceiling.
constexpr float ceilingBelow = -0.5f;

bool flat(Vec3 v) {
    return glm::dot(v, v) < tiny * tiny;
}

CollisionFlags without(CollisionFlags set, CollisionFlags flag) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(set) &
                                       ~static_cast<std::uint8_t>(flag));
}

} // namespace

// The nearest solid collider the walker's capsule meets on its way. Hits on
// surfaces the motion leaves or runs along (touching ones, from the start)
// are passed over, so a walker on the ground walks on.
class WalkerSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    WalkerSweep(const World& world, int walker, Vec3 direction)
        : world_(world), walker_(walker), direction_(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() >= 0) {
            return world_.walkerMayHit(walker_, object->getUserIndex());
        }
        return object->getUserIndex2() >= 0 &&
               world_.walkerMayHitBody(walker_, object->getUserIndex2());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const int part =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = world_.colliderOf(result.m_hitCollisionObject, part);
        if (slot < 0 || !world_.walkerMayHit(walker_, slot)) {
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorldSpace
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
        const Vec3 normal = toEngine(n);
        const float length = glm::length(normal);
        if (!(length > tiny) || glm::dot(normal / length, direction_) > -1e-3f) {
            return m_closestHitFraction;
        }
        this->normal = normal / length;
        found = true;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    Vec3 normal{0, 1, 0};
    bool found = false;

private:
    const World& world_;
    int walker_;
    Vec3 direction_;
};

// The deepest overlap of the walker's capsule with a solid collider of the
// level's fixed geometry (no body, no other walker), as the way out of it.
// What moves of itself (a creature's kinematic body, a thrown cube, another
// walker) never pushes the walker: it moves only when told to, and walks out
// of such an overlap when it is told to move away.
class WalkerPushOut final : public btCollisionWorld::ContactResultCallback {
public:
    WalkerPushOut(const World& world, int walker, const btCollisionObject* own)
        : world_(world), walker_(walker), own_(own) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != own_ && object->getUserIndex() >= 0 &&
               world_.walkerPushedOutBy(walker_, object->getUserIndex());
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                             int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override {
        const bool ownIsA = a->getCollisionObject() == own_;
        const btCollisionObject* other = ownIsA ? b->getCollisionObject() : a->getCollisionObject();
        const int slot = world_.colliderOf(other, ownIsA ? indexB : indexA);
        const float depth = -point.getDistance();
        if (slot < 0 || !world_.walkerPushedOutBy(walker_, slot) || depth <= deepest) {
            return 0;
        }
        // The normal points from B to A: out of the other shape when ours is A.
        const Vec3 normal = toEngine(point.m_normalWorldOnB) * (ownIsA ? 1.0f : -1.0f);
        if (flat(normal)) {
            return 0;
        }
        deepest = depth;
        way = glm::normalize(normal);
        return 0;
    }

    float deepest = 0;
    Vec3 way{0};

private:
    const World& world_;
    int walker_;
    const btCollisionObject* own_;
};

// One move of one walker.
class Walk {
public:
    Walk(World& world, int slot, const World::WalkSettings& settings)
        : world_(world), slot_(slot), entry_(world.colliders_[slot]), skin_(settings.skinWidth),
          stepOffset_(settings.stepOffset),
          walkable_(std::cos(glm::radians(std::clamp(settings.slopeLimit, 0.0f, 90.0f)))),
          wasGrounded_(settings.wasGrounded), position_(entry_.position) {}

    World::WalkResult run(Vec3 motion) {
        const Vec3 start = position_;
        staySurfaced();
        pushOut();
        const Vec3 across(motion.x, 0.0f, motion.z);
        if (motion.y > 0.0f) {
            slide(Vec3(0, motion.y, 0), false);
        }
        if (!flat(across)) {
            moveAcross(across);
        }
        moveDown(motion.y < 0.0f ? -motion.y : 0.0f, !flat(across));
        lookUnderFeet();
        staySurfaced();
        placeOwnObject();
        return World::WalkResult{position_ - start, flags_};
    }

private:
    struct Hit {
        bool found = false;
        float travel = 0; // how far it moves before stopping short
        Vec3 normal{0, 1, 0};
    };

    const btConvexShape& capsule() const {
        return *static_cast<const btConvexShape*>(entry_.shape.get());
    }

    // Casts a little past the motion, so that a surface within the skin of
    // where the move ends counts as met (and the skin is kept however small
    // the steps that approach it).
    Hit sweep(Vec3 from, Vec3 motion) const {
        Hit hit;
        const float length = glm::length(motion);
        if (!(length > tiny)) {
            return hit;
        }
        const Vec3 direction = motion / length;
        const float reach = length + skin_;
        WalkerSweep filter(world_, slot_, direction);
        world_.world_->convexSweepTest(&capsule(), toBullet(from, entry_.rotation),
                                       toBullet(from + direction * reach, entry_.rotation), filter);
        hit.travel = length;
        if (!filter.found) {
            return hit;
        }
        hit.found = true;
        hit.normal = filter.normal;
        // Stop `skin` short of the surface, measured along its normal; a
        // glancing approach backs off no more than twice the skin.
        const float approach = std::max(-glm::dot(direction, filter.normal), 0.5f);
        hit.travel =
            std::clamp(filter.m_closestHitFraction * reach - skin_ / approach, 0.0f, length);
        return hit;
    }

    void note(Vec3 normal) {
        if (normal.y >= walkable_) {
            flags_ = flags_ | CollisionFlags::Below;
        } else if (normal.y <= ceilingBelow) {
            flags_ = flags_ | CollisionFlags::Above;
        } else {
            flags_ = flags_ | CollisionFlags::Sides;
        }
    }

    // Moves by `motion`, sliding along what it meets; `level` keeps a walk
    // across from climbing what is too steep to stand on. On ground it stops
    // when `stopOnGround`. Returns the last surface met, or none.
    Hit slide(Vec3 motion, bool level, bool stopOnGround = false) {
        Hit last;
        for (int pass = 0; pass < slidePasses && !flat(motion); ++pass) {
            const Hit hit = sweep(position_, motion);
            const float length = glm::length(motion);
            const Vec3 direction = motion / length;
            position_ += direction * hit.travel;
            if (!hit.found) {
                break;
            }
            last = hit;
            note(hit.normal);
            if (stopOnGround && hit.normal.y >= walkable_) {
                break;
            }
            Vec3 rest = direction * (length - hit.travel);
            Vec3 along = hit.normal;
            if (level && hit.normal.y < walkable_ && hit.normal.y > ceilingBelow) {
                along = Vec3(hit.normal.x, 0.0f, hit.normal.z);
                along = flat(along) ? hit.normal : glm::normalize(along);
            }
            rest -= along * glm::dot(rest, along);
            if (level && hit.normal.y < walkable_) {
                rest.y = std::min(rest.y, 0.0f);
            }
            motion = rest;
        }
        return last;
    }

    // Across at its own height; a wall in the way is tried once more from
    // the step offset up, kept only when it lands on ground further on.
    void moveAcross(Vec3 across) {
        const Vec3 start = position_;
        const CollisionFlags before = flags_;
        slide(across, true);
        const bool blocked =
            hasFlag(flags_, CollisionFlags::Sides) && !hasFlag(before, CollisionFlags::Sides);
        if (!blocked || stepOffset_ <= 0.0f) {
            return;
        }
        const Vec3 level = position_;
        const CollisionFlags levelFlags = flags_;
        position_ = start;
        const Hit up = sweep(position_, Vec3(0, stepOffset_, 0));
        const float rise = up.travel;
        position_.y += rise;
        flags_ = before;
        slide(across, true);
        const Hit landing = sweep(position_, Vec3(0, -(rise + skin_ * 2.0f), 0));
        position_.y -= landing.travel;
        const auto progress = [&](Vec3 p) {
            return glm::length(Vec3(p.x - start.x, 0.0f, p.z - start.z));
        };
        if (landing.found && landing.normal.y >= walkable_ &&
            progress(position_) > progress(level) + 1e-3f) {
            flags_ = without(flags_, CollisionFlags::Sides) | CollisionFlags::Below;
            return;
        }
        position_ = level;
        flags_ = levelFlags;
    }

    // Down by the falling part of the motion; a walker that stood on ground
    // and walked on also follows the ground down by up to the step offset.
    void moveDown(float fall, bool walked) {
        if (fall > 0.0f) {
            slide(Vec3(0, -fall, 0), false, true);
        }
        if (!walked || !wasGrounded_ || hasFlag(flags_, CollisionFlags::Below) ||
            stepOffset_ <= 0.0f) {
            return;
        }
        const Hit ground = sweep(position_, Vec3(0, -stepOffset_, 0));
        if (ground.found && ground.normal.y >= walkable_) {
            position_.y -= ground.travel;
            flags_ = flags_ | CollisionFlags::Below;
        }
    }

    // Ground within a little more than the skin counts as under the feet.
    void lookUnderFeet() {
        if (hasFlag(flags_, CollisionFlags::Below)) {
            return;
        }
        const Hit ground = sweep(position_, Vec3(0, -(skin_ * 2.0f + 0.01f), 0));
        if (ground.found && ground.normal.y >= walkable_) {
            flags_ = flags_ | CollisionFlags::Below;
        }
    }

    // Out of what the capsule overlaps, deepest first, a few times over.
    void pushOut() {
        btRigidBody* own = entry_.object.get();
        if (own == nullptr) {
            return;
        }
        for (int pass = 0; pass < slidePasses; ++pass) {
            own->setWorldTransform(toBullet(position_, entry_.rotation));
            WalkerPushOut out(world_, slot_, own);
            world_.world_->contactTest(own, out);
            if (out.deepest <= 0.0f) {
                break;
            }
            position_ += out.way * (out.deepest + skin_ * 0.5f);
        }
        own->setWorldTransform(toBullet(position_, entry_.rotation));
    }

    // The lowest point of the capsule never lies below a height field's
    // surface: whatever a sweep missed, the ground holds.
    void staySurfaced() {
        const float reach = std::max(entry_.scaled.halfHeight - entry_.scaled.radius, 0.0f);
        const float below =
            std::abs((entry_.rotation * Vec3(0, 1, 0)).y) * reach + entry_.scaled.radius;
        for (int slot = 0; slot < static_cast<int>(world_.colliders_.size()); ++slot) {
            const World::ColliderEntry& e = world_.colliders_[slot];
            if (e.state != World::SlotState::Live ||
                e.scaled.kind != ColliderShape::Kind::HeightField ||
                !world_.walkerMayHit(slot_, slot)) {
                continue;
            }
            const Vec3 fromCorner = position_ - (e.position - e.scaled.center);
            float surface = 0.0f;
            if (!surfaceHeight(e.scaled, fromCorner.x, fromCorner.z, surface)) {
                continue;
            }
            const float lowest = fromCorner.y - below;
            if (lowest < surface) {
                position_.y += surface - lowest + skin_;
                flags_ = flags_ | CollisionFlags::Below;
            }
        }
    }

    void placeOwnObject() {
        Transform& t = entry_.collider->transform();
        t.setPosition(position_ - entry_.rotation * entry_.scaled.center);
        entry_.position = position_;
        if (entry_.object) {
            entry_.object->setWorldTransform(toBullet(position_, entry_.rotation));
            world_.world_->updateSingleAabb(entry_.object.get());
        }
    }

    World& world_;
    int slot_;
    World::ColliderEntry& entry_;
    float skin_;
    float stepOffset_;
    float walkable_;
    bool wasGrounded_;
    Vec3 position_;
    CollisionFlags flags_ = CollisionFlags::None;
};

World::WalkResult World::walk(int slot, Vec3 motion, const WalkSettings& settings) {
    ColliderEntry& e = colliders_[slot];
    if (e.state != SlotState::Live || !e.walker || e.scaled.kind != ColliderShape::Kind::Capsule ||
        !e.shape) {
        return WalkResult{};
    }
    return Walk(*this, slot, settings).run(motion);
}

bool World::walkerMayHit(int walker, int slot) const {
    const ColliderEntry& e = colliders_[slot];
    return slot != walker && e.state == SlotState::Live && !e.trigger &&
           walkerMayMeet(walker, slot) && !ignored(*colliders_[walker].collider, *e.collider);
}

bool World::walkerPushedOutBy(int walker, int slot) const {
    const ColliderEntry& e = colliders_[slot];
    return e.body == nullptr && !e.walker && walkerMayHit(walker, slot);
}

bool World::walkerMayHitBody(int walker, int body) const {
    const std::vector<int>& parts = bodies_[body].parts;
    return std::any_of(parts.begin(), parts.end(),
                       [&](int part) { return walkerMayHit(walker, part); });
}

} // namespace eng::bullet
