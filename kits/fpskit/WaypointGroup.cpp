/*
 * Steps an index round the route: with three points 1 gives 2 and 2 gives 0, and an empty route
 * gives 0.
 */
#include "kits/fpskit/WaypointGroup.h"

namespace kits::fpskit {

std::size_t WaypointGroup::next(std::size_t index) const {
    return index + 1 < waypoints.size() ? index + 1 : 0;
}

} // namespace kits::fpskit
