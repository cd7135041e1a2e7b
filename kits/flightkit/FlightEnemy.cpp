/*
 * Flies an enemy plane round its centre by keeping one bearing angle and rebuilding position and
 * rotation from it each frame, so no drift builds up in the orbit. Whether it circles is settled
 * once at the start; firing is tested separately, so a plane that holds its place can still shoot.
 * A destroyed plane does neither.
 */
#include "kits/flightkit/FlightEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/PlayerMarker.h"
#include "kits/flightkit/WeaponController.h"

#include <cmath>
#include <string>

namespace kits::flightkit {
namespace {

constexpr float degreesPerRadian = 57.29578f;

// Closer than this to the centre, a plane has no bearing of its own.
constexpr float onCentre = 1e-4f;

} // namespace

void FlightEnemy::start() {
    // Decided only here: a centre assigned after this does not set the plane circling.
    circling_ = canCircle();
    if (!circling_) {
        return;
    }
    const eng::Vec3 offset = transform().position() - center->position();
    if (std::hypot(offset.x, offset.z) < onCentre) {
        bearing_ = eng::Random::range(0.0f, 360.0f);
    } else {
        bearing_ = std::atan2(offset.z, offset.x) * degreesPerRadian;
    }
    // A zero time step leaves the bearing alone but moves the plane onto its circle at once: one
    // standing 40 from the centre with radius 150 jumps out to 150.
    circle(0.0f);
}

void FlightEnemy::update() {
    if (destroyed()) {
        return;
    }
    if (circling_) {
        circle(eng::Time::deltaTime());
    }
    if (!playerAhead()) {
        return;
    }
    if (WeaponController* weapons = getComponent<WeaponController>()) {
        weapons->fire();
    }
}

bool FlightEnemy::canCircle() const {
    const std::string where = "FlightEnemy on '" + gameObject().path() + "': ";
    if (center.get() == nullptr) {
        eng::Debug::logError(where + "no centre to circle; it holds its place");
        return false;
    }
    // Written as a negated test so that a NaN radius is refused too.
    if (!(radius > 0.0f)) {
        eng::Debug::logError(where + "radius " + std::to_string(radius) +
                             " is not positive; it holds its place");
        return false;
    }
    return true;
}

void FlightEnemy::circle(float dt) {
    const eng::Transform* around = center.get();
    if (around == nullptr) {
        return; // the centre is gone: it flies on where it was
    }
    // Arc length over radius is the angle in radians: speed 30 for 0.5 s at radius 150 gives 0.1,
    // about 5.7 degrees.
    const float turn = speed * dt / radius * degreesPerRadian;
    bearing_ = eng::math::wrapDegrees(bearing_ + (clockwise ? -turn : turn));
    const float a = bearing_ / degreesPerRadian;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // The tangent of the circle: at bearing 0 the plane faces +z, or -z when clockwise.
    const eng::Vec3 heading = clockwise ? eng::Vec3(s, 0.0f, -c) : eng::Vec3(-s, 0.0f, c);
    eng::Transform& plane = transform();
    plane.setPosition(around->position() + eng::Vec3(c * radius, height, s * radius));
    plane.setRotation(eng::math::lookRotation(heading));
}

bool FlightEnemy::playerAhead() {
    const eng::Transform* aimedAt = player();
    if (aimedAt == nullptr) {
        return false;
    }
    const eng::Vec3 toPlayer = aimedAt->position() - transform().position();
    const float distance = glm::length(toPlayer);
    // Zero distance has no direction and must be turned away before the division below.
    if (!(distance > 0.0f) || distance > fireRange) {
        return false;
    }
    // Cosine falls as the angle grows, so a larger value means nearer the nose: a 10 degree cone
    // needs at least about 0.985.
    const float cosine = glm::dot(transform().forward(), toPlayer / distance);
    return cosine >= std::cos(fireConeDegrees / degreesPerRadian);
}

eng::Transform* FlightEnemy::player() {
    if (eng::Transform* set = target.get()) {
        return set;
    }
    eng::GameObject* plane = findPlayerPlane();
    if (plane == nullptr) {
        return nullptr;
    }
    // Kept so that the search runs again only when this reference reads as empty.
    target = &plane->transform();
    return target.get();
}

bool FlightEnemy::destroyed() const {
    const DamageManager* damage = getComponent<DamageManager>();
    return damage != nullptr && damage->dead();
}

} // namespace kits::flightkit
