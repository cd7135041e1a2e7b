/*
 * Hands the object's own settings to SlowMotionController once, in start.
 */
#include "game/hunting/ApplyingSlowMotion.h"

#include "game/hunting/SlowMotionController.h"

void ApplyingSlowMotion::start() {
    SlowMotionController::AddSlowMotion(desiredFreezeDuration, desiredTimeScale, delay);
}
