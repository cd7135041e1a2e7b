// The snow levels' kinds as the data names them, and what the game's rules
// ask of each level index, read back from the one table the behaviours use.
#include "content/SnowMissions.h"
#include "content/DataFile.h"
#include "engine/core/Statics.h"
#include "game/state/MissionKinds.h"
#include "tests/content/DataCopy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ::testing::HasSubstr;

// The mission table is static and outlives a single test, so it is reset on both sides: before, so
// that a test starts with no missions, and after, so that nothing loaded here reaches the next
// test in the same program.
class SnowMissionsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::resetStatics(); }
    void TearDown() override { eng::resetStatics(); }

    // Loads from whichever data folder is in use at the time, so a changed copy must be put in use
    // first. An empty text means the load went through.
    static std::string loadError() {
        try {
            content::loadSnowMissions();
        } catch (const content::BadData& error) {
            return error.what();
        }
        return "";
    }
};

// What the rules give each level index: the set-up, the `1` objects of the
// second loading and dumping, the checkpoint's end of a drive, the line-up of
// the level list and each machine's route entry (-1 for none).
struct LevelAnswer {
    int level;
    Mission mission;
    // 0 for the first level of its kind, 1 for the second, -1 where there is no mission.
    int round;
    bool endsAtCheckpoint;
    // Set even where the machine has no route: the loading levels are worked by the excavator, yet
    // have -1 in all three route columns.
    Machine worked;
    // Entries count the levels on which this machine has a route, in level order and across kinds:
    // the truck's 0 to 3 belong to levels 0, 3, 4 and 7, drives and dumpings alike.
    int truckRoute;
    int excavatorRoute;
    int loaderRoute;
};

// GoogleTest finds this by the argument's type and uses it to name the parameter in its output;
// without it the struct would be shown as raw bytes.
void PrintTo(const LevelAnswer& answer, std::ostream* out) {
    *out << "level " << answer.level;
}

class ShippedLevel : public SnowMissionsTest, public ::testing::WithParamInterface<LevelAnswer> {};

TEST_P(ShippedLevel, AnswersAsTheRulesDoForItsIndex) {
    // Needed for every parameter, since SetUp has just emptied the table.
    content::loadSnowMissions();
    const LevelAnswer& a = GetParam();
    EXPECT_EQ(MissionKinds::of(a.level), a.mission);
    EXPECT_EQ(MissionKinds::round(a.level), a.round);
    EXPECT_EQ(MissionKinds::endsAtCheckpoint(a.level), a.endsAtCheckpoint);
    EXPECT_EQ(MissionKinds::worked(a.level), a.worked);
    EXPECT_EQ(MissionKinds::routeEntry(Machine::Truck, a.level), a.truckRoute);
    EXPECT_EQ(MissionKinds::routeEntry(Machine::Excavator, a.level), a.excavatorRoute);
    EXPECT_EQ(MissionKinds::routeEntry(Machine::Loader, a.level), a.loaderRoute);
}

INSTANTIATE_TEST_SUITE_P(
    Indices, ShippedLevel,
    ::testing::Values(
        LevelAnswer{0, Mission::DriveTruck, 0, true, Machine::Truck, 0, -1, -1},
        LevelAnswer{1, Mission::DriveExcavator, 0, true, Machine::Excavator, -1, 0, -1},
        LevelAnswer{2, Mission::Loading, 0, false, Machine::Excavator, -1, -1, -1},
        LevelAnswer{3, Mission::Dumping, 0, false, Machine::Truck, 1, -1, -1},
        LevelAnswer{4, Mission::DriveTruck, 1, true, Machine::Truck, 2, -1, -1},
        LevelAnswer{5, Mission::DriveExcavator, 1, true, Machine::Excavator, -1, 1, -1},
        LevelAnswer{6, Mission::Loading, 1, false, Machine::Excavator, -1, -1, -1},
        LevelAnswer{7, Mission::Dumping, 1, false, Machine::Truck, 3, -1, -1},
        LevelAnswer{8, Mission::RoadClearing, 0, true, Machine::Loader, -1, -1, 0},
        // Free roam, the hunts and anything out of range: no snow mission.
        LevelAnswer{9, Mission::None, -1, false, Machine::None, -1, -1, -1},
        LevelAnswer{10, Mission::None, -1, false, Machine::None, -1, -1, -1},
        LevelAnswer{-1, Mission::None, -1, false, Machine::None, -1, -1, -1}));

// Levels 8 and 0 do have missions once the shipped data is loaded, so these answers can only come
// from an empty table.
TEST_F(SnowMissionsTest, BeforeAnyDataIsReadNoLevelHasAMission) {
    EXPECT_EQ(MissionKinds::count(), 0);
    EXPECT_EQ(MissionKinds::of(8), Mission::None);
    EXPECT_FALSE(MissionKinds::endsAtCheckpoint(0));
}

// A designer's reordering changes the answers with it: rounds and route
// entries follow the order of the levels, not fixed indices.
TEST_F(SnowMissionsTest, ANewOrderGivesRoundsAndRouteEntriesInLevelOrder) {
    const content_testing::DataCopy data;
    data.change("machines.json", [](nlohmann::json& json) {
        // The two levels swap kinds, so there are still two dumpings (0 and 7) and two truck
        // drives (3 and 4), within what the scene can hold. The truck's route entries stay in
        // level order: 0 for level 0, 1 for level 3.
        json["levels"][0]["mission"] = "dumping";
        json["levels"][3]["mission"] = "drive truck";
    });
    content::DataFolder::use(data.folder());
    content::loadSnowMissions();
    EXPECT_TRUE(MissionKinds::isFirst(0, Mission::Dumping));
    EXPECT_TRUE(MissionKinds::isFirst(3, Mission::DriveTruck));
    EXPECT_TRUE(MissionKinds::isSecond(7, Mission::Dumping));
    EXPECT_EQ(MissionKinds::routeEntry(Machine::Truck, 0), 0);
    EXPECT_EQ(MissionKinds::routeEntry(Machine::Truck, 3), 1);
    EXPECT_FALSE(MissionKinds::endsAtCheckpoint(0));
    EXPECT_TRUE(MissionKinds::endsAtCheckpoint(3));
}

TEST_F(SnowMissionsTest, AWrongMissionIsNamedByFileAndFieldAndKeepsTheTable) {
    // A good table has to be there first, or the check at the end of each case would have nothing
    // to find kept.
    content::loadSnowMissions();
    // Where a kind has too many levels, the message names the first one past the limit, not the
    // one edited: with level 4 turned into a loading, the loadings are 2, 4 and 6, and 6 is
    // refused.
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::string message; // after the file's path
    } cases[] = {
        {"not a mission", [](nlohmann::json& j) { j["levels"][2]["mission"] = "digging"; },
         ": levels[2].mission: \"digging\" is no mission; the missions are \"drive truck\", "
         "\"drive excavator\", \"loading\", \"dumping\", \"road clearing\""},
        {"not a text", [](nlohmann::json& j) { j["levels"][4]["mission"] = 4; },
         ": levels[4].mission: expected a text, found 4"},
        {"missing", [](nlohmann::json& j) { j["levels"][5].erase("mission"); },
         ": levels[5].mission: missing"},
        {"a third loading", [](nlohmann::json& j) { j["levels"][4]["mission"] = "loading"; },
         ": levels[6].mission: one \"loading\" level too many: the scene holds objects for 2"},
        {"a second road clearing",
         [](nlohmann::json& j) { j["levels"][0]["mission"] = "road clearing"; },
         ": levels[8].mission: one \"road clearing\" level too many: the scene holds objects "
         "for 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const content_testing::DataCopy data;
        data.change("machines.json", c.change);
        content::DataFolder::use(data.folder());
        // The whole message is compared, path included, so any change of wording in the loader
        // must be made here too.
        EXPECT_EQ(loadError(), data.file("machines.json") + c.message);
        // The table is not reloaded between cases, so the single load at the top must survive
        // every refusal.
        EXPECT_EQ(MissionKinds::of(8), Mission::RoadClearing) << "the last good table stays";
    }
}

} // namespace
