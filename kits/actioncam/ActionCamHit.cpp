/*
 * Defines the shared rearm flag and registers a reset that arms it again.
 */
#include "kits/actioncam/ActionCamHit.h"

#include "engine/core/Statics.h"

namespace kits::actioncam {

bool ActionCamHit::rearm = true;

namespace {
const bool registered = eng::Statics::registerReset([] { ActionCamHit::rearm = true; });
}

} // namespace kits::actioncam
