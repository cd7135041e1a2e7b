#pragma once
// What happens when a gun's shot goes out: a ray from the player's view (the
// screen centre of its camera, so along the camera's forward axis), damage to
// the Damageable on the hit object or its nearest ancestor, and, when the
// registered KillShot says that shot killed, its flight from the weapon's
// shot origin, then clearKill().
//
// A shot that starts inside a creature's collider (one that has walked up to
// the player, its body round the view) hits that creature: where the ray
// meets one of its parts if it does, else at the shot's start. A ray alone
// would pass out of the collider it starts in and miss.
//
// The shot's orientation handed on is the ray's direction as Euler degrees
// (no roll). A hit is a headshot exactly when the hit collider's object is
// named "Head" or "STAG_ Head". Nothing hit, or nothing Damageable hit, is a
// plain miss: no damage, no flight.
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "kits/fpskit/KillShot.h"

#include <array>
#include <string_view>

namespace eng {
class Collider;
class Transform;
} // namespace eng

namespace kits::fpskit {

// The line a shot travels along.
struct ShotRay {
    eng::Vec3 origin{0.0f};
    eng::Vec3 direction{0.0f, 0.0f, 1.0f};

    // From a camera's position along its forward axis: the screen centre.
    static ShotRay fromView(const eng::Transform& camera);
};

// One shot as a gun fires it.
struct Shot {
    ShotRay ray;
    float range = eng::Physics::longestRay;
    int layerMask = eng::Physics::allLayers;
    float damage = 0.0f;
    float force = 0.0f;                 // handed with the damage as the body force
    eng::Vec3 muzzle{0.0f};             // the weapon's shot origin: where a kill's flight starts
    eng::Transform* attacker = nullptr; // the player, as the creatures' AI sees it
};

// What came of one shot.
struct ShotResult {
    bool fired = false;          // the gun fired (false: it could not, nothing else happened)
    bool hit = false;            // the ray hit a collider
    bool damaged = false;        // a Damageable took the damage
    bool killed = false;         // the KillShot said the shot killed; its flight was started
    bool headshot = false;       // the hit collider's object is a head
    ShotHit where;               // the hit, when `hit`
    eng::Vec3 orientation{0.0f}; // the shot's orientation, Euler degrees
};

class WeaponHit {
public:
    static constexpr std::array<std::string_view, 2> headNames{"Head", "STAG_ Head"};

    static bool isHeadshot(const eng::Collider& collider);
    // The ray's direction as Euler degrees, no roll.
    static eng::Vec3 orientationOf(eng::Vec3 direction);
    // Casts the shot, hands on its damage and reports a kill. A direction
    // that is zero or not a number hits nothing.
    static ShotResult handle(const Shot& shot);
};

} // namespace kits::fpskit
