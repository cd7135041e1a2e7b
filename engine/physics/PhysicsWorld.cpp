/*
 * Steps the simulation and turns what touched into hook calls on behaviours, and answers rays,
 * casts, point queries and character moves. A step runs the bullet world, hands its touches to the
 * tracker, and dispatches the resulting events in scene order. Queries bring the bullet world up
 * to date before they ask it anything. Colliders are named by slot throughout, and a departed
 * collider's slot is released only after its exits have been dispatched. The lists of touches,
 * events and slots are members, so their storage is reused from step to step.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace eng {
namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Kept objects come before the loaded scene's, each in scene order.
std::uint64_t sceneOrderOf(GameObject& o) {
    o.scene().objectsInOrder(); // brings the object's place up to date
    const std::uint64_t rank = o.scene().kind() == SceneKind::Persistent ? 0 : 1;
    // The rank sits from bit 52, the object's index from bit 20, and the low 20 bits are left for
    // a slot. Index 3 in the loaded scene with slot 5 gives (1 << 52) + (3 << 20) + 5, so
    // comparing two values compares rank, then object, then slot.
    return (rank << 52) | (std::uint64_t(o.orderIndex()) << 20);
}

std::uint64_t sceneOrderOf(Collider& c, int slot) {
    // The slot keeps several colliders on one object apart; the mask stops it from running into
    // the index bits.
    return sceneOrderOf(c.gameObject()) | (std::uint64_t(slot) & 0xFFFFF);
}

ContactHook hookOf(ContactPhase phase, bool trigger) {
    switch (phase) {
    case ContactPhase::Enter:
        return trigger ? ContactHook::TriggerEnter : ContactHook::CollisionEnter;
    case ContactPhase::Stay:
        return trigger ? ContactHook::TriggerStay : ContactHook::CollisionStay;
    case ContactPhase::Exit:
        break;
    }
    return trigger ? ContactHook::TriggerExit : ContactHook::CollisionExit;
}

// A walker's setting made usable: a value that is not a number, or out of
// its range, is reported naming the controller (once, until it is put right),
// and `fallback` is used.
float walkSetting(const CharacterController& c, std::uint8_t& reported, std::uint8_t bit,
                  const char* name, float value, float low, float high, float fallback) {
    if (std::isfinite(value) && value >= low && value <= high) {
        // Clearing the bit on a good value is what lets a later bad one be reported again.
        reported &= static_cast<std::uint8_t>(~bit);
        return value;
    }
    if ((reported & bit) != 0) {
        return fallback;
    }
    reported |= bit;
    Debug::logError("CharacterController on '" + c.gameObject().path() + "': " + name + " " +
                    std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                    std::to_string(high) + "; " + std::to_string(fallback) + " is used");
    return fallback;
}

// A ray or cast asked with values that are not numbers is refused, loudly.
bool usableQuery(std::string_view query, Vec3 origin, Vec3 direction, float maxDistance) {
    // An infinite distance passes, because the callers cut it to Physics::longestRay.
    if (finite(origin) && finite(direction) && !std::isnan(maxDistance)) {
        return true;
    }
    Debug::logError("Physics." + std::string(query) +
                    ": origin, direction and distance must be numbers; nothing is hit");
    return false;
}

} // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<bullet::World>()) {
    touches_.reserve(256);
    events_.reserve(256);
    released_.reserve(64);
    collision_.contactPoints.reserve(8);
}

PhysicsWorld::~PhysicsWorld() {
    // Another world may have become current by now, and its pointer must stay.
    if (current_ == this) {
        current_ = nullptr;
    }
}

void PhysicsWorld::beginScene() {
    bullet_->rebuild();
}

void PhysicsWorld::step(float dt) {
    ++steps_;
    // Colliders that left before this step send their exits with it.
    bullet_->departedSlots(released_, false);
    bullet_->prepare(true, dt, gravity_);
    bullet_->simulate(dt);
    bullet_->writeBack(dt);
    bullet_->collectTouches(touches_);
    events_.clear();
    tracker_.update(touches_, events_);
    // Hooks run once simulation and write-back are done, so nothing they change can reach into the
    // middle of the step.
    dispatch(events_);
    // Dispatch looks colliders up by slot, so the slots of those that left must hold until here.
    // The list was filled before the step; a collider that leaves during the hooks is not in it.
    for (int slot : released_) {
        bullet_->releaseSlot(slot);
    }
}

void PhysicsWorld::sendExitsOfDestroyed() {
    bullet_->departedSlots(released_, true);
    if (released_.empty()) {
        return;
    }
    events_.clear();
    // This also takes the pairs out of the tracker's record, so the next step does not report the
    // same exits again.
    tracker_.endPairsOf(released_, events_);
    dispatch(events_);
    for (int slot : released_) {
        bullet_->releaseSlot(slot);
    }
}

// --- membership ---------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    bullet_->addCollider(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    const int slot = collider.worldSlot();
    // The slot may be -1, or may hold another collider; in both cases there is nothing of this one
    // to remove.
    if (slot < 0 || bullet_->colliderAt(slot) != &collider) {
        return;
    }
    // Destruction of the object counts as much as that of the component. A collider that was
    // merely disabled has its exits sent with the next step instead.
    const bool destroyed = collider.destroyPending() || collider.gameObject().destroyPending();
    bullet_->departCollider(slot, destroyed);
}

void PhysicsWorld::forgetCollider(const Collider& collider) {
    bullet_->forget(collider);
}

void PhysicsWorld::addBody(RigidBody& body) {
    bullet_->addBody(body);
}

void PhysicsWorld::removeBody(RigidBody& body) {
    bullet_->removeBody(body);
}

std::size_t PhysicsWorld::colliderCount() const {
    return bullet_->liveColliders();
}

// --- contact hooks ------------------------------------------------------------

void PhysicsWorld::dispatch(std::vector<ContactEvent>& events) {
    for (ContactEvent& e : events) {
        Collider* a = bullet_->colliderAt(e.touch.a);
        Collider* b = bullet_->colliderAt(e.touch.b);
        // The orders are stored for all events before the first hook runs, so hooks that change
        // the scene cannot disturb the sort. An empty slot gets the largest value.
        e.orderA = a != nullptr ? sceneOrderOf(*a, e.touch.a) : ~std::uint64_t{0};
        e.orderB = b != nullptr ? sceneOrderOf(*b, e.touch.b) : ~std::uint64_t{0};
    }
    std::sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
        const auto key = [](const ContactEvent& e) {
            // Taking the lower order first makes it irrelevant which side is a. False sorts before
            // true, so for one pair the exit goes first: a pair that turns from solid to trigger
            // gets its collision exit before its trigger enter.
            return std::tuple(std::min(e.orderA, e.orderB), std::max(e.orderA, e.orderB),
                              e.phase != ContactPhase::Exit);
        };
        return key(x) < key(y);
    });
    for (const ContactEvent& e : events) {
        dispatchEvent(e);
    }
}

// Each side's collider object and, when its body sits on another object,
// that object too; all of them in scene order.
void PhysicsWorld::dispatchEvent(const ContactEvent& event) {
    // Looked up anew for each event, as hooks of earlier events have run in between; with either
    // collider gone, the event is dropped.
    Collider* a = bullet_->colliderAt(event.touch.a);
    Collider* b = bullet_->colliderAt(event.touch.b);
    if (a == nullptr || b == nullptr) {
        return;
    }
    RigidBody* bodyA = bullet_->bodyOf(event.touch.a);
    RigidBody* bodyB = bullet_->bodyOf(event.touch.b);
    struct Receiver {
        GameObject* object;
        std::uint64_t order;
        bool sideA;
    };
    std::array<Receiver, 4> receivers{};
    std::size_t count = 0;
    auto add = [&](GameObject& o, bool sideA) {
        receivers[count++] = Receiver{&o, sceneOrderOf(o), sideA};
    };
    add(a->gameObject(), true);
    // A body on the collider's own object adds no second receiver, or that object would be told
    // twice. A collider on a child of its body's object, touching a static floor, makes three
    // receivers.
    if (bodyA != nullptr && &bodyA->gameObject() != &a->gameObject()) {
        add(bodyA->gameObject(), true);
    }
    add(b->gameObject(), false);
    if (bodyB != nullptr && &bodyB->gameObject() != &b->gameObject()) {
        add(bodyB->gameObject(), false);
    }
    // At most four: an insertion sort.
    for (std::size_t i = 1; i < count; ++i) {
        // The comparison is strict, so receivers of equal order stay as they were added, side a
        // first.
        for (std::size_t j = i; j > 0 && receivers[j].order < receivers[j - 1].order; --j) {
            std::swap(receivers[j], receivers[j - 1]);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Receiver& r = receivers[i];
        // Each receiver is handed the collider and body of the opposite side.
        sendTo(*r.object, event, r.sideA ? *b : *a, r.sideA ? bodyB : bodyA, r.sideA);
    }
}

void PhysicsWorld::sendTo(GameObject& receiver, const ContactEvent& event, Collider& other,
                          RigidBody* otherBody, bool sideA) {
    const ContactHook hook = hookOf(event.phase, event.touch.trigger);
    const ContactHookMask bit = bitOf(hook);
    const Touch& t = event.touch;
    // By index: a hook may add components to its own object.
    for (std::size_t i = 0; i < receiver.components().size(); ++i) {
        auto* behaviour = componentCast<Behaviour>(receiver.components()[i].get());
        if (behaviour == nullptr || (behaviour->contactHooks() & bit) == 0 ||
            !LifecycleAccess::readyForFrame(*behaviour)) {
            continue;
        }
        if (event.touch.trigger) {
            sendTrigger(*behaviour, hook, other);
            continue;
        }
        // One record serves every call and is refilled for each behaviour, so changes a hook makes
        // to it do not reach the next one. A hook that wants the contact later has to copy it.
        collision_.retarget(other, otherBody);
        // Other side minus own side: with a moving at (2, 0, 0) and b at rest, a's side reads (-2,
        // 0, 0) and b's (2, 0, 0). Exit events carry no velocities or points, so theirs read zero
        // and empty.
        collision_.relativeVelocity = sideA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
        collision_.contactPoints.assign(t.points.begin(), t.points.begin() + t.pointCount);
        sendCollision(*behaviour, hook, collision_);
    }
}

void PhysicsWorld::sendTrigger(Behaviour& to, ContactHook hook, Collider& other) {
    switch (hook) {
    case ContactHook::TriggerEnter:
        guarded(to, "onTriggerEnter", [&] { to.onTriggerEnter(other); });
        break;
    case ContactHook::TriggerStay:
        guarded(to, "onTriggerStay", [&] { to.onTriggerStay(other); });
        break;
    // The hook was chosen by the same trigger flag that led here, so only the exit is left.
    default:
        guarded(to, "onTriggerExit", [&] { to.onTriggerExit(other); });
        break;
    }
}

void PhysicsWorld::sendCollision(Behaviour& to, ContactHook hook, Collision& collision) {
    switch (hook) {
    case ContactHook::CollisionEnter:
        guarded(to, "onCollisionEnter", [&] { to.onCollisionEnter(collision); });
        break;
    case ContactHook::CollisionStay:
        guarded(to, "onCollisionStay", [&] { to.onCollisionStay(collision); });
        break;
    default:
        guarded(to, "onCollisionExit", [&] { to.onCollisionExit(collision); });
        break;
    }
}

// --- queries ------------------------------------------------------------------

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    // A zero direction cannot be normalized, so it is turned away here, along with distances of 0
    // or less, before any work is done.
    if (!usableQuery("raycast", origin, direction, maxDistance) || maxDistance <= 0.0f ||
        glm::length(direction) == 0.0f) {
        return false;
    }
    bullet_->prepareForQuery(gravity_);
    const Vec3 along = glm::normalize(direction);
    // The default distance of 1e30 becomes 100000 here, which keeps the end point within a usable
    // range.
    const float length = std::min(maxDistance, Physics::longestRay);
    if (castLog_ != nullptr) {
        // A radius of -1 marks a ray in the log, as sphere casts record at least 1e-4. Queries
        // turned away above are not logged.
        castLog_->push_back({origin, origin + along * length, -1.0f, layerMask});
    }
    return bullet_->raycast(origin, along, length, layerMask, &hit, nullptr);
}

void PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!usableQuery("raycastAll", origin, direction, maxDistance) || maxDistance <= 0.0f ||
        glm::length(direction) == 0.0f) {
        return;
    }
    bullet_->prepareForQuery(gravity_);
    const Vec3 along = glm::normalize(direction);
    const float length = std::min(maxDistance, Physics::longestRay);
    if (castLog_ != nullptr) {
        castLog_->push_back({origin, origin + along * length, -1.0f, layerMask});
    }
    // The null stands for the single nearest hit, which is not wanted here; the hits are put in
    // order of distance afterwards.
    bullet_->raycast(origin, along, length, layerMask, nullptr, &hits);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask) {
    if (!usableQuery("sphereCast", origin, direction, maxDistance)) {
        return false;
    }
    // usableQuery() does not see the radius, so it is checked on its own; 0 is allowed and
    // thickened below.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Debug::logError("Physics.sphereCast: radius must be a number of at least 0, not " +
                        std::to_string(radius) + "; nothing is hit");
        return false;
    }
    if (maxDistance <= 0.0f || glm::length(direction) == 0.0f) {
        return false;
    }
    bullet_->prepareForQuery(gravity_);
    constexpr float thinnest = 1e-4f; // a sphere of radius 0 is a ray with a little thickness
    const Vec3 along = glm::normalize(direction);
    const float length = std::min(maxDistance, Physics::longestRay);
    if (castLog_ != nullptr) {
        castLog_->push_back(
            {origin, origin + along * length, std::max(radius, thinnest), layerMask});
    }
    return bullet_->sphereCast(origin, std::max(radius, thinnest), along, length, layerMask, hit);
}

void PhysicsWorld::collidersAt(Vec3 point, int layerMask, std::vector<Collider*>& found) {
    found.clear();
    if (!finite(point)) {
        Debug::logError("Physics.collidersAt: the point is not a number; nothing is found");
        return;
    }
    bullet_->prepareForQuery(gravity_);
    bullet_->collidersAt(point, layerMask, found);
}

bool PhysicsWorld::rawRayTest(Vec3 from, Vec3 to) {
    // The raw calls skip the checks on their arguments and the cast log that the public queries go
    // through.
    bullet_->prepareForQuery(gravity_);
    return bullet_->rawRayTest(from, to);
}

bool PhysicsWorld::rawSphereSweep(Vec3 from, Vec3 to, float radius, int layerMask) {
    bullet_->prepareForQuery(gravity_);
    return bullet_->rawSphereSweep(from, to, radius, layerMask);
}

void PhysicsWorld::rawStep(float dt) {
    bullet_->prepareForQuery(gravity_);
    // Simulation alone: no write-back, no touches gathered, no hooks sent, and the step is not
    // counted.
    bullet_->simulate(dt);
}

void PhysicsWorld::rawPlace(const Collider& collider, Vec3 position, Quat rotation) {
    if (collider.worldSlot() >= 0) {
        bullet_->rawPlace(collider.worldSlot(), position, rotation);
    }
}

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // A collider paired with itself is passed over without a word.
    if (&a != &b) {
        bullet_->setIgnored(a, b, ignore);
    }
}

bool PhysicsWorld::ignoresCollision(const Collider& a, const Collider& b) const {
    return bullet_->ignored(a, b);
}

// --- character controllers ----------------------------------------------------

CollisionFlags PhysicsWorld::moveCharacter(CharacterController& controller, Vec3 motion) {
    const int slot = controller.worldSlot();
    if (slot < 0 || bullet_->colliderAt(slot) != &controller) {
        // Not taking part (yet): nothing to meet.
        controller.transform().setPosition(controller.transform().position() + motion);
        controller.tookMove(CollisionFlags::None, motion);
        return CollisionFlags::None;
    }
    bullet::World::WalkSettings settings;
    // A reference to the controller's own bits, one per setting (1, 2 and 4), so what has been
    // reported is remembered from move to move.
    std::uint8_t& reported = controller.reportedSettings_;
    settings.slopeLimit = walkSetting(controller, reported, 1, "slopeLimit", controller.slopeLimit,
                                      0.0f, 90.0f, 45.0f);
    settings.stepOffset =
        walkSetting(controller, reported, 2, "stepOffset", controller.stepOffset, 0.0f, 1e4f, 0.3f);
    // The lowest skin is 1e-4, not 0: a skinWidth of 0 is reported and 0.08 is used.
    settings.skinWidth =
        walkSetting(controller, reported, 4, "skinWidth", controller.skinWidth, 1e-4f, 1e4f, 0.08f);
    // Taken before tookMove() records the new result, as the walk needs to know how the previous
    // move ended.
    settings.wasGrounded = controller.isGrounded();
    bullet_->prepareForQuery(gravity_);
    const bullet::World::WalkResult result = bullet_->walk(slot, motion, settings);
    controller.tookMove(result.flags, result.moved);
    return result.flags;
}

void PhysicsWorld::forEachStaticCollider(const std::function<void(const WorldShape&)>& visit) {
    // Calling an empty std::function throws, so there is no visit at all without a visitor.
    if (!visit) {
        return;
    }
    bullet_->prepareForQuery(gravity_);
    bullet_->forEachStatic(visit);
}

} // namespace eng
