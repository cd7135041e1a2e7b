#pragma once
// The physics of the running engine: a Bullet world per loaded scene, which
// the kept objects' colliders join too, stepped by the engine's fixed step.
//
// Colliders and bodies join in their enabled hook and leave in their disabled
// hook; nothing scans the scene. Each step: forces and moves are applied,
// colliders follow their transforms, Bullet steps once, dynamic bodies write
// their poses back, and the contact hooks go out in scene order.
//
// A collider that leaves while touching (deactivated, disabled) sends its
// exits at the next step; one being destroyed sends them as it goes, at the
// end of the frame (or with its scene), while it still exists.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldShape.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class CharacterController;
class Collider;
class GameObject;
class RigidBody;
enum class CollisionFlags : std::uint8_t;
namespace bullet {
class World;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that colliders, bodies and the Physics queries use; the
    // running engine binds its own. Without one they take part in nothing.
    static PhysicsWorld* current() { return current_; }
    static void bind(PhysicsWorld* world) { current_ = world; }

    // A fresh Bullet world for a scene being loaded: the colliders that still
    // take part (the kept objects') join it; contacts between them go on.
    void beginScene();
    // One physics step of `dt` seconds, contact hooks included.
    void step(float dt);
    // The exits owed by colliders being destroyed, sent while they still exist.
    void sendExitsOfDestroyed();

    // From the colliders' and bodies' own hooks.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void forgetCollider(const Collider& collider);
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);

    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                    std::vector<RaycastHit>& hits);
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask);
    void collidersAt(Vec3 point, int layerMask, std::vector<Collider*>& found);
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool ignoresCollision(const Collider& a, const Collider& b) const;

    // Sweeps a character controller's capsule by `motion`, sliding along what
    // it meets, and places its object where it stops (see CharacterController).
    CollisionFlags moveCharacter(CharacterController& controller, Vec3 motion);

    // Visits, in no set order, every static collider taking part: solid, with
    // no body, at its current pose (a character controller is not static).
    // The terrain's height field is among them; mesh colliders are not (there
    // is no WorldShape kind for them yet). Read-only: the visitor must
    // not add, remove or move colliders.
    void forEachStaticCollider(const std::function<void(const WorldShape&)>& visit);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity) { gravity_ = gravity; }

    // For benchmarks: the same segment or sweep straight through Bullet's own
    // closest-hit query on this world, with none of the engine's filtering
    // (triggers, starting inside) and no hit record; true on a hit. It is the
    // floor the engine's casts are measured against. A sweep given a layer
    // mask tests only the layer of each object Bullet offers, from a table
    // made once and kept while the colliders stay the same.
    bool rawRayTest(Vec3 from, Vec3 to);
    bool rawSphereSweep(Vec3 from, Vec3 to, float radius, int layerMask = Physics::allLayers);
    // For benchmarks too: one Bullet step of `dt` of this world as it stands,
    // with none of the engine's work round it (no moves or forces applied, no
    // pose written back, no contact gathered, no hook sent, not counted in
    // stepCount()): the floor the engine's step is measured against. As for
    // the casts, colliders moved since the last step or query are first put
    // where their transforms are.
    void rawStep(float dt);
    // For benchmarks too: a collider's own Bullet object put straight at a
    // world pose, with none of the engine's following and its transform left
    // as it is (the raw floor's move). A part of a dynamic body is not moved.
    void rawPlace(const Collider& collider, Vec3 position, Quat rotation);
    // For benchmarks: each ray and sphere cast asked of this world, as the
    // segment and sweep Bullet is given (a ray's radius is below 0), added to
    // `log` while one is set; nullptr stops.
    struct CastRecord {
        Vec3 from{0};
        Vec3 to{0};
        float radius = -1.0f;
        int layerMask = Physics::allLayers;
    };
    void recordCasts(std::vector<CastRecord>* log) { castLog_ = log; }

    // For tests and tools: colliders taking part, pairs in touch, steps run.
    std::size_t colliderCount() const;
    std::size_t touchingPairs() const { return tracker_.touching(); }
    std::uint64_t stepCount() const { return steps_; }

private:
    void dispatch(std::vector<ContactEvent>& events);
    void dispatchEvent(const ContactEvent& event);
    void sendTo(GameObject& receiver, const ContactEvent& event, Collider& other,
                RigidBody* otherBody, bool sideA);
    static void sendTrigger(Behaviour& to, ContactHook hook, Collider& other);
    static void sendCollision(Behaviour& to, ContactHook hook, Collision& collision);

    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<bullet::World> bullet_;
    ContactTracker tracker_;
    std::vector<Touch> touches_;
    std::vector<ContactEvent> events_;
    std::vector<int> released_;
    Collision collision_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t steps_ = 0;
    std::vector<CastRecord>* castLog_ = nullptr;
};

} // namespace eng
