// The hunting levels of groups 3 and 4 played through the real executable:
// a sample of levels 20 to 39 won by their players' scripts
// (content/scripts/hunt_level_N.json), level 20 also by a slower hand and at
// another frame rate, level 39 with its crowd of 40 at once, a group-3 button
// that leads into a level with content, and a level index without content
// refused with one error and the player sent back to the list.
#include "tests/app/TempDir.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// The kills each level asks (content/data/hunting.json's rule) and the seconds
// its script needs: a kill every 45 s from 8 s on, then the success dialog.
int killsAsked(int level) {
    return 12 + 2 * (level - 20);
}
double scriptSeconds(int level) {
    return 8.0 + 45.0 * killsAsked(level) + 40.0;
}

// Play, then `kills` times: turn onto the nearest creature's head, fire
// `aimSeconds` later, the next aim `everySeconds` on.
std::string hunterScript(int kills, double everySeconds, double aimSeconds) {
    Json steps = Json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}}});
    double at = 8.0;
    for (int i = 0; i < kills; ++i) {
        steps.push_back(
            {{"at", at}, {"aim", {{"nearest", "CharacterDamage"}, {"child", "STAG_ Head"}}}});
        steps.push_back({{"at", at + aimSeconds}, {"shoot", true}});
        at += everySeconds;
    }
    return steps.dump();
}

class HuntingLevelsRunTest : public ::testing::Test {
protected:
    Json run(const std::vector<std::string>& args) {
        std::vector<std::string> all{"run", "--dump", dir.file("dump.json")};
        all.insert(all.end(), args.begin(), args.end());
        last = runSnowbound(all, dir);
        EXPECT_EQ(last.exitCode, 0) << last.err;
        return Json::parse(TempDir::read(dir.file("dump.json")));
    }
    Json playLevel(int level, const std::string& script, double seconds,
                   std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--scene",  "GamePlay", "--level",   std::to_string(level),
                                      "--script", script,     "--seconds", std::to_string(seconds)};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    // The log lines of the run (stdout, before the summary) that hold `text`.
    std::vector<std::string> linesWith(const std::string& text) const {
        std::vector<std::string> found;
        std::istringstream lines(last.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    static void expectWonOnTheGround(const Json& dump) {
        EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], true);
        EXPECT_EQ(objectAt(dump, "Canvas/failedPanel")["activeInHierarchy"], false);
        EXPECT_EQ(dump["hunting"]["Enemies"], 0);
        const Json at = objectAt(dump, "Player")["position"];
        EXPECT_NEAR(at[1].get<double>(), 0.0, 0.5) << "the hunter stands on the ground";
        EXPECT_LT(std::hypot(at[0].get<double>(), at[2].get<double>()), 10.0)
            << "the hunter was carried off";
    }
    TempDir dir;
    Finished last;
};

// One level of the sample, and the group counter that its win advances.
struct SampleLevel {
    int level;
    const char* counter;
};

class HuntingLevelWinRunTest : public HuntingLevelsRunTest,
                               public ::testing::WithParamInterface<SampleLevel> {};

TEST_P(HuntingLevelWinRunTest, IsWonByItsScriptAndOpensTheNextLevelOfItsGroup) {
    const SampleLevel& c = GetParam();
    if (testing_support::underSanitizers && c.level > 20) {
        // Minutes each under the sanitizers on a small machine; level 20 plays
        // the same code there, and the other builds play the whole sample.
        GTEST_SKIP() << "long crowd level, played by the unsanitized builds";
    }
    const int place = (c.level - 20) % 10 + 1; // its button in the group's list
    const Json won = playLevel(
        c.level, SNOWBOUND_SCRIPTS_DIR "/hunt_level_" + std::to_string(c.level) + ".json",
        scriptSeconds(c.level), {"--pref", std::string(c.counter) + "=" + std::to_string(place)});
    expectWonOnTheGround(won);
    EXPECT_EQ(won["hunting"]["bulletCount"], 10) << "one bullet a kill, the spare ones left";
    EXPECT_EQ(won["prefs"][c.counter], place + 1);
    EXPECT_THAT(won["analytics"].get<std::vector<std::string>>(),
                ::testing::Contains("level_started_GamePlay_Success_" + std::to_string(c.level)));
}

INSTANTIATE_TEST_SUITE_P(Sample, HuntingLevelWinRunTest,
                         ::testing::Values(SampleLevel{20, "Tank3"}, SampleLevel{30, "Tank4"},
                                           SampleLevel{39, "Tank4"}),
                         [](const ::testing::TestParamInfo<SampleLevel>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(HuntingLevelsRunTest, Level20IsWonByASlowerHandAndAtAnotherFrameRate) {
    const struct {
        const char* who;
        double every;
        double aim;
        std::vector<std::string> extra;
    } cases[] = {{"a shot a minute, aimed for 4 s", 60.0, 4.0, {}},
                 {"at 30 frames a second", 45.0, 2.5, {"--dt", "0.0333333"}}};
    for (const auto& c : cases) {
        if (testing_support::underSanitizers && !c.extra.empty()) {
            continue; // the same code at another step; the unsanitized builds play it
        }
        SCOPED_TRACE(c.who);
        const std::string script =
            dir.write("hunter.json", hunterScript(killsAsked(20), c.every, c.aim));
        expectWonOnTheGround(playLevel(20, script, 8.0 + c.every * killsAsked(20) + 40.0, c.extra));
    }
}

TEST_F(HuntingLevelsRunTest, Level39KeepsFortyCreaturesInPlayFromItsOwnSpawners) {
    const Json crowd =
        playLevel(39, dir.write("play.json", R"([{"at": 1, "click": "Canvas/PlayButton"}])"), 40.0);
    EXPECT_EQ(crowd["hunting"]["creaturesInPlay"], 40);
    int deer = 0;
    for (const Json& spawner : crowd["hunting"]["spawners"]) {
        if (spawner["path"] == "DeerSpawner") {
            EXPECT_EQ(spawner["spawned"], 0) << "the scene's own spawner is held back";
            continue;
        }
        EXPECT_THAT(spawner["path"].get<std::string>(), HasSubstr("Levels/Level39/DeerSpawner"));
        deer += spawner["inPlay"].get<int>();
    }
    EXPECT_EQ(deer, 20);
    int ground = 0;
    for (const Json& area : crowd["hunting"]["groundSpawners"]) {
        ground += area["inPlay"].get<int>();
    }
    EXPECT_EQ(ground, 20);
    EXPECT_EQ(crowd["hunting"]["bulletCount"], 60);
    EXPECT_THAT(linesWith(" error "), ::testing::Each(HasSubstr("Push messaging")));
}

TEST_F(HuntingLevelsRunTest, AGroupThreeButtonLeadsIntoItsLevel) {
    const std::string script = dir.write("menu.json", R"([
        {"at": 0.5, "click": "Canvas/missions"},
        {"at": 1, "click": "Canvas/scroll/Entry2"},
        {"at": 1.5, "click": "Canvas/Group3/Level1"}])");
    const Json played = run({"--scene", "ModeSelection", "--pref", "LevelOpen=3", "--script",
                             script, "--seconds", "14"});
    EXPECT_EQ(played["scene"], "GamePlay");
    EXPECT_EQ(objectAt(played, "Levels/Level20")["activeInHierarchy"], true);
    EXPECT_EQ(played["hunting"]["spawners"].size(), 2u) << "its deer spawner and the held one";
    EXPECT_EQ(played["hunting"]["bulletCount"], 22);
}

// No press of a player opens level 15 (the group-2 list opens at most its
// first five), so its sixth level is chosen by a call; the runner itself
// refuses `--scene GamePlay --level 15` before the first frame.
TEST_F(HuntingLevelsRunTest, ALevelWithoutContentIsRefusedWithOneErrorAndTheListComesBack) {
    const std::string script = dir.write("menu.json", R"([
        {"at": 0.5, "click": "Canvas/missions"},
        {"at": 1, "click": "Canvas/scroll/Entry1"},
        {"at": 1.5, "call": "OnBtnLevel6", "on": "Canvas/Group2"}])");
    const Json back = run({"--scene", "ModeSelection", "--pref", "LevelOpen=2", "--script", script,
                           "--seconds", "14"});
    EXPECT_EQ(last.err, "") << "every press was one a player could make";
    EXPECT_EQ(back["scene"], "ModeSelection");
    EXPECT_EQ(objectAt(back, "Canvas/Group2")["activeInHierarchy"], true)
        << "the list of level 15's group";
    const std::vector<std::string> refusals = linesWith("level index");
    ASSERT_EQ(refusals.size(), 1u) << last.out;
    EXPECT_THAT(refusals[0], HasSubstr("error LevelContentCheck on 'LevelCheck': level index 15 "
                                       "has no content in \"GamePlay\"; back to the level list"));
    EXPECT_EQ(back["hunting"], nullptr);
}

} // namespace
