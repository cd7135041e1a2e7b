/*
 * Mirrors the scene's colliders and rigid bodies in a Bullet world and carries the results of each
 * step back. Colliders and bodies live in slots that Bullet objects refer to by index: a collider
 * is either a part of a dynamic body's object or has a kinematic object of its own. A step runs
 * prepare, simulate and writeBack, after which collectTouches reads the contacts Bullet kept;
 * queries call prepareForQuery, which does only as much of that preparation as has become stale.
 * Changes in the scene are noticed through dirty flags and change counters, so most work is put
 * off until the next preparation.
 */
#include "engine/physics/bullet/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/terrain/TerrainData.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

namespace eng::bullet {
namespace {

// Every Bullet object takes part in every pair test; the world's own filter
// decides. A dynamic body with no solid part is in none.
constexpr int everything = -1;
constexpr int normalGroup = 1;

// The object's world scale, axis by axis (rotations between levels ignored).
Vec3 lossyScale(const Transform& t) {
    // Multiplies up the chain of parents: a local scale of (1, 3, 1) under a parent scaled (2, 1,
    // 1) gives (2, 3, 1).
    Vec3 scale = t.localScale();
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        scale *= p->localScale();
    }
    return scale;
}

std::string where(const Component& c) {
    return std::string(c.typeName()) + " on '" + c.gameObject().path() + "'";
}

// Bit for bit, so that a value that is not a number still equals itself.
bool sameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<std::array<std::uint32_t, 3>>(a) ==
           std::bit_cast<std::array<std::uint32_t, 3>>(b);
}

// Edited heights are not looked for here, since their shape reads them in place; followHeights
// handles those by their change count.
bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && sameBits(a.size, b.size) && sameBits(a.center, b.center) &&
           a.heights == b.heights && a.mesh == b.mesh && a.meshChanges == b.meshChanges;
}

// The turn from `from` to `to` as an angular velocity over dt.
Vec3 angularVelocityBetween(Quat from, Quat to, float dt) {
    Quat delta = glm::normalize(to * glm::inverse(from));
    // A quaternion and its negative are the same turn, but a negative w measures it the long way
    // round: w = -0.5 would give 240 degrees, and flipped to 0.5 it gives 120.
    if (delta.w < 0.0f) {
        delta = -delta;
    }
    // Rounding can leave w slightly above 1, where acos has no value, hence the clamp.
    const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const Vec3 axis(delta.x, delta.y, delta.z);
    const float length = glm::length(axis);
    // With next to no turn there is no axis to divide by. Otherwise a quarter turn in 0.02 s gives
    // 1.571 / 0.02, about 78.5 radians per second.
    if (length < 1e-9f || dt <= 0.0f) {
        return Vec3(0);
    }
    return axis / length * (angle / dt);
}

// Moved by the engine, never by Bullet; Bullet takes its velocity from how
// far it moved in a step, and never lets it sleep.
void makeKinematic(btRigidBody& object, bool trigger) {
    // An object built with zero mass is marked static by Bullet. That flag has to go, or it would
    // count as something that does not move and has no velocity.
    int flags = object.getCollisionFlags();
    flags &= ~btCollisionObject::CF_STATIC_OBJECT;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A trigger still gets contact points, which collectTouches reads, but the solver pushes
    // nothing because of them.
    if (trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    object.setActivationState(DISABLE_DEACTIVATION);
}

} // namespace

// --- the world ----------------------------------------------------------------

World::World() {
    // This one is registered for pairs with the box first, the reverse of the sphere-first order
    // sphereBox_ is registered for; the flag tells its algorithm so.
    boxSphere_.m_swapped = true;
    makeBulletWorld();
}

World::~World() {
    dropBulletWorld();
}

// Each part is handed raw pointers to those made before it, so the order matters here, and
// dropBulletWorld takes them down in reverse. The registered create functions are members of this
// object, and the dispatcher only points to them.
void World::makeBulletWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &sphereBox_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &boxSphere_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // From here on Bullet asks this object whether two proxies may form a pair at all, before any
    // pair is stored.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(this);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                            configuration_.get());
    world_->setGravity(btVector3(0, 0, 0)); // each dynamic body gets its own at each step
}

// Objects are taken out while the world and its broadphase still exist, because removal frees
// their proxies there. The rigid bodies and shapes themselves stay in their entries, which is what
// lets rebuild put them into a new world.
void World::dropBulletWorld() {
    for (ColliderEntry& e : colliders_) {
        if (e.object) {
            world_->removeRigidBody(e.object.get());
        }
    }
    for (BodyEntry& b : bodies_) {
        if (b.object) {
            world_->removeRigidBody(b.object.get());
        }
    }
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

// Swaps in a fresh Bullet world with the same rigid bodies. Pairs, kept contacts and solver state
// go with the old one; objects are added in slot order, colliders before bodies.
void World::rebuild() {
    dropBulletWorld();
    makeBulletWorld();
    for (ColliderEntry& e : colliders_) {
        if (e.object) {
            world_->addRigidBody(e.object.get(), normalGroup, everything);
        }
    }
    for (BodyEntry& b : bodies_) {
        if (b.object) {
            const bool solid = !b.parts.empty();
            world_->addRigidBody(b.object.get(), solid ? normalGroup : 0, solid ? everything : 0);
        }
    }
    // Ignored pairs are stored as two 64-bit keys, each split into its upper and lower 32 bits to
    // look the object up: 0x0000000500000002 resolves (5, 2). A pair goes as soon as either object
    // no longer resolves.
    std::erase_if(ignored_, [](const auto& pair) {
        auto alive = [](std::uint64_t key) {
            return Object::resolve(std::uint32_t(key >> 32), std::uint32_t(key)) != nullptr;
        };
        return !alive(pair.first) || !alive(pair.second);
    });
    attachmentsDirty_ = true;
}

// --- colliders ----------------------------------------------------------------

int World::addCollider(Collider& collider) {
    // A collider that left and came back before its slot was released takes up the same slot
    // again, with its entry kept. The handle is compared too, since the slot number alone could by
    // now belong to another collider.
    int slot = collider.worldSlot();
    const bool revived = slot >= 0 && slot < static_cast<int>(colliders_.size()) &&
                         colliders_[slot].state == SlotState::Departed &&
                         colliders_[slot].handle.get() == &collider;
    if (!revived) {
        if (freeColliders_.empty()) {
            slot = static_cast<int>(colliders_.size());
            colliders_.emplace_back();
        } else {
            slot = freeColliders_.back();
            freeColliders_.pop_back();
        }
        colliders_[slot] = ColliderEntry{};
        colliders_[slot].handle = Ref<Collider>(collider);
    }
    ColliderEntry& e = colliders_[slot];
    e.state = SlotState::Live;
    e.collider = &collider;
    e.walker = componentCast<CharacterController>(&collider) != nullptr;
    e.destroyed = false;
    collider.setWorldSlot(slot);
    const int layer = collider.gameObject().layer;
    if (layer < 0 || layer > 31) {
        Debug::logError(where(collider) + ": layer " + std::to_string(layer) +
                        " is outside 0..31; the physics queries treat it as layer 0");
    }
    // The shape comes before attach, which needs the scaled centre for the pose and the Bullet
    // shape for the object.
    refreshShape(slot);
    attach(slot);
    attachmentsDirty_ = true; // a body above may not have joined yet
    return slot;
}

// Takes the collider out of Bullet at once but keeps the slot reserved, so that touches recorded
// under this number can still be resolved through the handle. The slot becomes reusable only in
// releaseSlot.
void World::departCollider(int slot, bool destroyed) {
    ColliderEntry& e = colliders_[slot];
    detach(slot);
    e.state = SlotState::Departed;
    e.collider = nullptr;
    e.destroyed = destroyed;
}

void World::releaseSlot(int slot) {
    ColliderEntry& e = colliders_[slot];
    // A slot whose collider has come back in the meantime is Live again and must not be freed.
    if (e.state != SlotState::Departed) {
        return;
    }
    // The collider's own slot number is cleared only if it still names this slot.
    if (Collider* c = e.handle.get(); c != nullptr && c->worldSlot() == slot) {
        c->setWorldSlot(-1);
    }
    e = ColliderEntry{};
    freeColliders_.push_back(slot);
}

// Lists the slots waiting for releaseSlot. With `goingOnly`, colliders that merely left the world
// while their object lives on are passed over.
void World::departedSlots(std::vector<int>& out, bool goingOnly) const {
    out.clear();
    for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot) {
        const ColliderEntry& e = colliders_[slot];
        if (e.state != SlotState::Departed) {
            continue;
        }
        const Collider* c = e.handle.get();
        // The order of the tests matters: the handle may have become null, and only after that
        // check can the collider be asked about itself and its object.
        const bool going =
            e.destroyed || c == nullptr || c->destroyPending() || c->gameObject().destroyPending();
        if (!goingOnly || going) {
            out.push_back(slot);
        }
    }
}

// For a departed slot this may be null, when the collider no longer exists; a free slot gives null
// as well.
Collider* World::colliderAt(int slot) const {
    const ColliderEntry& e = colliders_[slot];
    if (e.state == SlotState::Live) {
        return e.collider;
    }
    return e.state == SlotState::Departed ? e.handle.get() : nullptr;
}

RigidBody* World::bodyOf(int slot) const {
    return colliders_[slot].body;
}

std::size_t World::liveColliders() const {
    return static_cast<std::size_t>(
        std::count_if(colliders_.begin(), colliders_.end(),
                      [](const ColliderEntry& e) { return e.state == SlotState::Live; }));
}

// Takes the collider's shape, trigger flag and scale; true when any changed.
bool World::refreshShape(int slot) {
    ColliderEntry& e = colliders_[slot];
    const ColliderShape described = e.collider->shape();
    const Vec3 scale = lossyScale(e.collider->transform());
    const bool trigger = e.collider->isTrigger;
    // A new entry has no shape yet, so the first call builds one whatever the values are. A
    // collider that returns unchanged keeps the shape it had.
    if (e.shape && sameShape(described, e.described) && sameBits(scale, e.scale) &&
        trigger == e.trigger) {
        return false;
    }
    e.described = described;
    e.scale = scale;
    e.trigger = trigger;
    e.scaled = scaleShape(described, scale);
    if (!e.scaled.problem.empty()) {
        noteProblem(slot, e.scaled.problem);
    }
    // After a true result the collider must be attached anew: a Bullet object made earlier was
    // given the shape replaced here. syncCollider does so.
    e.shape = makeShape(e.scaled);
    // The count as of now is the baseline from which followHeights notices later edits.
    e.heightsSeen = e.scaled.heights ? e.scaled.heights->heightChangeCount() : 0;
    return true;
}

void World::noteProblem(int slot, const std::string& problem) const {
    Debug::logError(where(*colliders_[slot].collider) + ": " + problem +
                    "the physics uses safe values instead");
}

void World::updatePose(int slot) {
    ColliderEntry& e = colliders_[slot];
    const Transform& t = e.collider->transform();
    e.rotation = t.rotation();
    // The stored position is that of the shape's centre, not of the object. An object at (3, 0, 0)
    // turned 90 degrees about z, with a scaled centre of (0, 1, 0), has its shape at (2, 0, 0).
    e.position = t.position() + e.rotation * e.scaled.center;
    e.posed = true;
    e.poseSeen = t.poseVersion(); // noted after the read, which left it fresh
    // The body is only told that something moved; syncParts works out later whether the part's
    // place within the body really changed.
    if (e.bodySlot >= 0) {
        bodies_[e.bodySlot].partsMoved = true;
    }
}

void World::attach(int slot) {
    // Decides where the collider lives in Bullet. Solid ones under a dynamic body become parts of
    // its object; walkers, triggers, height fields, triangle meshes and colliders without a
    // dynamic body get their own kinematic object. Expects the slot to be detached already.
    ColliderEntry& e = colliders_[slot];
    RigidBody* body = e.walker ? nullptr : e.collider->attachedRigidbody();
    if (body != nullptr && body->worldSlot() < 0) {
        body = nullptr; // it has not joined yet: the collider follows its transform till then
    }
    if (e.body != nullptr && body == nullptr) {
        e.moved = true; // it was moving with its body; it keeps meeting what it meets
    }
    e.body = body;
    updatePose(slot);
    if (body != nullptr && bodies_[body->worldSlot()].dynamic && !e.trigger &&
        !staysApart(e.scaled)) {
        BodyEntry& b = bodies_[body->worldSlot()];
        e.bodySlot = body->worldSlot();
        // The body's current object no longer fits its list of parts, so it is dropped here and
        // syncBodies builds a new one.
        removeBodyObject(b);
        // Parts stay sorted by slot: adding 5 to {2, 7} gives {2, 5, 7}. The order of a compound's
        // children therefore does not depend on the order in which the colliders joined.
        b.parts.insert(std::upper_bound(b.parts.begin(), b.parts.end(), slot), slot);
        return;
    }
    makeObject(slot);
}

void World::makeObject(int slot) {
    ColliderEntry& e = colliders_[slot];
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get());
    e.object = std::make_unique<btRigidBody>(info);
    makeKinematic(*e.object, e.trigger);
    // A collider's own object carries its slot in the first index and -1 in the second; a dynamic
    // body's object does the reverse. colliderOf and the sweep filters tell them apart by this.
    e.object->setUserIndex(slot);
    e.object->setUserIndex2(-1);
    const btTransform pose = toBullet(e.position, e.rotation);
    e.object->setWorldTransform(pose);
    // Bullet measures a kinematic object's velocity from its interpolation pose to its world pose.
    // Left at the origin, the first step would see a jump from there as a huge velocity.
    e.object->setInterpolationWorldTransform(pose);
    world_->addRigidBody(e.object.get(), normalGroup, everything);
}

// Undoes attach, whichever of the two forms it took. `e.body` is left as it was, because attach
// compares it with the new body to notice that the collider has left one.
void World::detach(int slot) {
    ColliderEntry& e = colliders_[slot];
    if (e.object) {
        world_->removeRigidBody(e.object.get());
        e.object.reset();
    }
    if (e.bodySlot >= 0) {
        BodyEntry& b = bodies_[e.bodySlot];
        removeBodyObject(b);
        std::erase(b.parts, slot);
        e.bodySlot = -1;
        e.childIndex = -1;
    }
}

// Each collider's body as the scene now has it; those whose body (or whose
// place in it) changed move over.
void World::reattach() {
    for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot) {
        ColliderEntry& e = colliders_[slot];
        if (e.state != SlotState::Live) {
            continue;
        }
        RigidBody* body = e.walker ? nullptr : e.collider->attachedRigidbody();
        if (body != nullptr && body->worldSlot() < 0) {
            body = nullptr;
        }
        const bool part = body != nullptr && bodies_[body->worldSlot()].dynamic && !e.trigger &&
                          !staysApart(e.scaled);
        // A live collider may be in neither place, for example after removeBody took away the body
        // it was part of; it is attached even though its body now compares equal.
        const bool placed = e.object != nullptr || e.bodySlot >= 0;
        // The last test catches a body that changed mode: the body is the same, but a collider
        // that was a part now needs its own object, or the other way round.
        if (!placed || body != e.body || part != (e.bodySlot >= 0)) {
            detach(slot);
            attach(slot);
        }
    }
    attachmentsDirty_ = false;
    seenStructure_ = structureChanges();
}

// Heights changed under a height field: Bullet reads them in place, but the
// contact points it keeps from earlier steps lie on the old surface. Those no
// longer on it are dropped, so the next step finds the contacts afresh.
void World::followHeights(int slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.scaled.heights || !e.object || e.scaled.heights->heightChangeCount() == e.heightsSeen) {
        return;
    }
    e.heightsSeen = e.scaled.heights->heightChangeCount();
    // Within this of the surface a kept point still lies on it.
    constexpr float onSurface = 0.005f;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        // The height field may be either side of the manifold, and each side has its own local
        // point.
        const bool first = manifold->getBody0() == e.object.get();
        if (!first && manifold->getBody1() != e.object.get()) {
            continue;
        }
        // Runs from the last point down, because removing one moves the last point into the gap;
        // counting up would skip it.
        for (int p = manifold->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Contact points are relative to the shape's centre, while surfaceHeight measures from
            // the map's corner, so the scaled centre is added.
            const Vec3 fromCorner =
                toEngine(first ? point.m_localPointA : point.m_localPointB) + e.scaled.center;
            float surface = 0.0f;
            // A point kept at height 1.0 goes when the ground there is raised to 1.2, being 0.2
            // off. A point outside the map has no surface to compare with and stays.
            if (surfaceHeight(e.scaled, fromCorner.x, fromCorner.z, surface) &&
                std::abs(surface - fromCorner.y) > onSurface) {
                manifold->removeContactPoint(p);
            }
        }
    }
}

void World::syncCollider(int slot, bool shapes) {
    ColliderEntry& e = colliders_[slot];
    const bool moved = !e.posed || e.collider->transform().poseVersion() != e.poseSeen;
    // A moved transform also has its shape checked, since its scale may have changed with it.
    // After a new shape, attach reads the pose itself, so nothing further is needed.
    if ((shapes || moved) && refreshShape(slot)) {
        detach(slot);
        attach(slot);
        return;
    }
    followHeights(slot);
    if (!moved) {
        return; // the same transform state gives the same pose
    }
    const Vec3 position = e.position;
    const Quat rotation = e.rotation;
    updatePose(slot);
    // The version can go up without the pose changing, as when a transform is set to where it
    // already was; Bullet is then left alone.
    if (e.position == position && e.rotation == rotation) {
        return;
    }
    // A part of a dynamic body has no object of its own; its body's syncParts moves it instead.
    if (e.object) {
        // The interpolation pose stays where it was on purpose: its distance from the new pose
        // becomes the object's velocity in the next step.
        e.object->setWorldTransform(toBullet(e.position, e.rotation));
        world_->updateSingleAabb(e.object.get());
        if (e.body == nullptr && !e.moved) {
            // A collider with no body meets other such colliders once it moves.
            e.moved = true;
            // Bullet asks the pair filter only when a pair is formed. Refreshing the proxy drops
            // its pairs and has them formed again, now with `moved` set.
            world_->refreshBroadphaseProxy(e.object.get());
        }
    }
}

// The sum of both scenes' counters is only compared with the value last seen; its size means
// nothing. Without a runtime it is 0.
std::uint64_t World::structureChanges() const {
    Runtime* rt = Runtime::current();
    if (rt == nullptr) {
        return 0;
    }
    const Scene* loaded = rt->activeScene();
    return rt->persistentScene().structureChanges() +
           (loaded != nullptr ? loaded->structureChanges() : 0);
}

// --- bodies -------------------------------------------------------------------

void World::addBody(RigidBody& body) {
    // Only books the body into a slot, reusing the one freed last if there is one. Its Bullet
    // object is made by rebuildBody during a later preparation.
    int slot = 0;
    if (freeBodies_.empty()) {
        slot = static_cast<int>(bodies_.size());
        bodies_.emplace_back();
    } else {
        slot = freeBodies_.back();
        freeBodies_.pop_back();
    }
    BodyEntry& b = bodies_[slot];
    b = BodyEntry{};
    b.body = &body;
    b.dynamic = !body.isKinematic;
    // The step pose starts at the present pose, so that the first velocity measured for a
    // kinematic body does not count the way from the origin.
    b.position = b.stepPosition = body.transform().position();
    b.rotation = b.stepRotation = body.transform().rotation();
    body.setWorldSlot(slot);
    attachmentsDirty_ = true;
}

void World::removeBody(RigidBody& body) {
    const int slot = body.worldSlot();
    if (slot < 0) {
        return;
    }
    BodyEntry& b = bodies_[slot];
    removeBodyObject(b);
    for (int part : b.parts) {
        colliders_[part].bodySlot = -1;
        colliders_[part].childIndex = -1;
    }
    // This reaches further than the parts: triggers and other colliders with their own object
    // follow the body as well. Marked as moved, they keep meeting what they met before.
    for (ColliderEntry& e : colliders_) {
        if (e.body == &body) {
            e.body = nullptr;
            e.moved = true;
        }
    }
    b = BodyEntry{};
    freeBodies_.push_back(slot);
    body.setWorldSlot(-1);
    // Former parts now have no Bullet object at all until reattach gives them one.
    attachmentsDirty_ = true;
}

// The object goes before the compound it uses as its shape. The list of parts is kept, and `dirty`
// asks syncBodies to build the object again.
void World::removeBodyObject(BodyEntry& b) {
    if (b.object) {
        world_->removeRigidBody(b.object.get());
        b.object.reset();
    }
    b.compound.reset();
    b.dirty = true;
}

// Zero, negative, infinite and not-a-number masses all count as 1. The error is logged once, and
// again only if a good mass came in between.
float World::usableMass(BodyEntry& b) {
    const float mass = b.body->mass;
    if (std::isfinite(mass) && mass > 0.0f) {
        b.reportedBadMass = false;
        return mass;
    }
    if (!b.reportedBadMass) {
        b.reportedBadMass = true;
        Debug::logError(where(*b.body) + ": mass must be a positive number, not " +
                        std::to_string(mass) + "; the physics uses 1");
    }
    return 1.0f;
}

void World::rebuildBody(int bodySlot) {
    BodyEntry& b = bodies_[bodySlot];
    removeBodyObject(b);
    // Cleared after removeBodyObject, which sets it; the other way round the body would be rebuilt
    // at each preparation.
    b.dirty = false;
    // A kinematic body has no Bullet object: its colliders each have their own and follow the
    // scene.
    if (!b.dynamic) {
        return;
    }
    const Transform& t = b.body->transform();
    b.position = t.position();
    b.rotation = t.rotation();
    // Turns world poses into the body's frame: with an unrotated body at (10, 0, 0), a part at
    // (10, 1, 0) gets the part position (0, 1, 0).
    const Quat toBody = glm::inverse(b.rotation);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        ColliderEntry& part = colliders_[b.parts[i]];
        // The index equals the place in `parts` and, as children are added in that order below, in
        // the compound too. colliderOf relies on this to get from a child back to its collider.
        part.childIndex = static_cast<int>(i);
        part.partPosition = toBody * (part.position - b.position);
        part.partRotation = glm::normalize(toBody * part.rotation);
    }
    b.partsMoved = false;
    const bool solid = !b.parts.empty();
    // Bullet needs some shape even for a body without parts; such a body still moves under forces
    // but touches nothing.
    btCollisionShape* shape = &placeholder_;
    if (b.parts.size() == 1 && atBodyPose(colliders_[b.parts[0]], b)) {
        ColliderEntry& part = colliders_[b.parts[0]];
        part.partPosition = Vec3(0);
        part.partRotation = Quat(1, 0, 0, 0);
        shape = part.shape.get();
    } else if (solid) {
        b.compound = std::make_unique<btCompoundShape>(false);
        for (int slot : b.parts) {
            const ColliderEntry& part = colliders_[slot];
            b.compound->addChildShape(toBullet(part.partPosition, part.partRotation),
                                      part.shape.get());
        }
        shape = b.compound.get();
    }
    b.mass = usableMass(b);
    const btVector3 inertia = inertiaOf(b, b.mass);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserIndex(-1);
    b.object->setUserIndex2(bodySlot);
    // Without this Bullet would put a resting body to sleep, and forces or velocities set on it
    // later would not move it.
    b.object->setActivationState(DISABLE_DEACTIVATION);
    if (!solid) {
        b.object->setCollisionFlags(b.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    const btTransform pose = toBullet(b.position, b.rotation);
    b.object->setWorldTransform(pose);
    b.object->setInterpolationWorldTransform(pose);
    // A new Bullet object starts at rest, so a body rebuilt in mid-flight takes its velocities
    // over from the component.
    b.object->setLinearVelocity(toBullet(b.body->velocity()));
    b.object->setAngularVelocity(toBullet(b.body->angularVelocity()));
    world_->addRigidBody(b.object.get(), solid ? normalGroup : 0, solid ? everything : 0);
}

// True when a part's shape sits at its body's own pose (within rounding): the
// body can take that shape itself.
bool World::atBodyPose(const ColliderEntry& part, const BodyEntry& b) const {
    constexpr float near = 1e-6f;
    const Quat toBody = glm::inverse(b.rotation);
    const Vec3 offset = toBody * (part.position - b.position);
    const Quat turn = glm::normalize(toBody * part.rotation);
    // For a unit quaternion x, y and z are all zero exactly when there is no turn, whichever sign
    // w has, so w needs no test.
    return glm::length(offset) <= near && std::abs(turn.x) <= near && std::abs(turn.y) <= near &&
           std::abs(turn.z) <= near;
}

// A body's inertia as the compound of its parts gives it, so that a body of
// one part turns the same whether that part is its shape or in a compound.
btVector3 World::inertiaOf(const BodyEntry& b, float mass) const {
    btVector3 inertia(0, 0, 0);
    if (b.compound) {
        b.compound->calculateLocalInertia(mass, inertia);
    } else if (b.parts.empty()) {
        placeholder_.calculateLocalInertia(mass, inertia);
    } else {
        // A temporary compound of one child at the identity pose gives the same formula as the
        // real compound.
        btCompoundShape one(false, 1);
        one.addChildShape(btTransform::getIdentity(), colliders_[b.parts[0]].shape.get());
        one.calculateLocalInertia(mass, inertia);
    }
    return inertia;
}

// A body turned kinematic or dynamic: its colliders move over.
void World::checkMode(BodyEntry& b) {
    if (b.dynamic == !b.body->isKinematic) {
        return;
    }
    // Dropping the object also marks the body dirty, and the flag below has reattach move its
    // colliders before syncBodies gets to it.
    b.dynamic = !b.body->isKinematic;
    removeBodyObject(b);
    attachmentsDirty_ = true;
}

// Parts moved within their body (by game code) move in its compound too.
void World::syncParts(BodyEntry& b) {
    if (b.object == nullptr || !b.partsMoved) {
        return; // no part and not the body moved: their relative poses stand
    }
    b.partsMoved = false;
    if (!b.compound) {
        // The single part no longer sits at the body's pose, so the body cannot use its shape
        // directly. The slot is found from the entry's place in the array.
        if (!b.parts.empty() && !atBodyPose(colliders_[b.parts[0]], b)) {
            rebuildBody(static_cast<int>(&b - bodies_.data())); // it needs a compound now
        }
        return;
    }
    const Quat toBody = glm::inverse(b.rotation);
    bool changed = false;
    for (int slot : b.parts) {
        ColliderEntry& part = colliders_[slot];
        const Vec3 position = toBody * (part.position - b.position);
        const Quat rotation = glm::normalize(toBody * part.rotation);
        if (position != part.partPosition || rotation != part.partRotation) {
            part.partPosition = position;
            part.partRotation = rotation;
            // Moving the child in place keeps the body's object, and with it its velocity and
            // contacts.
            b.compound->updateChildTransform(part.childIndex, toBullet(position, rotation));
            changed = true;
        }
    }
    if (changed) {
        world_->updateSingleAabb(b.object.get());
    }
}

// Game code moved a dynamic body's transform: the body is placed there.
void World::followTeleport(BodyEntry& b) {
    const Transform& t = b.body->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // writeBack stored exactly what it read back from the transform, so any difference here was
    // made since then by something other than the step.
    if (position == b.position && rotation == b.rotation) {
        return;
    }
    b.position = position;
    b.rotation = rotation;
    // The parts' relative poses have to be checked against the new body pose.
    b.partsMoved = true;
    if (b.object) {
        const btTransform pose = toBullet(position, rotation);
        b.object->setWorldTransform(pose);
        // Both poses are set, so that Bullet takes this as a placement and not as travel.
        b.object->setInterpolationWorldTransform(pose);
        // The world-space inertia depends on the body's rotation, which may just have changed.
        b.object->updateInertiaTensor();
        world_->updateSingleAabb(b.object.get());
    }
}

// Requested moves go to the transform first. A dynamic body is then placed by followTeleport,
// while a kinematic one gets its velocity from the distance in writeBack.
void World::applyMoves() {
    for (BodyEntry& b : bodies_) {
        if (b.body == nullptr) {
            continue;
        }
        RigidBody::Pending& pending = b.body->pending();
        if (pending.position) {
            b.body->transform().setPosition(*pending.position);
            pending.position.reset();
        }
        if (pending.rotation) {
            b.body->transform().setRotation(*pending.rotation);
            pending.rotation.reset();
        }
    }
}

// Forces, impulses and velocity changes since the last step, as velocities.
void World::applyForces(BodyEntry& b, float dt, Vec3 gravity) {
    RigidBody::Pending& p = b.body->pending();
    // Requests made to a body that cannot take them are dropped, not saved for when it becomes
    // dynamic.
    if (b.object == nullptr || !b.dynamic) {
        p = RigidBody::Pending{};
        return;
    }
    btRigidBody& object = *b.object;
    const float mass = usableMass(b);
    if (mass != b.mass) {
        b.mass = mass;
        object.setMassProps(mass, inertiaOf(b, mass));
        object.updateInertiaTensor();
    }
    object.setGravity(toBullet(b.body->useGravity ? gravity : Vec3(0)));

    // A velocity set by game code replaces Bullet's, and everything else adds to it, regardless of
    // the order of the calls.
    Vec3 v = p.velocitySet ? b.body->velocity() : toEngine(object.getLinearVelocity());
    // With mass 2, an impulse of 4, a force of 10 and a step of 0.02 s, the velocity grows by 4 /
    // 2 + 10 / 2 * 0.02 = 2.1. Gravity is not included; Bullet applies it in the step.
    v += p.velocityChange + p.impulse / mass + (p.force / mass + p.acceleration) * dt;
    object.setLinearVelocity(toBullet(v));

    Vec3 w =
        p.angularVelocitySet ? b.body->angularVelocity() : toEngine(object.getAngularVelocity());
    // Torque and angular impulse go through the inverse inertia in world space, so the same push
    // turns a body differently about different axes. The angular velocity change and acceleration
    // below skip it.
    const btVector3 turn =
        object.getInvInertiaTensorWorld() * toBullet(p.angularImpulse + p.torque * dt);
    w += p.angularVelocityChange + p.angularAcceleration * dt + toEngine(turn);
    object.setAngularVelocity(toBullet(w));
    // Cleared so that each request acts in one step only.
    p = RigidBody::Pending{};
}

// --- the step -----------------------------------------------------------------

void World::prepare(bool forStep, float dt, Vec3 gravity) {
    if (forStep) {
        applyMoves();
    }
    // Modes are checked first because a change sets attachmentsDirty_, which is read just below.
    for (BodyEntry& b : bodies_) {
        if (b.body != nullptr) {
            checkMode(b);
        }
    }
    const bool restructured = attachmentsDirty_ || structureChanges() != seenStructure_;
    if (restructured) {
        reattach();
    }
    // Shapes are checked at each step and after any change of structure;
    // poses wherever a transform moved.
    const bool shapes = forStep || restructured;
    for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot) {
        if (colliders_[slot].state == SlotState::Live) {
            syncCollider(slot, shapes);
        }
    }
    // Bodies come after colliders: building or updating a compound uses the part poses refreshed
    // in the loop above.
    syncBodies(forStep, dt, gravity);
    // Noted last, so that the moves applied above do not look like new changes to the next query.
    seenTransforms_ = Transform::changeCount();
}

void World::syncBodies(bool forStep, float dt, Vec3 gravity) {
    for (int slot = 0; slot < static_cast<int>(bodies_.size()); ++slot) {
        BodyEntry& b = bodies_[slot];
        if (b.body == nullptr) {
            continue;
        }
        if (b.dirty) {
            rebuildBody(slot);
        } else if (b.dynamic) {
            // Part poses are worked out relative to the body's pose, so that has to be current
            // before syncParts runs. A rebuilt body has just read both.
            followTeleport(b);
            syncParts(b);
        }
        if (forStep) {
            // Comes last because a rebuild above may have made the very object that takes the
            // forces.
            applyForces(b, dt, gravity);
        }
    }
}

void World::prepareForQuery(Vec3 gravity) {
    // Three cases: a change of structure needs the full preparation, moved transforms only new
    // poses, and with neither nothing is done. Pending moves and forces are left for the next step
    // in each case.
    if (attachmentsDirty_ || structureChanges() != seenStructure_) {
        prepare(false, 0.0f, gravity);
    } else if (Transform::changeCount() != seenTransforms_) {
        for (BodyEntry& b : bodies_) {
            if (b.body != nullptr) {
                checkMode(b);
            }
        }
        if (attachmentsDirty_) {
            prepare(false, 0.0f, gravity); // a body changed mode: colliders move over
            return;
        }
        for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot) {
            if (colliders_[slot].state == SlotState::Live) {
                // Shapes are compared only for colliders whose transform moved, which keeps
                // queries between steps cheap.
                syncCollider(slot, false);
            }
        }
        syncBodies(false, 0.0f, gravity);
        seenTransforms_ = Transform::changeCount();
    }
}

void World::simulate(float dt) {
    world_->stepOnce(dt);
}

void World::writeBack(float dt) {
    for (BodyEntry& b : bodies_) {
        if (b.body == nullptr) {
            continue;
        }
        Transform& t = b.body->transform();
        if (b.dynamic && b.object) {
            const btTransform& pose = b.object->getWorldTransform();
            t.setPosition(toEngine(pose.getOrigin()));
            t.setRotation(toEngine(pose.getRotation()));
            // As read back, so that the next step sees no move by game code.
            b.position = t.position();
            b.rotation = t.rotation();
            b.body->takeVelocities(toEngine(b.object->getLinearVelocity()),
                                   toEngine(b.object->getAngularVelocity()));
        } else {
            const Vec3 position = t.position();
            const Quat rotation = t.rotation();
            // Kinematic bodies are moved from outside, so their velocity is the distance since the
            // last step over its length: from x = 1 to 1.1 in 0.02 s is 5 per second. A zero step
            // gives zero.
            b.body->takeVelocities(dt > 0.0f ? (position - b.stepPosition) / dt : Vec3(0),
                                   angularVelocityBetween(b.stepRotation, rotation, dt));
            b.position = position;
            b.rotation = rotation;
        }
        // Where the next step's distance is measured from.
        b.stepPosition = b.position;
        b.stepRotation = b.rotation;
    }
}

// --- contacts -----------------------------------------------------------------

int World::colliderOf(const btCollisionObject* object, int part) const {
    // An object with a collider slot belongs to that one collider, so `part` is not looked at; it
    // matters only for a compound, where it is the child's index.
    if (object->getUserIndex() >= 0) {
        return object->getUserIndex();
    }
    const int body = object->getUserIndex2();
    if (body < 0) {
        return -1;
    }
    const BodyEntry& b = bodies_[body];
    if (!b.compound) {
        return b.parts.empty() ? -1 : b.parts[0]; // its shape is its one part's
    }
    // An index that names no child gives -1, which callers treat as no collider.
    return part >= 0 && part < static_cast<int>(b.parts.size()) ? b.parts[part] : -1;
}

Vec3 World::velocityOf(int slot) const {
    // A part moves with its body, so it reports the body's linear velocity; spin is not added.
    const ColliderEntry& e = colliders_[slot];
    if (e.object) {
        return toEngine(e.object->getLinearVelocity());
    }
    if (e.bodySlot >= 0 && bodies_[e.bodySlot].object) {
        return toEngine(bodies_[e.bodySlot].object->getLinearVelocity());
    }
    return Vec3(0);
}

// The pairs of colliders in touch after the step. Solid pairs touch while
// Bullet keeps contact points for them; a pair with a trigger touches only
// while the shapes overlap.
void World::collectTouches(std::vector<Touch>& touches) const {
    touches.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        // Points are merged only with touches that this manifold added, so the search below starts
        // here.
        const std::size_t first = touches.size();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            int a = colliderOf(manifold->getBody0(), point.m_index0);
            int b = colliderOf(manifold->getBody1(), point.m_index1);
            if (a < 0 || b < 0 || a == b) {
                continue;
            }
            const bool trigger = colliders_[a].trigger || colliders_[b].trigger;
            // Bullet also keeps points for shapes a small gap apart, with a positive distance;
            // zero or less means they meet.
            if (trigger && point.getDistance() > 0.0f) {
                continue;
            }
            // With the lower slot first, (7, 3) and (3, 7) are the same touch. It comes before the
            // velocities are read, so each goes with its own collider.
            if (a > b) {
                std::swap(a, b);
            }
            if ((colliders_[a].bodySlot >= 0 || colliders_[b].bodySlot >= 0) &&
                ignored(*colliders_[a].collider, *colliders_[b].collider)) {
                // Parts of one dynamic body share its Bullet object: the
                // pair filter could not leave out an ignored part alone.
                continue;
            }
            auto it =
                std::find_if(touches.begin() + static_cast<std::ptrdiff_t>(first), touches.end(),
                             [&](const Touch& t) { return t.a == a && t.b == b; });
            if (it == touches.end()) {
                Touch t;
                t.a = a;
                t.b = b;
                t.trigger = trigger;
                t.velocityA = velocityOf(a);
                t.velocityB = velocityOf(b);
                touches.push_back(t);
                it = touches.end() - 1;
            }
            // The point recorded lies halfway between the two surfaces: heights of 1.00 and 0.98
            // give 0.99. It is the same whichever collider comes first, so the swap above needs no
            // correction.
            it->addPoint(
                (toEngine(point.getPositionWorldOnA()) + toEngine(point.getPositionWorldOnB())) *
                0.5f);
        }
    }
}

} // namespace eng::bullet
