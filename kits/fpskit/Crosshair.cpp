#include "kits/fpskit/Crosshair.h"

#include "engine/core/Statics.h"

namespace {
const bool registered =
    eng::Statics::registerReset([] { kits::fpskit::Crosshair::drawCrosshair = true; });
}
