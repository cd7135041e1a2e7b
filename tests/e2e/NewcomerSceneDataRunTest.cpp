// A wrong value in a copied data folder (--data) stops the run as the scene
// that reads it loads, before any of that scene comes to life, with exit 2
// naming the file, the field and the value: the start scene of `run`, a scene
// reached later through the menus, and the campaign of `autoplay`, which
// stops there instead of playing a half-built level.
#include "tests/content/DataCopy.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using content_testing::DataCopy;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using ::testing::Not;
using DataJson = nlohmann::json;

// The time limit of the first snow level written as a word.
void spellOutTimeLimit(const DataCopy& data) {
    data.change("snow_gameplay.json",
                [](DataJson& json) { json["levels"][0]["timeLimit"] = "twenty"; });
}

std::string badTimeLimitOf(const DataCopy& data) {
    return data.file("snow_gameplay.json") +
           ": levels[0].timeLimit: expected a whole number, found \"twenty\"";
}

struct BadDataCase {
    std::string name;
    std::string file;
    std::function<void(DataJson&)> change;
    std::string scene;
    std::string fault; // after the file's path
};

// Each scene stops on its own data: the fault names the file, the field and
// the value; nothing of the scene ran (no scene in the dump), and --strict
// makes no difference.
TEST(NewcomerSceneDataRunTest, AScenesBadDataStopsTheRunAsItLoadsNamingFileFieldAndValue) {
    const std::vector<BadDataCase> cases{
        {"the snow missions' time limit", "snow_gameplay.json",
         [](DataJson& j) { j["levels"][0]["timeLimit"] = "twenty"; }, "Snow_GP",
         ": levels[0].timeLimit: expected a whole number, found \"twenty\""},
        {"a hunt's time limit", "hunting.json",
         [](DataJson& j) { j["levels"][0]["timeLimit"] = "ten"; }, "GamePlay",
         ": levels[0].timeLimit: expected a whole number, found \"ten\""},
        {"the plane's heading", "aircombat.json", [](DataJson& j) { j["player"]["yaw"] = "x"; },
         "AirCombat", ": player.yaw: expected a number, found \"x\""},
        {"a card of the level list", "menus.json",
         [](DataJson& j) { j["levelList"]["cards"][2] = "one"; }, "LevelSelection",
         ": levelList.cards[2]: expected a whole number, found \"one\""},
        {"a level's mission", "machines.json",
         [](DataJson& j) { j["levels"][0]["mission"] = "fly"; }, "LevelSelection",
         ": levels[0].mission: \"fly\" is no mission"},
    };
    for (const BadDataCase& c : cases) {
        for (const bool strict : {false, true}) {
            SCOPED_TRACE(c.name + (strict ? " (strict)" : ""));
            const DataCopy data;
            data.change(c.file, c.change);
            const TempDir dir;
            std::vector<std::string> args{"run",
                                          "--scene",
                                          c.scene,
                                          "--data",
                                          data.folder().string(),
                                          "--seconds",
                                          "3",
                                          "--dump",
                                          dir.file("dump.json")};
            if (strict) {
                args.push_back("--strict");
            }
            const Finished r = runSnowbound(args, dir);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_THAT(r.err, HasSubstr("snowbound run: scene \"" + c.scene +
                                         "\" failed to build: " + data.file(c.file) + c.fault));
            EXPECT_THAT(r.err, HasSubstr("the run stopped as it loaded, at 0.017 s"));
            const DataJson dump = DataJson::parse(TempDir::read(dir.file("dump.json")));
            EXPECT_EQ(dump["scene"], nullptr) << "no half-built scene";
            EXPECT_EQ(dump["frame"], 1);
        }
    }
}

// With --level the start scene's levels are read before the first frame, so
// the same fault refuses the run before it starts: no log, no dump.
TEST(NewcomerSceneDataRunTest, ALevelAskedOfAnUnreadableSceneIsRefusedBeforeTheFirstFrame) {
    const DataCopy data;
    spellOutTimeLimit(data);
    const TempDir dir;
    const Finished r =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", "2", "--data", data.folder().string(),
                      "--seconds", "3", "--dump", dir.file("dump.json")},
                     dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "snowbound run: scene \"Snow_GP\" cannot be built: " + badTimeLimitOf(data) + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempDir::read(dir.file("dump.json")), "");
}

// The menus are played through to the first mission; the fault shows when
// "Snow_GP" loads, 10 s after the card was chosen. What the menus saved on the
// way (the consent, the mode) is in the store file.
TEST(NewcomerSceneDataRunTest, ALaterSceneWithBadDataStopsTheRunWhenItLoadsAndKeepsTheStore) {
    const DataCopy data;
    spellOutTimeLimit(data);
    const TempDir dir;
    const Finished r =
        runSnowbound({"run", "--from-start", "--data", data.folder().string(), "--script",
                      SNOWBOUND_SCRIPTS_DIR "/first_mission.json", "--seconds", "42", "--prefs",
                      dir.file("prefs.db"), "--dump", dir.file("dump.json")},
                     dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("snowbound run: scene \"Snow_GP\" failed to build: " +
                                 badTimeLimitOf(data) + "; the run stopped as it loaded, at 20."));
    EXPECT_THAT(r.out, Not(HasSubstr("no level content shown"))) << "no half-built level ran";
    const DataJson dump = DataJson::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(dump["scene"], nullptr);
    EXPECT_EQ(dump["prefs"]["ConsentAd"], 1);

    const Finished again =
        runSnowbound({"run", "--scene", "MainMenu_Snow", "--prefs", dir.file("prefs.db"),
                      "--frames", "2", "--dump", dir.file("again.json")},
                     dir);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(DataJson::parse(TempDir::read(dir.file("again.json")))["prefs"]["ConsentAd"], 1)
        << "the store kept what the menus saved";
}

// The first scene of a run from the start can be the one at fault.
TEST(NewcomerSceneDataRunTest, ARunFromTheStartStopsOnItsFirstScene) {
    const DataCopy data;
    data.change("ads.json", [](DataJson& j) { j["sceneIndex"]["privacy"] = "zero"; });
    const TempDir dir;
    const Finished r = runSnowbound(
        {"run", "--from-start", "--data", data.folder().string(), "--seconds", "3"}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("scene \"Splash\" failed to build: " + data.file("ads.json") +
                                 ": sceneIndex.privacy: expected a whole number, found \"zero\""));
    EXPECT_THAT(r.err, HasSubstr("the run stopped as it loaded, at 0.017 s"));
}

// The campaign reaches the first mission's scene and stops there at once: no
// mission played, the table printed, exit 2 (a bad file, not a lost mission),
// and the fleet's line of a jittered campaign says why.
TEST(NewcomerSceneDataRunTest, AutoplayStopsAtTheSceneWithBadDataRatherThanPlayIt) {
    const DataCopy data;
    spellOutTimeLimit(data);
    const TempDir dir;
    const Finished r = runSnowbound({"autoplay", "--data", data.folder().string(), "--jitter", "1",
                                     "--json", dir.file("campaign.jsonl")},
                                    dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("snowbound autoplay: scene \"Snow_GP\" failed to build: " +
                                 badTimeLimitOf(data) + "; the campaign stopped as it loaded"));
    EXPECT_THAT(r.err, Not(HasSubstr("gave up")));
    EXPECT_THAT(r.out, HasSubstr("-- campaign: 0 of 9 missions played"));
    const DataJson line = DataJson::parse(TempDir::read(dir.file("campaign.jsonl")));
    EXPECT_EQ(line["exit"], 2);
    EXPECT_THAT(line["problem"].get<std::string>(), HasSubstr("levels[0].timeLimit"));
}

// `scenes --levels` reads the data; `--inputs` builds each scene.
TEST(NewcomerSceneDataRunTest, TheSceneListingRefusesBadDataAndPrintsNoHalfListing) {
    const DataCopy data;
    spellOutTimeLimit(data);
    for (const char* what : {"--levels", "--inputs"}) {
        SCOPED_TRACE(what);
        const TempDir dir;
        const Finished r = runSnowbound({"scenes", what, "--data", data.folder().string()}, dir);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, HasSubstr("snowbound scenes: scene \"Snow_GP\""));
        EXPECT_THAT(r.err, HasSubstr(badTimeLimitOf(data)));
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
