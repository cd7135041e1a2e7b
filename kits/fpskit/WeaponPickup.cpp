/*
 * Schedules the one-time delayed destruction of a gun's object; a flag locks in the first accepted
 * time.
 */
#include "kits/fpskit/WeaponPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <cmath>
#include <string>

namespace kits::fpskit {

void WeaponPickup::removeAfter(float seconds) {
    if (removalStarted_) {
        return;
    }
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        eng::Debug::logError("WeaponPickup on '" + gameObject().path() + "': removal time " +
                             std::to_string(seconds) +
                             " is not a finite number above 0; the gun stays");
        return;
    }
    // Set only after the time check, so a refused call still leaves a later valid one free to
    // work.
    removalStarted_ = true;
    eng::destroy(gameObject(), seconds);
}

} // namespace kits::fpskit
