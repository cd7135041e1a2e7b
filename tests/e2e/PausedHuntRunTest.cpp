// Hunting level 10 under the pause dialog, as a player meets it: fire under
// the pause changes nothing (no shot, no bullet camera, time stays stopped),
// Resume brings time back and the next shot kills; a bullet flight paused
// and resumed goes on in slow motion; and a shot aimed at a deer's body hits
// the body (the body-shot banner), where one aimed at its feet misses.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace {

using app_testing::TempDir;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using ::testing::Contains;
using Json = nlohmann::json;

// Each step is the text of one JSON object. The shared times set the slots for the tests' own
// steps: aim at 5, pause at 6 and resume at 9, so a shot at 7 falls under the pause and one at 11
// after it.
constexpr const char* Play = R"({"at": 1, "click": "Canvas/PlayButton"})";
constexpr const char* AimAtHead =
    R"({"at": 5, "aim": {"nearest": "CharacterDamage", "child": "STAG_ Head"}})";
constexpr const char* Pause = R"({"at": 6, "click": "Canvas/PauseBtn"})";
constexpr const char* Resume = R"({"at": 9, "click": "Canvas/pausedPanel/ResumeBtn"})";

// Joins the steps in the order given. Before the first step the script holds only "[", so its size
// is 1 and no comma is written; an empty list still gives a valid empty array.
std::string pausedHuntScript(std::initializer_list<std::string> steps) {
    std::string script = "[";
    for (const std::string& step : steps) {
        script += (script.size() > 1 ? ",\n" : "\n") + step;
    }
    return script + "\n]";
}

using e2e_support::refusedSteps;
using e2e_support::shown;

std::string timerText(const Json& dump) {
    return objectAt(dump, "Canvas/TimerText")["text"].get<std::string>();
}

// Every call to play starts the level again with the whole script instead of continuing the last
// run, so the tests look at successive moments by replaying the same steps for longer. Comparing
// two dumps relies on equal scripts giving equal runs.
class PausedHuntRunTest : public ::testing::Test {
protected:
    // Steps timed after the given seconds are not reached. The script and dump files are
    // overwritten by each call, but the returned Json is a parsed copy, so earlier results stay
    // usable.
    Json play(double seconds, std::initializer_list<std::string> steps) {
        const std::string script = dir.write("script.json", pausedHuntScript(steps));
        const e2e_support::Finished r = runSnowbound(
            {"run", "--scene", "GamePlay", "--level", "10", "--pref", "Tank2=1", "--seconds",
             std::to_string(seconds), "--script", script, "--dump", dir.file("dump.json")},
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // A press that was refused would also change nothing, and the tests expecting no effect
        // would then pass without trying anything.
        EXPECT_EQ(refusedSteps(r.err), "") << "every press was one a player could make";
        return Json::parse(TempDir::read(dir.file("dump.json")));
    }
    TempDir dir;
};

struct FireUnderPause {
    const char* name;
    std::string first;
    std::string second;
};

// The baseline has the same length and pause but no fire, so any difference in a fired run comes
// from the extra steps. The baseline must really be paused, hence the ASSERT before the
// comparisons.
TEST_F(PausedHuntRunTest, FireUnderThePauseDialogChangesNothing) {
    const Json paused = play(12, {Play, AimAtHead, Pause});
    ASSERT_EQ(paused["timeScale"], 0.0);
    for (const FireUnderPause& c :
         {FireUnderPause{"the fire button", R"({"at": 7, "shoot": true})",
                         R"({"at": 9, "shoot": true})"},
          FireUnderPause{"the shoot region",
                         R"({"at": 7, "touch": [{"x": 1800, "y": 340, "phase": "began"}]})",
                         R"({"at": 7.5, "touch": [{"x": 1800, "y": 340, "phase": "ended"}]})"}}) {
        SCOPED_TRACE(c.name);
        const Json fired = play(12, {Play, AimAtHead, Pause, c.first, c.second});
        EXPECT_EQ(fired["timeScale"], 0.0);
        EXPECT_TRUE(shown(fired, "Canvas/pausedPanel"));
        // Had the shot at 7 set time going at full speed, the clock would be about 5 s off the
        // baseline's by the dump at 12.
        EXPECT_EQ(timerText(fired), timerText(paused)) << "the level's clock stood still";
        const Json& hunt = fired["hunting"];
        EXPECT_EQ(hunt["bulletCount"], paused["hunting"]["bulletCount"]);
        EXPECT_EQ(hunt["hitPoints"], paused["hunting"]["hitPoints"]);
        EXPECT_EQ(hunt["Enemies"], paused["hunting"]["Enemies"]);
        EXPECT_EQ(hunt["spawners"], paused["hunting"]["spawners"]);
        EXPECT_EQ(hunt["flight"], false);
        // The whole array is compared, so a bullet camera shown beside the main one fails too.
        EXPECT_EQ(hunt["camerasShown"], Json::array({"Player/Main Camera"}));
        EXPECT_FALSE(shown(fired, "Canvas/NoBullet"));
    }
}

TEST_F(PausedHuntRunTest, AfterResumeAShotKillsAndTheLevelIsStillWon) {
    // The explicit std::string makes auto deduce an initializer_list<std::string>, which play
    // takes; bare literals would deduce a list of const char* that does not convert.
    const auto steps = {
        std::string(Play),
        std::string(AimAtHead),
        std::string(Pause),
        std::string(R"({"at": 7, "shoot": true})"),
        std::string(Resume),
        std::string(R"({"at": 11, "shoot": true})"),
        std::string(R"({"at": 51, "aim": {"nearest": "CharacterDamage", "body": true}})"),
        std::string(R"({"at": 54, "shoot": true})")};
    // 10 lies between Resume at 9 and the shot at 11, so this dump shows the resumed game before
    // any further shot.
    const Json resumed = play(10, steps);
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_FALSE(shown(resumed, "Canvas/pausedPanel"));
    EXPECT_TRUE(shown(resumed, "Canvas/PauseBtn"));

    const Json shot = play(14, steps);
    // A bullet spent by the shot at 7 under the pause would leave 28 here.
    EXPECT_EQ(shot["hunting"]["bulletCount"], 29) << "one shot: the one after Resume";
    EXPECT_EQ(shot["hunting"]["Enemies"], 1);
    EXPECT_EQ(shot["hunting"]["flight"], true);
    // The two bounds tell slow motion from both the pause (exactly 0) and normal play (1).
    EXPECT_LT(shot["timeScale"].get<double>(), 0.001);
    EXPECT_GT(shot["timeScale"].get<double>(), 0.0);

    // The second deer is shot from range, so its bullet is followed before the win.
    const Json won = play(90, steps);
    EXPECT_TRUE(shown(won, "Canvas/successPanel"));
    EXPECT_FALSE(shown(won, "Canvas/failedPanel"));
    EXPECT_EQ(won["hunting"]["bulletCount"], 28);
    // play starts the run with Tank2 at 1, so 2 shows that the win was recorded.
    EXPECT_EQ(won["prefs"]["Tank2"], 2);
}

TEST_F(PausedHuntRunTest, ABulletFlightPausedHoldsAndGoesOnInSlowMotionAfterResume) {
    const auto steps = {std::string(Play), std::string(AimAtHead),
                        std::string(R"({"at": 7, "shoot": true})"),
                        std::string(R"({"at": 10, "click": "Canvas/PauseBtn"})"),
                        std::string(R"({"at": 16, "click": "Canvas/pausedPanel/ResumeBtn"})")};
    // The pause at 10 catches the bullet fired at 7 in flight; the dumps at 15 and 17 fall on
    // either side of Resume at 16.
    const Json paused = play(15, steps);
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_TRUE(shown(paused, "Canvas/pausedPanel"));
    EXPECT_EQ(paused["hunting"]["flight"], true);

    const Json resumed = play(17, steps);
    EXPECT_EQ(resumed["hunting"]["flight"], true);
    EXPECT_LT(resumed["timeScale"].get<double>(), 0.001) << "the flight's own slow motion";
    EXPECT_GT(resumed["timeScale"].get<double>(), 0.0);
    EXPECT_FALSE(shown(resumed, "Canvas/HeadShot")) << "the bullet did not leap to impact";

    const Json after = play(45, steps);
    EXPECT_EQ(after["hunting"]["flight"], false);
    EXPECT_EQ(after["timeScale"], 1.0);
    EXPECT_EQ(after["hunting"]["Enemies"], 1);
}

// At 28 s the first kill's impact is on screen under its banner.
struct AimedShot {
    const char* name;
    const char* aim;
    bool kills;
    const char* banner; // shown at impact, or nullptr
};

TEST_F(PausedHuntRunTest, AShotAtTheBodyHitsTheBodyAndOneAtTheFeetMisses) {
    // Runs as long as the aimed shots but fires nothing, giving the hit points that a miss must
    // leave as they were.
    const Json unshot = play(28, {Play});
    for (const AimedShot& c :
         {AimedShot{"body", R"({"nearest": "CharacterDamage", "body": true})", true,
                    "Canvas/BodyShot"},
          AimedShot{"head", R"({"nearest": "CharacterDamage", "child": "STAG_ Head"})", true,
                    "Canvas/HeadShot"},
          AimedShot{"feet", R"({"nearest": "CharacterDamage"})", false, nullptr}}) {
        SCOPED_TRACE(c.name);
        // The aim text is spliced in as a JSON value: the feet case becomes {"at": 5, "aim":
        // {"nearest": "CharacterDamage"}}.
        const Json dump = play(28, {Play, std::string(R"({"at": 5, "aim": )") + c.aim + "}",
                                    R"({"at": 7, "shoot": true})"});
        const Json& hunt = dump["hunting"];
        EXPECT_EQ(hunt["bulletCount"], 29);
        EXPECT_EQ(hunt["Enemies"], c.kills ? 1 : 2);
        EXPECT_EQ(hunt["flight"], c.kills);
        for (const char* banner : {"Canvas/BodyShot", "Canvas/HeadShot"}) {
            // Both banners are checked in each case, so a head shot must also leave the body
            // banner hidden. The null test has to come first, because a std::string cannot be
            // built from nullptr.
            EXPECT_EQ(shown(dump, banner), c.banner != nullptr && std::string(c.banner) == banner)
                << banner;
        }
        if (c.kills) {
            EXPECT_EQ(hunt["hitPoints"], Json::object()) << "the deer is down, its corpse shown";
        } else {
            EXPECT_EQ(hunt["hitPoints"], unshot["hunting"]["hitPoints"]) << "untouched";
        }
    }
}

} // namespace
