/*
 * Starts a level scene with a level manager built in code and checks what it does with the chosen
 * level index. On load the manager shows the one content root at that index and writes the mission
 * text, and on the first frame it samples the tracker's enemy count. Bad indices, empty entries
 * and a missing tracker must end in one logged error with the scene still running. Methods with no
 * direct caller here are invoked by name through call().
 */
#include "tests/game/flow/LevelSceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManger.h"
#include "game/flow/ObjectiveHandler.h"

#include <string>
#include <vector>

namespace {

using testing_support::LevelSceneTest;

// What the statement line holds before the manager runs, so a line left alone can be told from one
// written to.
constexpr const char* Unchanged = "(statement)";

class LevelMangerTest : public LevelSceneTest {
protected:
    // A level manager over `levels` hidden content roots "Level0", "Level1", ...
    // and a statement line; with a tracker whose Enemies start at `enemies`.
    static Build levelManager(int levels, int enemies = -1) {
        // Both numbers are captured by value because the scene is built after this function has
        // returned.
        return [levels, enemies](eng::Scene& scene, eng::GameObject& canvas) {
            auto& line = scene.createObject("Statement", &canvas).addComponent<eng::Text>();
            line.text = Unchanged;
            eng::GameObject& holder = scene.createObject("LevelManager");
            holder.addComponent<eng::AudioSource>();
            auto& manager = holder.addComponent<LevelManger>();
            manager.textStatment = &line;
            manager.clip = eng::AudioClip{"MissionBell"};
            eng::GameObject& content = scene.createObject("Content");
            for (int i = 0; i < levels; ++i) {
                // Added in order, so the list position matches the number in the name: entry 3 is
                // "Level3".
                manager.ActiveLevels.push_back(&panel(scene, content, "Level" + std::to_string(i)));
            }
            // A negative count, the default, builds no tracker at all. Zero still builds one,
            // which keeps the missing tracker error out of tests about something else.
            if (enemies >= 0) {
                scene.createObject("Objectives").addComponent<ObjectiveHandler>().Enemies = enemies;
            }
        };
    }
    std::string statement() { return object("Canvas/Statement").getComponent<eng::Text>()->text; }
    LevelManger& levelManager() { return *object("LevelManager").getComponent<LevelManger>(); }
    // Gives the indices of all visible roots, so comparing with a single index also proves that
    // the others are hidden. Pass the number of roots that were built, since each is looked up by
    // name.
    std::vector<int> shownContent(int levels) {
        std::vector<int> shown;
        for (int i = 0; i < levels; ++i) {
            if (active("Content/Level" + std::to_string(i))) {
                shown.push_back(i);
            }
        }
        return shown;
    }
};

struct Statement {
    int level;
    std::string text;
};
class MissionStatement : public LevelMangerTest, public ::testing::WithParamInterface<Statement> {};

TEST_P(MissionStatement, IsWrittenWithTheLevelsContentShown) {
    const Statement& c = GetParam();
    // Fifteen roots give each statement level, 0 to 14, an entry of its own.
    startScene(c.level, levelManager(15, 0));
    EXPECT_EQ(statement(), c.text);
    EXPECT_EQ(shownContent(15), std::vector<int>{c.level});
    EXPECT_EQ(levelManager().remainder, c.level);
    EXPECT_EQ(LevelManger::Inatance.get(), &levelManager());
    EXPECT_EQ(errorCount(), 0u);
}
// The texts are compared character by character, with their spelling, doubled spaces, trailing
// blanks and line breaks. A change to a text in the game has to be repeated here exactly.
INSTANTIATE_TEST_SUITE_P(
    Levels, MissionStatement,
    ::testing::Values(
        Statement{0, "Drive the Snow dumper Truck to the Snow pile."},
        Statement{1, "Drive the Snow Excavator to the Snow Pile."},
        Statement{2, "Use Excavator and put Snow pile into the Truck"},
        Statement{3, "Drive Truck to the destination and dump the Snow."},
        Statement{4, "There to much Snow Gathered is this city. Its Time to Clear it All. Go to "
                     "Site. \n "},
        Statement{5, "Take Excavator to Blocked Site "}, Statement{6, "Fill Dumper with Snow . "},
        Statement{7, "Now Take all Truck to waste Site and Dispose All Snow Ice there."},
        Statement{8, "Roads Are Blocked With Snow. Clear The Snow From Roads."},
        Statement{9, "Explore Your Surrounding and Find Deers \n  Hunt 30 deers in this Forest"},
        Statement{10, "Its Time to Show Your Hunting Skills. \n You have to Hunt 2 Deers to Clear "
                      "this level. Have Fun!"},
        Statement{11, "Its Time to Show Your Hunting Skills. \n You have to Hunt 4 Deers to Clear "
                      "this level. Have Fun!"},
        Statement{12, "Its Time to Show Your Hunting Skills. \n You have to Hunt 6 Deers to Clear "
                      "this level. Have Fun!"},
        Statement{13, "Its Time to Show Your Hunting Skills. \n You have to Hunt 10 Deers to "
                      "Clear this level. Have Fun!"},
        Statement{14, "Its Time to Show Your Hunting Skills. \n You have to Hunt 15 Deers to "
                      "Clear this level. Have Fun!"}));

TEST_F(LevelMangerTest, ALevelWithoutAStatementKeepsTheLineAsTheSceneWroteIt) {
    // With 21 roots index 20 is still valid, so the content shows without an error although no
    // text belongs to that level.
    startScene(20, levelManager(21, 0));
    EXPECT_EQ(statement(), Unchanged);
    EXPECT_EQ(shownContent(21), std::vector<int>{20});
    EXPECT_EQ(errorCount(), 0u);
}

// A chosen level, the number of content roots built, and the part of the error that depends on
// them.
struct MissingContent {
    int level;
    int levels;
    std::string error;
};
class LevelWithoutContent : public LevelMangerTest,
                            public ::testing::WithParamInterface<MissingContent> {};

TEST_P(LevelWithoutContent, IsReportedOnceAndTheSceneGoesOn) {
    const MissingContent& c = GetParam();
    startScene(c.level, levelManager(c.levels, 0));
    // Extra frames would add to the log if the error were raised on each update, and the list
    // below allows just one.
    frames(3);
    EXPECT_TRUE(shownContent(c.levels).empty());
    EXPECT_EQ(log().texts(eng::LogLevel::Error),
              std::vector<std::string>{"LevelManger on 'LevelManager': " + c.error +
                                       "; no level content shown"});
    EXPECT_EQ(LevelManger::Inatance.get(), &levelManager());
}
// An index past the end, one below zero, and the first index of an empty list.
INSTANTIATE_TEST_SUITE_P(
    Indices, LevelWithoutContent,
    ::testing::Values(
        MissingContent{3, 2, "level index 3 has no entry in ActiveLevels (length 2)"},
        MissingContent{-1, 4, "level index -1 has no entry in ActiveLevels (length 4)"},
        MissingContent{0, 0, "level index 0 has no entry in ActiveLevels (length 0)"}));

TEST_F(LevelMangerTest, AnUnassignedContentEntryIsReported) {
    startScene(1, [](eng::Scene& scene, eng::GameObject& canvas) {
        // Runs the usual build first and then clears entry 1, all before the manager starts, so
        // the index is in range but points at nothing.
        levelManager(3, 0)(scene, canvas);
        scene.findByPath("LevelManager")->getComponent<LevelManger>()->ActiveLevels[1] = nullptr;
    });
    EXPECT_TRUE(logged(eng::LogLevel::Error, "ActiveLevels[1] is not assigned"));
    // The missing content does not keep the mission text from being written.
    EXPECT_EQ(statement(), "Drive the Snow Excavator to the Snow Pile.");
}

struct StuntText {
    int level;
    std::string text;
};
class StuntStatement : public LevelMangerTest, public ::testing::WithParamInterface<StuntText> {};

TEST_P(StuntStatement, CoversFiveLevelsPerText) {
    startScene(0, levelManager(1, 0));
    // The level goes in as an argument and is separate from the scene's own level, which stays 0.
    // The line therefore already holds the text of level 0 before this call.
    ASSERT_TRUE(levelManager().call("showStatment", std::vector<eng::Value>{GetParam().level}));
    EXPECT_EQ(statement(), GetParam().text);
}
const std::string Parking =
    "Perform stunts and park your car in the truck trailer with open doors.";
const std::string Flips =
    "Perform 360 degree flips from flip ramp and park car in the truck trailer.";
const std::string Race = "Race Along the truck trailer and do change you lane by crossing under "
                         "the truck trailer when it is in the air.Avoid Hitting with drums .  ";
// The text written at load for level 0. Finding it after the call means that the call left the
// line alone.
const std::string First = "Drive the Snow dumper Truck to the Snow pile.";
// Both ends of each range are covered: 0 to 4, 5 to 9 and 10 to 14. The values just outside, 15
// and -1, match no range and change nothing.
INSTANTIATE_TEST_SUITE_P(Ranges, StuntStatement,
                         ::testing::Values(StuntText{0, Parking}, StuntText{4, Parking},
                                           StuntText{5, Flips}, StuntText{9, Flips},
                                           StuntText{10, Race}, StuntText{14, Race},
                                           StuntText{15, First}, StuntText{-1, First}));

TEST_F(LevelMangerTest, SamplesTheTrackersEnemiesOnTheFirstFrameOnly) {
    startScene(0, levelManager(1, 7));
    EXPECT_EQ(levelManager().totalenemies, 7);
    // Changed after the sample was taken. A manager that read the tracker on later frames would
    // show 2 instead of 7.
    ObjectiveHandler::instance->Enemies = 2;
    frames(2);
    EXPECT_EQ(levelManager().totalenemies, 7);
}

TEST_F(LevelMangerTest, WithoutATrackerTheSampleIsReported) {
    // Leaves the enemy count at its default of -1, so the scene has no tracker. The two further
    // frames show that the error is not repeated.
    startScene(0, levelManager(1));
    frames(2);
    EXPECT_EQ(log().texts(eng::LogLevel::Error),
              std::vector<std::string>{
                  "LevelManger on 'LevelManager': the scene has no ObjectiveHandler to count "
                  "enemies of"});
}

TEST_F(LevelMangerTest, PlaySoundPlaysItsClipOnceOnItsOwnSource) {
    startScene(0, levelManager(1, 0));
    ASSERT_TRUE(levelManager().call("playSound"));
    // Called after the sound to show that it adds none: the list still holds the single clip.
    ASSERT_TRUE(levelManager().call("resetPosition"));
    EXPECT_EQ(object("LevelManager").getComponent<eng::AudioSource>()->oneShots(),
              std::vector<std::string>{"MissionBell"});
}

} // namespace
