/*
 * Keeps a table of level kinds and derives rounds, machines and route entries from it. set() fills
 * the table and works out each round once. The checkpoint and machine rules look levels up through
 * of(), which turns an index outside the table into Mission::None, so they need no range check of
 * their own.
 */
#include "game/state/MissionKinds.h"

#include "engine/core/Statics.h"

#include <limits>

namespace {

struct Level {
    Mission kind;
    int round;
};

std::vector<Level> table;

const bool registered = eng::Statics::registerReset([] { table.clear(); });

// The machine whose route guides a level of this kind; none at the loading
// levels, which start in the arm's mode.
Machine routedBy(Mission kind) {
    switch (kind) {
    case Mission::DriveTruck:
    case Mission::Dumping:
        return Machine::Truck;
    case Mission::DriveExcavator:
        return Machine::Excavator;
    case Mission::RoadClearing:
        return Machine::Loader;
    case Mission::Loading:
    case Mission::None:
        return Machine::None;
    }
    return Machine::None;
}

} // namespace

void MissionKinds::set(const std::vector<Mission>& levels) {
    table.clear();
    for (const Mission kind : levels) {
        int earlier = 0;
        for (const Level& level : table) {
            earlier += level.kind == kind ? 1 : 0;
        }
        // The round is the number of earlier entries of the same kind: Loading, Dumping, Loading
        // gives 0, 0, 1.
        table.push_back({kind, kind == Mission::None ? -1 : earlier});
    }
}

int MissionKinds::count() {
    return static_cast<int>(table.size());
}

Mission MissionKinds::of(int level) {
    return level >= 0 && level < count() ? table[static_cast<std::size_t>(level)].kind
                                         : Mission::None;
}

int MissionKinds::round(int level) {
    return level >= 0 && level < count() ? table[static_cast<std::size_t>(level)].round : -1;
}

int MissionKinds::mostLevelsOf(Mission kind) {
    switch (kind) {
    case Mission::Loading:
    case Mission::Dumping:
        return 2; // the plain and the `1` site objects
    case Mission::RoadClearing:
        return 1; // one road network, one loader terrain
    case Mission::DriveTruck:
    case Mission::DriveExcavator:
    case Mission::None:
        break;
    }
    // The largest int stands for no limit.
    return std::numeric_limits<int>::max();
}

bool MissionKinds::endsAtCheckpoint(int level) {
    const Mission kind = of(level);
    return kind == Mission::DriveTruck || kind == Mission::DriveExcavator ||
           kind == Mission::RoadClearing;
}

Machine MissionKinds::worked(int level) {
    const Mission kind = of(level);
    // Loading has no route, so routedBy() would give None although the excavator does the work.
    return kind == Mission::Loading ? Machine::Excavator : routedBy(kind);
}

int MissionKinds::routeEntry(Machine machine, int level) {
    // None is turned away first, because routedBy() gives None for loading levels and would match
    // it.
    if (machine == Machine::None || routedBy(of(level)) != machine) {
        return -1;
    }
    // With DriveTruck, Loading, Dumping, the truck's entry at level 2 is 1, as only level 0 counts
    // before it.
    int entry = 0;
    for (int earlier = 0; earlier < level; ++earlier) {
        entry += routedBy(of(earlier)) == machine ? 1 : 0;
    }
    return entry;
}
