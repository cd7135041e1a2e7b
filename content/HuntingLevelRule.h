#pragma once
// The hunting levels made by one rule ("levelRule" in content/data/
// hunting.json; docs/hunting-levels.md tells it): from the rule's first level
// to its last, the kills asked, the creatures in play at once, the time limit
// and the bullets grow in a straight line. The crowd comes from the level's
// own spawners: deer spawners (one deer each, patrolling four spawn points
// round a home of its own) and area spawners of ground creatures.
#include "content/DataFile.h"
#include "content/LevelFlow.h"
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace content {

// The four spawn points of a deer spawner, in patrol order: a square round
// the spawner's home.
using SpawnSquare = std::array<eng::Vec3, 4>;

// An area of the ground that keeps up to `creatures` ground creatures coming.
struct GroundArea {
    eng::Vec3 centre{0.0f}; // the copies are dropped from its height onto the ground
    float side = 0.0f;      // the area's full width and depth, metres
    int creatures = 0;
};

struct HuntingLevel {
    int index = 0;
    int kills = 0;
    int inPlay = 0;    // at once: one deer per deer spawner, and the ground creatures
    int timeLimit = 0; // whole seconds
    int bullets = 0;
    std::vector<SpawnSquare> deerSpawners;
    std::vector<GroundArea> groundAreas; // those with creatures only
    float groundSpawnSeconds = 0.0f;     // least time between two copies of one area

    // Its time limit and its one Kill objective, a target "DeerN" per kill.
    LevelEntry entry() const;
};

// The levels of `rule`, first to last. Every spawn point and every area must
// lie on the terrain, which reaches `mapHalfSide` metres from the middle on x
// and z; a value out of its range, or a level that would not fit, throws
// BadData naming the field.
std::vector<HuntingLevel> huntingLevels(const DataField& rule, float mapHalfSide);

} // namespace content
