/*
 * Watches the vehicle the player is driving and detaches the box on the first physics step that
 * finds it reversing fast enough. nullparent then stops further checks until it is cleared from
 * outside.
 */
#include "game/machines/parentTrigger.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kits/vehicle/VehicleController.h"

using kits::vehicle::VehicleController;

std::string parentTrigger::where() const {
    return location();
}

// Without a loader the box is never let go.
void parentTrigger::start() {
    eng::GameObject* loader = WheelLoader.get();
    if (loader == nullptr) {
        eng::Debug::logError(where() + ": WheelLoader is not assigned; the box is never let go");
        return;
    }
    const auto* vehicle = loader->getComponent<VehicleController>();
    if (vehicle == nullptr) {
        eng::Debug::logError(where() + ": WheelLoader ('" + loader->path() +
                             "') has no VehicleController; the box is never let go");
        return;
    }
    // Read once, so a later change in the loader's control state does not reach this flag.
    controable = vehicle->canControl();
}

void parentTrigger::fixedUpdate() {
    if (nullparent || !controable) {
        return;
    }
    const VehicleController* driven = VehicleController::activePlayerVehicle();
    if (driven == nullptr) {
        return;
    }
    // Truncation sets the threshold: 0.9 becomes 0 and keeps the box attached, while 1.0 lets it
    // go.
    speed = static_cast<int>(driven->speed());
    direction = driven->direction();
    if (direction == -1 && speed > 0) {
        letGo();
    }
}

void parentTrigger::letGo() {
    nullparent = true;
    // The second argument keeps the world pose, so the box does not jump when it loses its parent.
    transform().setParent(nullptr, true);
    if (eng::GameObject* shown = backmesh.get()) {
        shown->setActive(true);
    } else {
        eng::Debug::logError(where() + ": backmesh is not assigned");
    }
}
