#pragma once
// Planes and their guns live in game time: while it stands still (a paused
// game, time scale 0) no plane moves and no shot leaves.
#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace kits::flightkit {

inline bool timeStandsStill() {
    return eng::Time::timeScale() < eng::math::epsilon;
}

} // namespace kits::flightkit
