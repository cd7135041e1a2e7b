#pragma once
// A patrol route: world points in walking order. Creatures handed the group
// walk from point to point and round again after the last.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace kits::fpskit {

class WaypointGroup : public eng::BehaviourOf<WaypointGroup> {
public:
    std::vector<eng::Vec3> waypoints; // world points, in walking order

    std::size_t count() const { return waypoints.size(); }
    bool empty() const { return waypoints.empty(); }
    // The point at a 0-based index; the caller keeps the index in range.
    eng::Vec3 point(std::size_t index) const { return waypoints[index]; }
    // The index after `index`, round to 0 after the last.
    std::size_t next(std::size_t index) const;
};

} // namespace kits::fpskit
