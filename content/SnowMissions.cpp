/*
 * Turns the mission text of each "levels" entry in machines.json into the list of kinds handed to
 * MissionKinds. The list keeps the order of the entries, so the kind at index i belongs to the
 * i-th level. It is handed over after the whole list has passed, so a bad entry leaves the table
 * as it was.
 */
#include "content/SnowMissions.h"

#include "content/DataFile.h"
#include "game/state/MissionKinds.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace content {
namespace {

// Texts are compared exactly, capitals and spaces included.
constexpr std::array<std::pair<std::string_view, Mission>, 5> names{{
    {"drive truck", Mission::DriveTruck},
    {"drive excavator", Mission::DriveExcavator},
    {"loading", Mission::Loading},
    {"dumping", Mission::Dumping},
    {"road clearing", Mission::RoadClearing},
}};

std::string allNames() {
    std::string all;
    for (const auto& [name, kind] : names) {
        all += fmt::format("{}\"{}\"", all.empty() ? "" : ", ", name);
    }
    return all;
}

Mission missionOf(const DataField& field) {
    const std::string text = field.text();
    for (const auto& [name, kind] : names) {
        if (name == text) {
            return kind;
        }
    }
    field.fail(fmt::format("\"{}\" is no mission; the missions are {}", text, allNames()));
}

} // namespace

void loadSnowMissions() {
    const DataField levels = DataFile::load("machines.json").root()["levels"];
    std::vector<Mission> kinds;
    std::map<Mission, int> seen;
    for (const DataField& level : levels.elements()) {
        const DataField mission = level["mission"];
        const Mission kind = missionOf(mission);
        // The count rises before the comparison: where a kind has room for two levels, its third
        // entry fails.
        if (++seen[kind] > MissionKinds::mostLevelsOf(kind)) {
            mission.fail(fmt::format("one \"{}\" level too many: the scene holds objects for {}",
                                     mission.text(), MissionKinds::mostLevelsOf(kind)));
        }
        kinds.push_back(kind);
    }
    MissionKinds::set(kinds);
}

} // namespace content
