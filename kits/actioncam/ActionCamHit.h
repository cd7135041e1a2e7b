#pragma once
// The action-camera package's hit component. A kill shot disarms the
// bullet-follow camera through the process-wide `rearm` flag; the objective
// tracker sets it again a few seconds after each report.
#include "engine/core/Behaviour.h"

namespace kits::actioncam {

class ActionCamHit : public eng::BehaviourOf<ActionCamHit> {
public:
    // Armed at process start, so the first kill shot may follow its bullet.
    // Defined beside its reset, so whoever uses the flag also links the reset.
    static bool rearm;
};

} // namespace kits::actioncam
