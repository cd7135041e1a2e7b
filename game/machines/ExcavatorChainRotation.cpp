/*
 * Adds up the active vehicle's speed and direction into a running offset at each physics step,
 * rounds it and writes it to the renderer's material. The start method settles once whether the
 * steps do any work, through a flag that they only read. The vehicle measured is the active player
 * vehicle, which need not be the referenced excavator.
 */
#include "game/machines/ExcavatorChainRotation.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/vehicle/VehicleController.h"

#include <cmath>

using kits::vehicle::VehicleController;

void ExcavatorChainRotation::start() {
    renderer_ = getComponent<eng::MeshRenderer>();
    if (!renderer_) {
        eng::Debug::logError("ExcavatorChainRotation on '" + gameObject().path() +
                             "': no MeshRenderer on the object; the track does not scroll");
    }
    const eng::GameObject* excavator = Excavator.get();
    const VehicleController* controller =
        excavator != nullptr ? excavator->getComponent<VehicleController>() : nullptr;
    if (controller == nullptr) {
        eng::Debug::logError("ExcavatorChainRotation on '" + gameObject().path() +
                             "': Excavator is not assigned or has no VehicleController; the "
                             "track does not scroll");
        controable = false;
        return;
    }
    controable = controller->canControl();
}

namespace {
constexpr float roundingScale = 10.0f;
} // namespace

// An input of 0.37 becomes 3.7, rounds to 4 and returns 0.2, so the texture moves at half the rate
// of `temp`.
float ExcavatorChainRotation::quantised(float temp) {
    // nearbyint rounds in the default mode: to nearest, halfway to even.
    return std::nearbyint(temp * roundingScale) / roundingScale * 0.5f;
}

void ExcavatorChainRotation::fixedUpdate() {
    if (!controable) {
        return;
    }
    const VehicleController* vehicle = VehicleController::activePlayerVehicle();
    if (vehicle == nullptr) {
        return;
    }
    // Truncated before the test below, so 0.9 counts as standing still.
    speed = static_cast<int>(vehicle->speed());
    direction = vehicle->direction();
    if (speed < 1) {
        return;
    }
    // At speed 20, forward, a step of 0.02 s adds -0.04, so some steps leave the rounded value
    // unchanged.
    temp += (static_cast<float>(-direction) * 0.1f * static_cast<float>(speed)) *
            eng::Time::deltaTime();
    mult = roundingScale;
    roundtemp = quantised(temp);
    if (eng::MeshRenderer* renderer = renderer_.get()) {
        renderer->material().setTextureOffset(eng::Material::mainTextureName,
                                              eng::Vec2(0.0f, roundtemp));
    }
}
