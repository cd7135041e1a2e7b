#pragma once
// A walker's capsule that moves only when told to. move(motion) sweeps the
// capsule through the world from where its object stands: it stops short of
// solid colliders (static ones, bodies, the terrain's height field) by
// `skinWidth`, slides along what it meets, climbs ledges up to `stepOffset`
// and stands on ground no steeper than `slopeLimit`. It never passes through
// them, however far one move goes. Triggers, its own object and what lies
// below it, and pairs set apart with Physics::ignoreCollision are passed
// through.
//
// The capsule runs along the object's local y: `height` end to end, caps
// included, `radius` around the axis, centred at `center`; the object's scale
// applies as to a CapsuleCollider. It is a collider like the others: rays,
// casts and triggers see it. No rigid body carries it, not even one on its
// own object or above it: it always follows its own transform.
//
// Nothing that moves pushes it either. A move starts by lifting it out of
// the fixed geometry it overlaps (a wall it was placed in, the ground raised
// under it), never out of a body (a creature's kinematic body walking into
// it, a falling crate) or another walker: such an overlap is left as it is
// until the controller is told to move, and a move out of it goes freely.
#include "engine/physics/Collider.h"

#include <cstdint>

namespace eng {

// Where the last move met something, as a set of bits.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1, // something in the way across
    Above = 2, // something over the head
    Below = 4, // ground under the feet
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// True when `set` holds every bit of `flag`.
constexpr bool hasFlag(CollisionFlags set, CollisionFlags flag) {
    return flag != CollisionFlags::None && (set & flag) == flag;
}

class CharacterController final : public ComponentOf<CharacterController, Collider> {
public:
    CharacterController() = default;
    // A copy keeps the settings; it has not moved yet and is not grounded.
    CharacterController(const CharacterController& other);
    CharacterController& operator=(const CharacterController&) = delete;

    float height = 2.0f;
    float radius = 0.5f;
    Vec3 center{0, 0, 0};
    float slopeLimit = 45.0f; // degrees from flat that still count as ground
    float stepOffset = 0.3f;  // the highest ledge it climbs, in metres
    float skinWidth = 0.08f;  // the gap it keeps to what it touches

    // Moves by `motion` (world metres, not scaled by time) as far as the world
    // lets it, and returns where it met something. A controller that is
    // disabled or on an inactive object does not move and logs an error; a
    // motion that is not a number is refused with an error. Outside a
    // running physics world it moves freely.
    CollisionFlags move(Vec3 motion);
    // The ground was under its feet at the end of the last move.
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // How far the last move went, over the frame time it was made in.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    friend class PhysicsWorld;
    void tookMove(CollisionFlags flags, Vec3 moved);

    CollisionFlags flags_ = CollisionFlags::None;
    bool grounded_ = false;
    std::uint8_t reportedSettings_ = 0; // bad settings already reported
    Vec3 velocity_{0};
};

} // namespace eng
