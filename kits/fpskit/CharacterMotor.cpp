/*
 * Moves a player's capsule once per frame from the input fields. update() first puts a strayed
 * walker back on the map, then works out ground velocity and vertical speed, trims the motion at
 * the map's edges and hands it to the capsule. What the move reports decides grounded_, which
 * selects between jumping, pressing down and falling in the next frame.
 */
#include "kits/fpskit/CharacterMotor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/Time.h"
#include "kits/fpskit/MapArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace kits::fpskit {
namespace {

// How far a grounded walker is pressed down each frame, at the least, so it
// follows the ground down slopes and steps instead of leaving it.
constexpr float groundSnap = 0.05f;

// Text beyond 95 characters, possible with huge coordinates, is cut off instead of overrunning the
// buffer.
std::string placeText(eng::Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// How far the capsule reaches out across from its middle.
float halfWidthOf(const eng::Bounds& box) {
    return std::max(box.extents.x, box.extents.z);
}

} // namespace

eng::CharacterController* CharacterMotor::controller() const {
    return getComponent<eng::CharacterController>();
}

eng::Vec3 CharacterMotor::groundVelocity() const {
    eng::Vec3 wanted(inputMoveDirection.x, 0.0f, inputMoveDirection.z);
    // A NaN or infinity here would spread into the position, so such input counts as standing
    // still.
    if (!std::isfinite(wanted.x) || !std::isfinite(wanted.z)) {
        return eng::Vec3(0.0f);
    }
    // Shorter input keeps its length, so a half-pushed stick walks at half speed.
    if (glm::length(wanted) > 1.0f) {
        wanted = glm::normalize(wanted);
    }
    // In the walker's frame: forward, sideways and backwards speeds differ.
    const eng::Quat heading = eng::math::fromEuler(eng::Vec3(0.0f, yawOf(), 0.0f));
    eng::Vec3 local = glm::inverse(heading) * wanted;
    local.x *= maxSidewaysSpeed;
    // With the default speeds, input (1, 0, 1) at yaw 0 is first cut to about 0.71 on each axis,
    // then gives 3.54 sideways and 4.24 forward.
    local.z *= local.z >= 0.0f ? maxForwardSpeed : maxBackwardsSpeed;
    local.y = 0.0f;
    return heading * local;
}

float CharacterMotor::yawOf() const {
    return eng::math::yawOf(transform().rotation());
}

void CharacterMotor::bringBackOntoMap(const eng::CharacterController& capsule) {
    const std::optional<MapArea> map = MapArea::ofActiveTerrain();
    if (!map) {
        return;
    }
    const eng::Bounds box = capsule.bounds();
    const bool off = map->outside(box.center);
    // With ground at 2, feet at 1.6 are left alone and feet at 1.4 are brought back.
    const bool under = box.min().y < map->groundAt(box.center) - belowGround;
    if (!off && !under) {
        return;
    }
    const eng::Vec3 from = transform().position();
    const eng::Vec3 inside = map->nearestInside(box.center, halfWidthOf(box));
    const float feet = map->groundAt(inside) + std::max(capsule.skinWidth, 0.0f);
    // Shifts by the difference between the boxes, since the object's origin need not be the
    // capsule's middle. Feet at -3 under ground at 2 with skin 0.08 rise by 5.08.
    transform().setPosition(
        from + eng::Vec3(inside.x - box.center.x, feet - box.min().y, inside.z - box.center.z));
    // Otherwise the speed gathered while falling would carry on from the new place.
    velocity_ = eng::Vec3(0.0f);
    grounded_ = false;
    jumping_ = false;
    eng::Debug::logWarning(location() + ": the player was " +
                           (off ? "outside the map" : "below the terrain") + " at " +
                           placeText(from) + "; put back on the ground at " +
                           placeText(transform().position()));
}

eng::Vec3 CharacterMotor::heldOnMap(const eng::CharacterController& capsule,
                                    eng::Vec3 motion) const {
    const std::optional<MapArea> map = MapArea::ofActiveTerrain();
    if (!map) {
        return motion;
    }
    const eng::Bounds box = capsule.bounds();
    return map->heldWithin(box.center, motion, halfWidthOf(box));
}

void CharacterMotor::update() {
    const float dt = eng::Time::deltaTime();
    // Returning here keeps velocity and grounded state unchanged through a pause.
    if (dt <= 0.0f) {
        return;
    }
    eng::CharacterController* capsule = controller();
    if (capsule == nullptr) {
        if (!reportedMissing_) {
            reportedMissing_ = true;
            eng::Debug::logError(location() + ": no CharacterController on its object to walk");
        }
        return;
    }
    if (!capsule->isActiveAndEnabled()) {
        return;
    }
    // Must come before velocity_ is read below, because it may reset it.
    if (keepOnMap) {
        bringBackOntoMap(*capsule);
    }

    const eng::Vec3 ground = canControl ? groundVelocity() : eng::Vec3(0.0f);
    float rise = velocity_.y;
    float drop = 0.0f; // extra metres pressed down this frame
    if (grounded_ && canControl && inputJump) {
        // Take-off speed from v² = 2gh: gravity 20 and height 1 give about 6.32 metres a second.
        // The clamps keep a negative product out of the root.
        rise = std::sqrt(2.0f * std::max(gravity, 0.0f) * std::max(jumpHeight, 0.0f));
        jumping_ = true;
        ++jumps_;
    } else if (grounded_) {
        rise = 0.0f;
        // A distance per frame, not scaled by time. rise stays 0 beside it, so a walker stepping
        // off a ledge starts falling from rest.
        drop = std::max(capsule->stepOffset, groundSnap);
    } else {
        // At -29.8 with gravity 20 and a 0.02 s frame the sum is -30.2, held to -30. The sign of
        // maxFallSpeed makes no difference.
        rise = std::max(rise - gravity * dt, -std::abs(maxFallSpeed));
    }

    eng::Vec3 motion(ground.x * dt, rise * dt - drop, ground.z * dt);
    if (keepOnMap) {
        motion = heldOnMap(*capsule, motion);
    }
    const eng::CollisionFlags met = capsule->move(motion);
    // Hitting a ceiling ends the rise at once; otherwise the capsule would hang there until
    // gravity used up the speed.
    if (eng::hasFlag(met, eng::CollisionFlags::Above) && rise > 0.0f) {
        rise = 0.0f;
    }
    // Rising from a jump is never standing, even with the ground still
    // within the capsule's reach just after take-off.
    grounded_ = capsule->isGrounded() && rise <= 0.0f;
    if (grounded_) {
        rise = 0.0f;
        jumping_ = false;
    }
    // Holds the wanted ground speed, not the distance covered: a walker held by a wall or the
    // map's edge still shows full speed, and the downward press is left out.
    velocity_ = eng::Vec3(ground.x, rise, ground.z);
}

} // namespace kits::fpskit
