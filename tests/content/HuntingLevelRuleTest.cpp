// The rule that makes hunting levels 20 to 39: the shipped numbers give the
// levels the group lists lead to, growing to 40 creatures at once at level
// 39 with every spawn point on the terrain and away from the hunter; a rule
// that would put anything off the terrain, or is out of range, names the
// field.
#include "content/HuntingLevelRule.h"
#include "content/DataFile.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using content::BadData;
using content::DataField;
using content::HuntingLevel;
using ::testing::HasSubstr;

// The terrain is centred on the origin, so a point lies on it while both its x and its z stay
// between -200 and 200.
constexpr float shippedHalfSide = 200.0f; // the 400 m terrain of hunting.json

// The path starts from the one the compiler recorded for this source and goes two folders up into
// content/data, so the source tree must still be in place when the test runs. A file that cannot
// be opened gives no text, and the parse then throws.
nlohmann::json shippedHuntingData() {
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / "../../content/data/hunting.json";
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The shipped rule, changed by `edit`, as the scene's build reads it.
DataField huntingRuleOf(const std::function<void(nlohmann::json&)>& edit = {}) {
    // Each call parses the file afresh, so an edit made for one case never reaches the next.
    auto data = std::make_shared<nlohmann::json>(shippedHuntingData());
    if (edit) {
        edit((*data)["levelRule"]);
    }
    // The field is made after the edit, so the rule is read with the changed numbers. The two
    // names given here are what every expected message begins with, as in "hunting.json:
    // levelRule.kills".
    return DataField(data, "hunting.json", "levelRule", (*data)["levelRule"]);
}

// Gives the message of the refusal, or an empty text when the rule builds. An empty text holds
// none of the expected messages, so a broken rule that is accepted fails its case.
std::string ruleError(const DataField& rule) {
    try {
        content::huntingLevels(rule, shippedHalfSide);
    } catch (const BadData& error) {
        return error.what();
    }
    return "";
}

// Distance over the ground only: height is left out, and the hunter's start is taken to be the
// origin.
float distanceFromStart(eng::Vec3 p) {
    return std::hypot(p.x, p.z);
}

TEST(HuntingLevelRuleTest, TheShippedRuleMakesLevels20To39GrowingTo40AtOnce) {
    const std::vector<HuntingLevel> levels =
        content::huntingLevels(huntingRuleOf(), shippedHalfSide);
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_EQ(levels.front().index, 20);
    EXPECT_EQ(levels.back().index, 39);
    EXPECT_EQ(levels.back().inPlay, 40);
    // Starts at 1 because each level is compared with the one before. The number of deer spawners
    // may stay the same from one level to the next; the other three must rise.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].index);
        EXPECT_GT(levels[i].kills, levels[i - 1].kills);
        EXPECT_GT(levels[i].inPlay, levels[i - 1].inPlay);
        EXPECT_GT(levels[i].timeLimit, levels[i - 1].timeLimit);
        EXPECT_GE(levels[i].deerSpawners.size(), levels[i - 1].deerSpawners.size());
    }
    for (const HuntingLevel& level : levels) {
        SCOPED_TRACE(level.index);
        int ground = 0;
        for (const content::GroundArea& area : level.groundAreas) {
            ground += area.creatures;
            // The corners of a square lie side / sqrt(2) from its centre, about 42.4 m for a side
            // of 60. A centre further away than that keeps the start outside the square however it
            // is turned.
            EXPECT_GT(distanceFromStart(area.centre) - area.side / std::sqrt(2.0f), 0.0f)
                << "an area reaches the hunter's start";
        }
        EXPECT_EQ(static_cast<int>(level.deerSpawners.size()) + ground, level.inPlay)
            << "one deer per deer spawner, the rest on the ground";
        EXPECT_GE(level.bullets, level.kills) << "enough bullets for every kill";
        for (const content::SpawnSquare& square : level.deerSpawners) {
            for (eng::Vec3 point : square) {
                EXPECT_LT(std::abs(point.x), shippedHalfSide);
                EXPECT_LT(std::abs(point.z), shippedHalfSide);
                EXPECT_GT(distanceFromStart(point), 20.0f) << "a patrol passes by the hunter";
            }
        }
        const content::LevelEntry entry = level.entry();
        ASSERT_EQ(entry.objectives.size(), 1u);
        EXPECT_EQ(entry.objectives[0].type, ObjectiveTypes::Kill);
        EXPECT_EQ(entry.objectives[0].targets.size(), static_cast<std::size_t>(level.kills));
    }
}

TEST(HuntingLevelRuleTest, ARuleThatCannotBeBuiltNamesItsField) {
    using Json = nlohmann::json;
    // Each message is matched as a part of the real one, so it may stop early, as "level 23 would
    // last" does.
    const struct {
        const char* what;
        std::function<void(Json&)> edit;
        std::string message;
    } cases[] = {
        {"homes off the terrain", [](Json& r) { r["deerHomes"]["firstRadius"] = 300; },
         "hunting.json: levelRule.deerHomes: the home of deer spawner 1 of level 20 lies off "
         "the terrain"},
        {"an area off the terrain",
         [](Json& r) {
             // The area is 60 m wide, so round x = 180 it reaches 210, past the edge at 200. The
             // 50 is a height, which the message leaves out.
             r["groundAreas"]["centres"][1] = {180, 50, 0};
         },
         "hunting.json: levelRule.groundAreas.centres[1]: an area 60 m wide round (180, 0) "
         "reaches off the terrain"},
        {"levels backwards",
         [](Json& r) {
             r["levels"] = {39, 20};
         },
         "hunting.json: levelRule.levels: the last level comes before the first"},
        {"a level longer than a day", [](Json& r) { r["timeLimit"]["secondsPerKill"] = 5000; },
         "hunting.json: levelRule.timeLimit: level 23 would last"},
        {"one end only", [](Json& r) { r["kills"] = {12}; },
         "hunting.json: levelRule.kills: expected two whole numbers"},
        {"a share past the whole", [](Json& r) { r["groundShare"] = 1.5; },
         "hunting.json: levelRule.groundShare: 1.5 is outside 0..1"},
        {"no ground areas", [](Json& r) { r["groundAreas"]["centres"] = Json::array(); },
         "hunting.json: levelRule.groundAreas.centres: needs at least one area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(ruleError(huntingRuleOf(c.edit)), HasSubstr(c.message));
    }
}

TEST(HuntingLevelRuleTest, ASingleLevelRuleTakesTheFirstValues) {
    // With 25 as both first and last level there are no steps to spread the values over. The first
    // values must then hold: 2 creatures at once, as at level 20 of the shipped rule.
    const std::vector<HuntingLevel> levels =
        content::huntingLevels(huntingRuleOf([](nlohmann::json& r) {
                                   r["levels"] = {25, 25};
                               }),
                               shippedHalfSide);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].index, 25);
    EXPECT_EQ(levels[0].kills, 12);
    EXPECT_EQ(levels[0].inPlay, 2);
}

} // namespace
