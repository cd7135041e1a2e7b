/*
 * Defines the process-wide crosshair flag, which starts on and returns to on at each statics
 * reset.
 */
#include "kits/fpskit/Crosshair.h"

#include "engine/core/Statics.h"

namespace kits::fpskit {

bool Crosshair::drawCrosshair = true;

namespace {
const bool registered = eng::Statics::registerReset([] { Crosshair::drawCrosshair = true; });
} // namespace

} // namespace kits::fpskit
