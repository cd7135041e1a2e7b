#pragma once
// What each snow level asks of the player, by level index. The kinds are
// named once, per level in content/data/machines.json; content fills this
// table when it builds the scenes that need it, and every rule that depends
// on the kind of a level reads it here. An index the table does not hold
// (the hunting and air-combat levels, free roam) is Mission::None.
#include <vector>

enum class Mission { None, DriveTruck, DriveExcavator, Loading, Dumping, RoadClearing };

// A snow machine, or none.
enum class Machine { None, Truck, Excavator, Loader };

class MissionKinds {
public:
    // Entry i is level i's kind; replaces the table.
    static void set(const std::vector<Mission>& levels);
    static int count();
    static Mission of(int level);
    static bool is(int level, Mission kind) { return of(level) == kind; }
    // Which level of its kind this is, in level order: 0 for the first, 1 for
    // the second; -1 for Mission::None. The second loading and dumping levels
    // use the scene's second set of site objects (the `1` members).
    static int round(int level);
    static bool isFirst(int level, Mission kind) { return is(level, kind) && round(level) == 0; }
    static bool isSecond(int level, Mission kind) { return is(level, kind) && round(level) == 1; }
    // How many levels of a kind the scene holds objects for.
    static int mostLevelsOf(Mission kind);

    // Won by reaching the level's checkpoint: the drives and the road clearing.
    static bool endsAtCheckpoint(int level);
    // The machine the player works at the level.
    static Machine worked(int level);
    // The route group entry `machine` follows at `level`, -1 for none: each
    // machine has one group per level its route guides (the drives, the
    // dumping drives, the road clearing), in level order.
    static int routeEntry(Machine machine, int level);
};
