#pragma once
// The Bullet side of the physics world: one Bullet object per collider that
// follows its transform (static colliders, a kinematic body's colliders,
// triggers), and one per dynamic body, whose solid colliders form its
// compound shape (a lone collider at the body's own pose is its shape itself). Colliders are named
// by slot; a slot outlives its collider's leaving (it is "departed") until the world has sent that
// collider's exits.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldShape.h"
#include "engine/physics/bullet/Shapes.h"
#include "engine/physics/bullet/SteppedWorld.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace eng {
class Collider;
class RigidBody;
} // namespace eng

namespace eng::bullet {

class World final : private btOverlapFilterCallback {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Swaps in a fresh Bullet world; every collider and body joins it again.
    void rebuild();

    // Joins a collider (or brings back a departed one): its slot.
    int addCollider(Collider& collider);
    // The collider leaves the simulation; its slot waits for its exits.
    void departCollider(int slot, bool destroyed);
    void releaseSlot(int slot);
    // The departed slots; with `goingOnly`, those whose collider is being
    // destroyed (or is gone).
    void departedSlots(std::vector<int>& out, bool goingOnly) const;
    // The collider in a slot, live or departed, while it exists.
    Collider* colliderAt(int slot) const;
    RigidBody* bodyOf(int slot) const;
    std::size_t liveColliders() const;

    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);

    // Brings Bullet in line with the scene: attachments, shapes, poses. For a
    // step it also applies moves, forces and gravity (and reads `dt`).
    void prepare(bool forStep, float dt, Vec3 gravity);
    // The same without moves or forces, when anything may have changed since;
    // with only transforms moved, only the colliders they carry follow.
    void prepareForQuery(Vec3 gravity);
    void simulate(float dt);
    void writeBack(float dt);
    void collectTouches(std::vector<Touch>& touches) const;

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* nearest,
                 std::vector<RaycastHit>* all);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                    RaycastHit& hit);
    // The solid colliders whose shapes hold the point, in slot order.
    void collidersAt(Vec3 point, int layerMask, std::vector<Collider*>& out) const;
    // Bullet's stock closest-hit queries, unfiltered (the benchmarks' floor).
    bool rawRayTest(Vec3 from, Vec3 to) const;
    bool rawSphereSweep(Vec3 from, Vec3 to, float radius, int layerMask);
    // Puts a collider's own Bullet object at a pose, nothing else (its floor's move).
    void rawPlace(int slot, Vec3 position, Quat rotation);

    void setIgnored(const Collider& a, const Collider& b, bool ignore);
    bool ignored(const Collider& a, const Collider& b) const;
    void forget(const Collider& collider);

    // A character controller's move (Walker.cpp): where its shape's centre
    // ends and what it met. The world must be prepared for queries.
    struct WalkSettings {
        float slopeLimit = 45.0f;
        float stepOffset = 0.3f;
        float skinWidth = 0.08f;
        bool wasGrounded = false;
    };
    struct WalkResult {
        Vec3 moved{0}; // how far its centre went
        CollisionFlags flags = CollisionFlags::None;
    };
    WalkResult walk(int slot, Vec3 motion, const WalkSettings& settings);

    // Every live solid collider with no body (character controllers aside).
    void forEachStatic(const std::function<void(const WorldShape&)>& visit) const;

private:
    enum class SlotState : std::uint8_t { Free, Live, Departed };

    struct ColliderEntry {
        SlotState state = SlotState::Free;
        Collider* collider = nullptr; // while live
        Ref<Collider> handle;         // while departed too
        bool destroyed = false;
        RigidBody* body = nullptr; // the body it was attached to at the last prepare
        int bodySlot = -1;         // a solid part of this dynamic body
        int childIndex = -1;       // its place in that body's compound
        bool trigger = false;
        bool walker = false; // a character controller: never part of a body
        bool moved = false;  // a collider with no body that its transform has moved
        ColliderShape described;
        Vec3 scale{1};
        ScaledShape scaled;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> object; // its own Bullet object, when not a part
        Vec3 position{0};                    // world pose of the shape's centre
        Quat rotation{1, 0, 0, 0};
        bool posed = false;         // position and rotation follow the transform...
        std::uint32_t poseSeen = 0; // ...as of this pose version of it
        Vec3 partPosition{0};       // the same in its dynamic body's frame, as its compound has it
        Quat partRotation{1, 0, 0, 0};
        std::uint64_t heightsSeen = 0; // a height field's data change count as last followed
    };

    struct BodyEntry {
        RigidBody* body = nullptr; // nullptr: a free slot
        bool dynamic = false;      // as built
        bool dirty = true;         // its Bullet body must be rebuilt
        float mass = 1.0f;
        std::vector<int> parts;                    // collider slots, in compound order
        std::unique_ptr<btCompoundShape> compound; // none for a lone part at the body's pose
        std::unique_ptr<btRigidBody> object;       // dynamic only
        Vec3 position{0};                          // its transform as last seen
        Quat rotation{1, 0, 0, 0};
        Vec3 stepPosition{0}; // as of the last step, for a kinematic body's velocity
        Quat stepRotation{1, 0, 0, 0};
        bool partsMoved = true; // a part's world pose changed since its compound followed
        bool reportedBadMass = false;
    };

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    bool mayMeet(int a, int b) const;
    static bool passThrough(const RigidBody* a, const RigidBody* b);
    bool mayMeetBody(int collider, int body) const;
    int colliderOf(const btCollisionObject* object, int part) const;
    Vec3 velocityOf(int slot) const;

    void makeBulletWorld();
    void dropBulletWorld();
    bool refreshShape(int slot);
    void noteProblem(int slot, const std::string& problem) const;
    void updatePose(int slot);
    void attach(int slot);
    void makeObject(int slot);
    void detach(int slot);
    void reattach();
    // `shapes`: check its shape even if its transform has not moved.
    void syncCollider(int slot, bool shapes);
    void syncBodies(bool forStep, float dt, Vec3 gravity);
    void followHeights(int slot);
    std::uint64_t structureChanges() const;

    void removeBodyObject(BodyEntry& body);
    float usableMass(BodyEntry& body);
    btVector3 inertiaOf(const BodyEntry& body, float mass) const;
    bool atBodyPose(const ColliderEntry& part, const BodyEntry& body) const;
    void rebuildBody(int bodySlot);
    void checkMode(BodyEntry& body);
    void syncParts(BodyEntry& body);
    void followTeleport(BodyEntry& body);
    void applyMoves();
    void applyForces(BodyEntry& body, float dt, Vec3 gravity);

    bool mayBeHit(int slot, int layerMask) const;
    bool rayMayHit(int slot, Vec3 origin, int layerMask) const;
    bool overlapsSphere(int slot, Vec3 center, float radius) const;
    // `part`: Bullet's shape part or triangle index of the hit.
    void fillHit(int slot, Vec3 point, Vec3 normal, float distance, RaycastHit& hit,
                 int part = -1) const;

    friend class RayFilter;
    friend class SphereFilter;
    friend class Walk;
    friend class WalkerSweep;
    friend class WalkerPushOut;
    // What a character controller's capsule is stopped by.
    bool walkerMayHit(int walker, int slot) const;
    bool walkerMayHitBody(int walker, int body) const;
    // What a walker overlapping it is pushed out of: fixed geometry only.
    bool walkerPushedOutBy(int walker, int slot) const;
    bool walkerMayMeet(int walker, int slot) const;

    // Bullet's own sphere-box and box-box tests, in place of the general
    // convex one its default configuration picks for these pairs.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
    btBoxBoxCollisionAlgorithm::CreateFunc boxBox_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SteppedWorld> world_;
    btSphereShape placeholder_{0.1f}; // the shape of a dynamic body with no solid part

    std::vector<ColliderEntry> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<int> freeBodies_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;
    std::vector<std::uint32_t> rawLayerBits_; // the layer-only floor's table
    std::uint64_t rawLayersSeen_ = ~std::uint64_t{0};
    bool attachmentsDirty_ = true;
    std::uint64_t seenStructure_ = 0;
    std::uint64_t seenTransforms_ = ~std::uint64_t{0};
};

} // namespace eng::bullet
