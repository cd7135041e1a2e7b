/*
 * Moves its own object round a target in lateUpdate, from a single angle that is measured once per
 * enabling and then advanced by time.
 */
#include "kits/vehicle/ShowcaseCamera.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace kits::vehicle {

void ShowcaseCamera::onEnable() {
    // Only marks the bearing as stale; it is measured in the first lateUpdate that finds a target,
    // since there may be none yet.
    bearingTaken_ = false;
}

void ShowcaseCamera::lateUpdate() {
    const eng::Transform* centre = target.get();
    if (centre == nullptr) {
        return;
    }
    if (!bearingTaken_) {
        takeBearing();
    }
    angle_ = eng::math::wrapDegrees(angle_ + orbitSpeed * eng::Time::deltaTime());
    const float a = glm::radians(angle_);
    const eng::Vec3 middle = centre->position();
    transform().setPosition(middle +
                            eng::Vec3(std::sin(a) * distance, height, std::cos(a) * distance));
    transform().lookAt(middle);
}

// Starts the circle where the rig stands now, seen from the target.
void ShowcaseCamera::takeBearing() {
    const eng::Vec3 away = transform().position() - target->position();
    const bool onTop = std::abs(away.x) < 1e-4f && std::abs(away.z) < 1e-4f;
    // Same sin/cos convention as the placing: a rig due +x of the target gives atan2(1, 0) = 90
    // degrees, which puts it back on +x.
    angle_ = onTop ? 0.0f : eng::math::wrapDegrees(glm::degrees(std::atan2(away.x, away.z)));
    bearingTaken_ = true;
}

} // namespace kits::vehicle
