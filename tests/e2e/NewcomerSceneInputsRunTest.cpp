// An `axis` or `button` step naming an input the scene never reads is warned
// of once, with the names the scene reads (a strict run stops there);
// `snowbound scenes --levels --inputs` lists those names, the README's table
// is its output, and the shipped scripts name only what their scenes read.
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::afterPlay;
using e2e_support::axisStep;
using e2e_support::buttonStep;
using e2e_support::Finished;
using e2e_support::runScripted;
using e2e_support::runSnowbound;
using e2e_support::ScriptedRun;
using ::testing::HasSubstr;
using NameJson = nlohmann::json;

const std::filesystem::path sourceTree =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

int warningLines(const std::string& err) {
    int count = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        count += line.starts_with("warning: ") ? 1 : 0;
    }
    return count;
}

struct MisnamedStep {
    std::string name;
    std::string scene;
    std::string level;
    NameJson steps;      // after Play
    std::string warning; // the whole warning, after "warning: "
};

// One warning each, not a second one for the value going unread; under
// --strict the run stops with the same message.
TEST(NewcomerSceneInputsRunTest, AStepNamingWhatTheSceneNeverReadsIsWarnedOfWithItsNames) {
    const std::vector<MisnamedStep> cases{
        {"the throttle with a small t", "Snow_GP", "0",
         NameJson::array({axisStep(2, "Drive throttle", 1)}),
         "step 1 (at 2): scene Snow_GP reads no axis \"Drive throttle\"; its axes are: \"Drive "
         "Brake\", \"Drive Steer\", \"Drive Throttle\", \"Horizontal\", \"Joystick Move X\", "
         "\"Joystick Move Y\", \"Mouse X\", \"Mouse Y\""},
        {"the plane's throttle with a capital Y", "AirCombat", "0",
         NameJson::array({buttonStep(2, "xbox Y button", true)}),
         "step 1 (at 2): scene AirCombat reads no button \"xbox Y button\"; its buttons are: "
         "\"Flight Fire\", \"Flight Switch Weapon\", \"xbox a button\", \"xbox left bumper\", "
         "\"xbox right bumper\", \"xbox x button\", \"xbox y button\"; its keys: \"Mouse0\", "
         "\"P\""},
        {"a misspelt release leaves the real button held", "AirCombat", "0",
         NameJson::array(
             {buttonStep(2, "xbox y button", true), buttonStep(2.5, "xbox y buton", false)}),
         "step 2 (at 2.5): scene AirCombat reads no button \"xbox y buton\"; its buttons are: "
         "\"Flight Fire\""},
        {"a fire button the hunt lacks", "GamePlay", "10",
         NameJson::array({buttonStep(2, "Fire3", true)}),
         "step 1 (at 2): scene GamePlay reads no button \"Fire3\"; its buttons are: \"Fire1\", "
         "\"Fire2\", \"Jump\"; its keys: none"},
        {"a button in a scene that reads none", "Snow_GP", "0",
         NameJson::array({buttonStep(2, "Jump", true)}),
         "step 1 (at 2): scene Snow_GP reads no button \"Jump\"; its buttons are: none; its "
         "keys: none"},
    };
    for (const MisnamedStep& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedRun plain = runScripted(c.scene, 3, afterPlay(c.steps), {"--level", c.level});
        EXPECT_EQ(plain.finished.exitCode, 0) << plain.finished.err;
        EXPECT_THAT(plain.finished.err, HasSubstr("warning: " + c.warning));
        EXPECT_EQ(warningLines(plain.finished.err), 1) << plain.finished.err;
        const ScriptedRun strict =
            runScripted(c.scene, 3, afterPlay(c.steps), {"--level", c.level, "--strict"});
        EXPECT_EQ(strict.finished.exitCode, 2);
        EXPECT_THAT(strict.finished.err, HasSubstr(c.warning));
        EXPECT_THAT(strict.finished.err, HasSubstr("(refused under --strict)"));
    }
}

// A step is checked in the scene it lands in: held as Home is pressed, the
// throttle meets the main menu, which reads no axis; held a moment before,
// under the pause, it meets the mission, which reads it (but not while paused).
TEST(NewcomerSceneInputsRunTest, AStepIsCheckedAgainstTheSceneItLandsIn) {
    const auto throttleAt = [](double at) {
        return afterPlay(NameJson::array({axisStep(2, "Drive Throttle", 1),
                                          {{"at", 2.5}, {"click", "Canvas/PauseBtn"}},
                                          {{"at", 3}, {"click", "Canvas/pausedPanel/HomeBtn"}},
                                          axisStep(at, "Drive Throttle", 0.5)}));
    };
    const ScriptedRun withHome = runScripted("Snow_GP", 4, throttleAt(3), {"--level", "0"});
    EXPECT_EQ(withHome.dump["scene"], "MainMenu_Snow");
    EXPECT_THAT(withHome.finished.err,
                HasSubstr("warning: step 4 (at 3): scene MainMenu_Snow reads no axis \"Drive "
                          "Throttle\"; its axes are: none"));
    const ScriptedRun beforeHome = runScripted("Snow_GP", 4, throttleAt(2.9), {"--level", "0"});
    EXPECT_THAT(beforeHome.finished.err,
                HasSubstr("warning: step 4 (at 2.9): nothing read the axis \"Drive Throttle\" "
                          "while this step held it at 0.5 (scene Snow_GP"));
}

// The hunt's fire button is a `button` step too: one press, one shot.
TEST(NewcomerSceneInputsRunTest, TheHuntsFireButtonIsPressedByAButtonStep) {
    const ScriptedRun idle =
        runScripted("GamePlay", 3, afterPlay(NameJson::array()), {"--level", "10", "--strict"});
    const ScriptedRun firing =
        runScripted("GamePlay", 3, afterPlay(NameJson::array({buttonStep(2, "Fire1", true)})),
                    {"--level", "10", "--strict"});
    ASSERT_EQ(firing.finished.exitCode, 0) << firing.finished.err;
    EXPECT_EQ(firing.dump["hunting"]["bulletCount"].get<int>(),
              idle.dump["hunting"]["bulletCount"].get<int>() - 1);
}

// Each scene's lines of `scenes --levels --inputs`, as "SCENE | LINE".
std::vector<std::string> listedLines(const std::string& listing) {
    std::vector<std::string> rows;
    std::string scene;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("    ")) {
            rows.push_back(scene + " | " + line.substr(4));
        } else {
            scene = line.substr(line.find(' ') + 1);
        }
    }
    return rows;
}

// The README table under "| Scene | Levels and inputs |", as "SCENE | LINE".
std::vector<std::string> readmeRows() {
    std::istringstream readme(TempDir::read((sourceTree / "README.md").string()));
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| Scene | Levels and inputs |") {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("|---")) {
            continue;
        }
        if (!line.starts_with("| ")) {
            break;
        }
        rows.push_back(line.substr(2, line.size() - 4));
    }
    return rows;
}

std::string sceneListing() {
    const TempDir dir;
    const Finished r = runSnowbound({"scenes", "--levels", "--inputs"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(NewcomerSceneInputsRunTest, TheReadmeTableIsTheSceneListing) {
    const std::vector<std::string> listed = listedLines(sceneListing());
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(readmeRows(), listed);
}

TEST(NewcomerSceneInputsRunTest, TheListingOptionsAddTheirLinesToThePlainBuildOrder) {
    const TempDir dir;
    const Finished plain = runSnowbound({"scenes"}, dir);
    const Finished levels = runSnowbound({"scenes", "--levels"}, dir);
    ASSERT_EQ(levels.exitCode, 0) << levels.err;
    EXPECT_THAT(levels.out, HasSubstr("4 Snow_GP\n    levels 0 to 10\n5 GamePlay\n"));
    std::string headers;
    std::istringstream lines(levels.out);
    for (std::string line; std::getline(lines, line);) {
        headers += line.starts_with("    ") ? "" : line + "\n";
    }
    EXPECT_EQ(headers, plain.out);
}

// Which names a scene reads, from the listing: "axes", "buttons" and "keys".
std::map<std::string, std::set<std::string>> namesReadBy(const std::string& scene,
                                                         const std::string& listing) {
    std::map<std::string, std::set<std::string>> names;
    for (const std::string& row : listedLines(listing)) {
        if (!row.starts_with(scene + " | ")) {
            continue;
        }
        const std::string line = row.substr(scene.size() + 3);
        const auto colon = line.find("): ");
        if (colon == std::string::npos) {
            continue;
        }
        const std::string kind = line.substr(0, line.find(' '));
        std::string rest = line.substr(colon + 3);
        for (auto open = rest.find('"'); open != std::string::npos; open = rest.find('"')) {
            const auto close = rest.find('"', open + 1);
            names[kind].insert(rest.substr(open + 1, close - open - 1));
            rest = rest.substr(close + 1);
        }
    }
    return names;
}

// The scene each shipped script plays in: the snow missions' (the first
// mission's walk through the menus drives only there) or the hunt's.
std::string sceneOfScript(const std::string& file) {
    return file.starts_with("hunt_") ? "GamePlay" : "Snow_GP";
}

TEST(NewcomerSceneInputsRunTest, TheShippedScriptsNameOnlyWhatTheirScenesRead) {
    const std::string listing = sceneListing();
    for (const auto& entry : std::filesystem::directory_iterator(SNOWBOUND_SCRIPTS_DIR)) {
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        const auto read = namesReadBy(sceneOfScript(file), listing);
        const NameJson steps = NameJson::parse(TempDir::read(entry.path().string()));
        for (const NameJson& step : steps) {
            if (step.contains("axis")) {
                EXPECT_TRUE(read.at("axes").contains(step["axis"].get<std::string>()))
                    << step.dump();
            }
            if (step.contains("button")) {
                const std::string button = step["button"].get<std::string>();
                EXPECT_TRUE(read.contains("buttons") && read.at("buttons").contains(button))
                    << step.dump();
            }
        }
    }
}

} // namespace
