/*
 * Expands one rule from the data file into a list of finished hunting levels. huntingLevels reads
 * and range-checks all the rule's fields first, then makes each level by interpolating between the
 * values for the first and last level, splitting its creatures into deer and ground creatures, and
 * placing both. Anything that would not fit on the terrain or within the time cap stops the whole
 * build with BadData, so a returned list is complete.
 */
#include "content/HuntingLevelRule.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <string>

namespace content {
namespace {

constexpr int mostLevelIndex = 99;
constexpr int mostKills = 1000;
constexpr int mostInPlay = 200;
constexpr int mostSeconds = 24 * 60 * 60;
constexpr int mostBullets = 10'000;
constexpr float placeLimit = 10'000.0f;
// Spawn points and areas keep this far inside the terrain's edge.
constexpr float edgeMargin = 2.0f;

// A number given at the rule's first level and at its last.
struct Line {
    int first = 0;
    int last = 0;
};

Line readLine(const DataField& field, int least, int most) {
    if (field.size() != 2) {
        field.fail("expected two whole numbers: [at the first level, at the last level]");
    }
    return {field[0].wholeNumber(least, most), field[1].wholeNumber(least, most)};
}

// The value `step` levels on of `steps`, on the straight line between the
// two ends, to the nearest whole number.
int along(Line line, int step, int steps) {
    // A rule with a single level has no steps, and dividing by them below would give no usable
    // share.
    if (steps == 0) {
        return line.first;
    }
    const double share = static_cast<double>(step) / static_cast<double>(steps);
    // Halves round away from zero. From 5 to 15 over 4 steps, step 1 adds 2.5, rounded to 3, and
    // gives 8; from 15 down to 5 it takes off 3 and gives 12.
    return line.first + static_cast<int>(std::lround((line.last - line.first) * share));
}

// `reach` is half the width of what stands at the point; height is ignored. With a half side of
// 100 the limit is 98, so something 40 wide fits at x = 78 and not at x = 80.
bool onMap(eng::Vec3 point, float reach, float mapHalfSide) {
    const float limit = mapHalfSide - edgeMargin;
    return std::abs(point.x) + reach <= limit && std::abs(point.z) + reach <= limit;
}

struct DeerHomes {
    float firstRadius;
    float radiusStep;
    float turnDegrees;
    float halfSide;
};

DeerHomes readDeerHomes(const DataField& data) {
    return {data["firstRadius"].number(0.0f, placeLimit),
            data["radiusStep"].number(0.0f, placeLimit),
            data["turnDegrees"].number(-360.0f, 360.0f), data["halfSide"].number(1.0f, 100.0f)};
}

// The k-th deer spawner of a level (k from 1): its home stands firstRadius +
// (k - 1) radiusStep metres from the middle, turned k turnDegrees from +z, so
// the homes spread round the hunter as their number grows.
SpawnSquare spawnSquare(const DeerHomes& homes, int k) {
    const float radius = homes.firstRadius + homes.radiusStep * static_cast<float>(k - 1);
    const float turn = homes.turnDegrees * static_cast<float>(k) * std::numbers::pi_v<float> / 180;
    // Sine goes to x and cosine to z, which makes 0 degrees point along +z. With firstRadius 30,
    // radiusStep 5 and turnDegrees 90, home 1 is at about (30, 0, 0) and home 2 at about (0, 0,
    // -35).
    const eng::Vec3 home(radius * std::sin(turn), 0.0f, radius * std::cos(turn));
    const float h = homes.halfSide;
    // The corners run round the square, so each patrol leg is a side and not a diagonal. Corners 0
    // and 2 are opposite, which huntingLevels relies on to get the home back as their midpoint.
    return {home + eng::Vec3(-h, 0, -h), home + eng::Vec3(h, 0, -h), home + eng::Vec3(h, 0, h),
            home + eng::Vec3(-h, 0, h)};
}

struct GroundAreas {
    std::vector<eng::Vec3> centres;
    float side;
    float spawnSeconds;
};

GroundAreas readGroundAreas(const DataField& data, float mapHalfSide) {
    GroundAreas areas{
        {}, data["side"].number(1.0f, placeLimit), data["spawnSeconds"].number(0.0f, 3600.0f)};
    const DataField centres = data["centres"];
    // shareOut divides by the number of areas, so an empty list must be refused here.
    if (centres.size() == 0) {
        centres.fail("needs at least one area");
    }
    for (const DataField& centre : centres.elements()) {
        const eng::Vec3 c = centre.vector3(placeLimit);
        if (!onMap(c, areas.side / 2.0f, mapHalfSide)) {
            centre.fail(fmt::format("an area {} m wide round ({}, {}) reaches off the terrain",
                                    areas.side, c.x, c.z));
        }
        areas.centres.push_back(c);
    }
    return areas;
}

// The ground creatures shared out over the areas, the first ones taking one
// more while some are left over.
std::vector<GroundArea> shareOut(const GroundAreas& areas, int creatures) {
    const int count = static_cast<int>(areas.centres.size());
    std::vector<GroundArea> shared;
    for (int i = 0; i < count; ++i) {
        // 7 creatures over 3 areas give 3, 2 and 2; 2 creatures give 1, 1 and 0, and the area left
        // with none is dropped.
        const int mine = creatures / count + (i < creatures % count ? 1 : 0);
        if (mine > 0) {
            shared.push_back({areas.centres[static_cast<std::size_t>(i)], areas.side, mine});
        }
    }
    return shared;
}

} // namespace

LevelEntry HuntingLevel::entry() const {
    LevelObjective hunt;
    hunt.type = ObjectiveTypes::Kill;
    for (int i = 1; i <= kills; ++i) {
        hunt.targets.push_back(fmt::format("Deer{}", i));
    }
    return {index, timeLimit, {hunt}};
}

std::vector<HuntingLevel> huntingLevels(const DataField& rule, float mapHalfSide) {
    const Line levels = readLine(rule["levels"], 0, mostLevelIndex);
    // Equal ends are allowed and make one level.
    if (levels.last < levels.first) {
        rule["levels"].fail("the last level comes before the first");
    }
    const Line kills = readLine(rule["kills"], 1, mostKills);
    const Line inPlay = readLine(rule["inPlay"], 1, mostInPlay);
    const float groundShare = rule["groundShare"].number(0.0f, 1.0f);
    const DataField time = rule["timeLimit"];
    const int baseSeconds = time["baseSeconds"].wholeNumber(0, mostSeconds);
    const int secondsPerKill = time["secondsPerKill"].wholeNumber(1, mostSeconds);
    const int spareBullets = rule["spareBullets"].wholeNumber(0, mostBullets);
    const DeerHomes homes = readDeerHomes(rule["deerHomes"]);
    const GroundAreas areas = readGroundAreas(rule["groundAreas"], mapHalfSide);

    const int steps = levels.last - levels.first;
    std::vector<HuntingLevel> made;
    // Both ends are included: levels [3, 5] mean two steps and the three levels 3, 4 and 5.
    for (int step = 0; step <= steps; ++step) {
        HuntingLevel& level = made.emplace_back();
        level.index = levels.first + step;
        level.kills = along(kills, step, steps);
        level.inPlay = along(inPlay, step, steps);
        // With 10 in play and a share of 0.25, 2.5 rounds to 3 ground creatures and leaves 7 deer
        // spawners. As the share is at most 1, the count of deer spawners cannot go below zero.
        const int ground =
            static_cast<int>(std::lround(static_cast<float>(level.inPlay) * groundShare));
        const int deerSpawners = level.inPlay - ground;
        const long long seconds = static_cast<long long>(baseSeconds) +
                                  static_cast<long long>(secondsPerKill) * level.kills;
        // Each number may be in range while the sum is not: 100 kills at 900 s each make 90000 s,
        // past the 86400 allowed.
        if (seconds > mostSeconds) {
            time.fail(fmt::format("level {} would last {} s, more than {} s", level.index, seconds,
                                  mostSeconds));
        }
        level.timeLimit = static_cast<int>(seconds);
        // Kills stop at 1000 and spare bullets are not negative, so even the capped figure covers
        // one bullet per kill.
        level.bullets = std::min(level.kills + spareBullets, mostBullets);
        for (int k = 1; k <= deerSpawners; ++k) {
            const SpawnSquare square = spawnSquare(homes, k);
            // A home depends on k and not on the level, so it is the levels with more deer that
            // reach further out and may fail here.
            if (!onMap((square[0] + square[2]) / 2.0f, homes.halfSide, mapHalfSide)) {
                rule["deerHomes"].fail(
                    fmt::format("the home of deer spawner {} of level {} lies off the terrain", k,
                                level.index));
            }
            level.deerSpawners.push_back(square);
        }
        level.groundAreas = shareOut(areas, ground);
        level.groundSpawnSeconds = areas.spawnSeconds;
    }
    return made;
}

} // namespace content
