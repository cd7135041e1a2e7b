// Whole runs of the built `snowbound` executable, as a player's script or CI
// would start it, checked through its exit status, its output and its dump.
#include "engine/render/Texture2D.h"
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::inFolder;
using e2e_support::objectAt;
using e2e_support::runSnowbound;
using ::testing::Contains;
using ::testing::HasSubstr;
using Json = nlohmann::json;

struct CommandCase {
    std::vector<std::string> args;
    int exitCode;
    bool onStdout; // where the message goes: help on stdout, errors on stderr
    std::string expected;
};

class CommandLineRunTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineRunTest, ExitsWithItsStatusAndMessage) {
    const TempDir dir;
    const CommandCase& c = GetParam();
    const Finished run = runSnowbound(c.args, dir);
    // The child's stderr is attached, so an unexpected status comes with the reason the program
    // gave.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_THAT(c.onStdout ? run.out : run.err, HasSubstr(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandLineRunTest,
                         ::testing::Values(CommandCase{{"--help"}, 0, true, "run"},
                                           CommandCase{{"run", "--help"}, 0, true, "--scene NAME"},
                                           CommandCase{{}, 2, false, "no command given"},
                                           CommandCase{{"scenes"},
                                                       0,
                                                       true,
                                                       "0 Splash\n1 MainMenu_Snow\n2 "
                                                       "ModeSelection\n3 LevelSelection\n4 "
                                                       "Snow_GP\n5 GamePlay\n6 AirCombat\n"},
                                           CommandCase{{"autoplay", "--data", "/nowhere/data"},
                                                       2,
                                                       false,
                                                       "snowbound autoplay: --data "
                                                       "\"/nowhere/data\": no such folder"},
                                           CommandCase{{"fly"},
                                                       2,
                                                       false,
                                                       "unknown command \"fly\"; the commands "
                                                       "are: run, scenes, autoplay"}));

// A run the runner refuses with exit 2. "@" in the arguments and the message
// stands for the test's own folder; a script, when given, is written there.
struct Refusal {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    std::string name;
    std::vector<std::string> args; // after "run"
    std::string script;
    std::string message; // part of stderr
    bool beforeAnyFrame; // refused before the first frame: no log, no files
};

// GoogleTest finds this function by argument type and prints the row's name in its reports.
// Without it the raw bytes of the struct would be shown.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

// Lists the names directly inside the folder without going into subfolders. Directory iteration
// has no defined order, so the names are sorted to make them comparable.
std::vector<std::string> entriesOf(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RefusedRunTest : public ::testing::TestWithParam<Refusal> {};

// Builds the command line from the row, runs it and checks status and message. What else is
// checked depends on when the refusal comes: before the first frame stdout must be empty and the
// folder must hold nothing new, later the run must still print its summary.
TEST_P(RefusedRunTest, ExitsWithTwoNamingWhatIsWrong) {
    const TempDir dir;
    const Refusal& c = GetParam();
    std::vector<std::string> args{"run"};
    for (const std::string& arg : inFolder(c.args, dir)) {
        args.push_back(arg);
    }
    // Rows without a script text add no --script here, which lets a row such as EndlessScript
    // bring its own in the arguments.
    if (!c.script.empty()) {
        args.insert(args.end(), {"--script", dir.write("script.json", c.script)});
    }
    const Finished r = runSnowbound(args, dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The message goes through the same replacement as the arguments, so the paths in it match the
    // ones the program was given.
    EXPECT_THAT(r.err, HasSubstr(inFolder(c.message, dir)));
    if (c.beforeAnyFrame) {
        EXPECT_EQ(r.out, "") << "no frame should have run";
        std::vector<std::string> expected{"stderr.txt", "stdout.txt"};
        if (!c.script.empty()) {
            expected.push_back("script.json");
        }
        EXPECT_EQ(entriesOf(dir), expected) << "a refused run leaves no file or folder behind";
    } else {
        EXPECT_THAT(r.out, HasSubstr("-- end: scene ")) << "the summary shows where it stopped";
    }
}

// Puts the scene option in front of the row's own options. The test adds "run" before that, so
// {"--frames", "-1"} ends up as: run --scene Snow_GP --frames -1.
std::vector<std::string> snowGp(std::vector<std::string> more) {
    more.insert(more.begin(), {"--scene", "Snow_GP"});
    return more;
}

// Two presses for a run that has to get past its first frames before its output fails.
const std::string pauseAfterPlay = R"([{"at": 1, "click": "Canvas/PlayButton"},
                                       {"at": 2, "click": "Canvas/PauseBtn"}])";

INSTANTIATE_TEST_SUITE_P(
    Limits, RefusedRunTest,
    ::testing::Values(
        Refusal{"UnknownScene",
                {"--scene", "Nowhere"},
                "",
                "unknown scene \"Nowhere\"; the scenes are: Splash, MainMenu_Snow, "
                "ModeSelection, LevelSelection, Snow_GP, GamePlay, AirCombat",
                true},
        Refusal{"BadPref", snowGp({"--pref", "Tank1=lots"}), "", "--pref \"Tank1=lots\"", true},
        Refusal{"MissingDataFolder", snowGp({"--data", "@designs"}), "",
                "--data \"@designs\": no such folder", true},
        Refusal{"DataFolderWithoutItsFiles", snowGp({"--data", "@"}), "",
                "--data \"@\": the data file \"@ads.json\" is missing", true},
        Refusal{"EmptyDumpPath", snowGp({"--dump", ""}), "", "--dump: an empty path names no file",
                true},
        Refusal{"EmptyPrefsPath", snowGp({"--prefs", ""}), "",
                "--prefs: an empty path names no file", true},
        Refusal{"EndlessScript", snowGp({"--script", "/dev/zero"}), "",
                "cannot read script \"/dev/zero\": it is larger than 16 MiB", true},
        Refusal{"StepThatIsZeroAsAFloat", snowGp({"--dt", "1e-50"}), "",
                "--dt must be a number of seconds from 0.0001 to 1, got \"1e-50\"", true},
        Refusal{"StepOverASecond", snowGp({"--dt", "1.5"}), "", "got \"1.5\"", true},
        Refusal{"SecondsPastAnyRun", snowGp({"--seconds", "1e308"}), "",
                "--seconds must be a number of seconds from 0 to", true},
        Refusal{"SecondsPastTenToTheNineFrames", snowGp({"--dt", "1", "--seconds", "1000000001"}),
                "",
                "--seconds must be a number of seconds from 0 to 1000000000 (10^9 frames of "
                "1 s), got \"1000000001\"",
                true},
        Refusal{"FramesPastAWholeNumber", snowGp({"--frames", "18446744073709551626"}), "",
                "--frames must be a whole number from 0 to 1000000000, got "
                "\"18446744073709551626\"",
                true},
        Refusal{"FramesPastTenToTheNine", snowGp({"--frames", "1000000001"}), "",
                "got \"1000000001\"", true},
        Refusal{"NegativeFrames", snowGp({"--frames", "-1"}), "", "got \"-1\"", true},
        Refusal{"LevelPastAnInt", snowGp({"--level", "99999999999"}), "",
                "--level must be a whole number from 0 to 2147483647, got \"99999999999\"", true},
        Refusal{"StreamingFolderMissing", snowGp({"--streaming", "@no"}), "",
                "--streaming \"@no\": no such folder", true},
        Refusal{"ConfigFileMissing", snowGp({"--config", "@no.json"}), "",
                "--config \"@no.json\": cannot read this file", true},
        Refusal{"DumpIsAFolder", snowGp({"--dump", "@"}), "",
                "cannot write the dump to \"@\": it is a folder", true},
        Refusal{"EventsIsAFolder", snowGp({"--events", "@"}), "",
                "cannot write the analytics events to \"@\": it is a folder", true},
        Refusal{"DumpInAMissingFolder", snowGp({"--dump", "@no/dump.json"}), "",
                "cannot write the dump to \"@no/dump.json\": there is no folder \"@no\"", true},
        Refusal{"EventsInAMissingFolder", snowGp({"--events", "@no/events.jsonl"}), "",
                "cannot write the analytics events to \"@no/events.jsonl\": there is no folder",
                true},
        Refusal{"PrefsInAMissingFolder", snowGp({"--prefs", "@no/prefs.db"}), "",
                "cannot open the preferences store \"@no/prefs.db\": there is no folder", true},
        Refusal{"EventsOnAFullDisk", snowGp({"--seconds", "3", "--events", "/dev/full"}),
                pauseAfterPlay, "cannot write the analytics events to \"/dev/full\": ", false},
        Refusal{
            "HeightmapWithNoTerrain",
            {"--scene", "MainMenu_Snow", "--frames", "2", "--heightmap", "@h.png"},
            "",
            "cannot write the heightmap to \"@h.png\": no terrain is active at the end of the run",
            false},
        Refusal{"HeightmapInAMissingFolder", snowGp({"--heightmap", "@no/h.png"}), "",
                "cannot write the heightmap to \"@no/h.png\": there is no folder", true},
        Refusal{"DumpOnAFullDisk", snowGp({"--frames", "2", "--dump", "/dev/full"}), "",
                "cannot write the dump to \"/dev/full\"", false},
        Refusal{"ClickOnNoObject", snowGp({}), R"([{"at": 1, "click": "Canvas/Nope"}])",
                "step 0 (at 1): no object at Canvas/Nope in scene Snow_GP", false},
        Refusal{"ClickOnNoButton", snowGp({}), R"([{"at": 1, "click": "Canvas"}])",
                "step 0 (at 1): Canvas has no button", false},
        Refusal{"CallOnNoTarget", snowGp({}),
                R"([{"at": 1, "call": "OnFailAfter", "on": "Nobody", "args": [1]}])",
                "step 0 (at 1): no object or behaviour Nobody in scene Snow_GP", false},
        Refusal{"CallOfNoOperation", snowGp({}),
                R"([{"at": 1, "call": "Fly", "on": "GameManager1"}])",
                "step 0 (at 1): GameManager1 has no operation Fly", false},
        Refusal{"CallWithTooFewArguments", snowGp({}),
                R"([{"at": 1, "call": "OnFailAfter", "on": "GameManager1"}])",
                "step 0 (at 1): GameManager1.OnFailAfter takes 1 argument, not 0", false},
        Refusal{"CallWithAnArgumentOfTheWrongKind", snowGp({}),
                R"([{"at": 1, "call": "OnFailAfter", "on": "GameManager1", "args": ["soon"]}])",
                "step 0 (at 1): GameManager1.OnFailAfter: bad argument: expected a number", false},
        Refusal{"StrictPressOfAHiddenButton", snowGp({"--strict"}),
                R"([{"at": 0.2, "click": "Canvas/PlayButton"}])",
                "step 0 (at 0.2): button Canvas/PlayButton is not active (refused under --strict)",
                false}),
    [](const auto& info) { return info.param.name; });

// Runs start in Snow_GP and write their dump to one fixed path, so dump() gives the state at the
// end of the latest run. A test that makes two runs must read the first dump before it starts the
// second.
class SnowGameplayRunTest : public ::testing::Test {
protected:
    Finished run(std::vector<std::string> more) {
        std::vector<std::string> args{"run", "--scene", "Snow_GP", "--dump", dumpPath};
        args.insert(args.end(), more.begin(), more.end());
        return runSnowbound(args, dir);
    }
    // Writes to the same file name each time, so a later script replaces an earlier one.
    std::string script(const std::string& text) const { return dir.write("script.json", text); }
    Json dump() const { return Json::parse(TempDir::read(dumpPath)); }

    // Must stay above dumpPath: members are initialised in the order they are declared, and
    // dumpPath asks dir for its path.
    TempDir dir;
    const std::string dumpPath = dir.file("dump.json");
};

// The fault is in the third step, behind two good ones that could have been played. The empty
// stdout shows that the script is checked as a whole before anything runs.
TEST_F(SnowGameplayRunTest, ABadScriptExitsWithTwoNamingTheStepBeforeAnyFrame) {
    const Finished r = run({"--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 2, "click": "Canvas/PauseBtn"},
        {"at": 3, "call": "OnFailAfter", "on": "GameManager1", "args": [[1]]}
    ])")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("step 2 (at 3): args[0] must be true, false, a number or a "
                                 "text, found an array"));
    EXPECT_EQ(r.out, "") << "no frame should have run";
}

TEST_F(SnowGameplayRunTest, AScriptThatIsNotJsonIsNamedWithThePosition) {
    const std::string path = script("[\n  {\"at\": 1, \"click\": \"Canvas/PlayButton\"\n]");
    const Finished r = run({"--script", path});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err,
                HasSubstr("script \"" + path + "\" is not valid JSON: parse error at line 3"));
}

// Without --strict a press on an inactive button is a warning and the status stays 0; the
// StrictPressOfAHiddenButton row shows the same press ending a run with 2. Stderr is compared in
// full, so the second press at 1.0 must have gone through without a warning.
TEST_F(SnowGameplayRunTest, PressingPlayBeforeTheButtonShowsIsRefusedAndTheRunGoesOn) {
    const Finished r = run({"--seconds", "2", "--script", script(R"([
        {"at": 0.2, "click": "Canvas/PlayButton"},
        {"at": 1.0, "click": "Canvas/PlayButton"}
    ])")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "warning: step 0 (at 0.2): button Canvas/PlayButton is not active\n");
    EXPECT_EQ(dump()["timeScale"], 1.0);
}

TEST_F(SnowGameplayRunTest, PauseShowsThePausedPanel) {
    const Finished r = run({"--seconds", "3", "--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 2, "click": "Canvas/PauseBtn"}
    ])")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An empty stderr means both presses met an active button. The first waits until 1 s, as at
    // 0.2 s the Play button does not show yet.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(objectAt(dump(), "Canvas/pausedPanel")["active"], true);
}

// The script plays, pauses, resumes and then calls the success operation directly instead of
// driving. The run goes on for 7 s after that call, at 4, before the dump is taken. Pausing on the
// way also shows that the paused panel is gone again at the end.
TEST_F(SnowGameplayRunTest, WinningALevelShowsSuccessStopsTimeAndAdvancesTheTank) {
    const std::string events = dir.file("events.jsonl");
    const Finished r = run({"--level", "8", "--pref", "Tank1=1", "--seconds", "11", "--events",
                            events, "--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 2, "click": "Canvas/PauseBtn"},
        {"at": 3, "click": "Canvas/pausedPanel/ResumeBtn"},
        {"at": 4, "call": "OnSuccessAfter", "on": "GameManager1"}
    ])")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "every step should have been taken";

    const Json d = dump();
    EXPECT_EQ(d["scene"], "Snow_GP");
    EXPECT_EQ(d["timeScale"], 0.0);
    EXPECT_EQ(objectAt(d, "Canvas/successPanel")["active"], true);
    EXPECT_EQ(objectAt(d, "Canvas/pausedPanel")["active"], false);
    EXPECT_EQ(d["globals"]["CurrLevelIndex"], 8);
    // The run starts with Tank1 at 1, and winning level 8 raises it by one.
    EXPECT_EQ(d["prefs"]["Tank1"], 2);
    EXPECT_THAT(d["analytics"].get<std::vector<std::string>>(),
                Contains("level_started_GamePlay_Success_8"));
    // The same event has to reach both places: the list in the dump and the file given with
    // --events.
    EXPECT_THAT(TempDir::read(events), HasSubstr("\"level_started_GamePlay_Success_8\""));
    EXPECT_THAT(r.out, HasSubstr(" info "));
}

// The second run gets no --pref, so the 2 it shows can come only from the file the first run left
// behind.
TEST_F(SnowGameplayRunTest, TheAdvancedTankIsSavedInThePrefsFileForTheNextRun) {
    const std::string prefs = dir.file("prefs.db");
    const Finished won =
        run({"--prefs", prefs, "--pref", "Tank1=1", "--seconds", "11", "--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 2, "call": "OnSuccessAfter", "on": "GameManager1"}
    ])")});
    ASSERT_EQ(won.exitCode, 0) << won.err;
    // Read before the next run starts, since that run overwrites the dump. It is fatal because the
    // second half proves nothing if the first run did not reach 2.
    ASSERT_EQ(dump()["prefs"]["Tank1"], 2);

    const Finished next = run({"--prefs", prefs, "--frames", "1"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(dump()["prefs"]["Tank1"], 2);
}

// The run is allowed 30 s and the quit step comes at 1.5. An unscaled time under 2 s shows that it
// really stopped there, and the dump is written all the same.
TEST_F(SnowGameplayRunTest, AQuitStepEndsTheRunWithZeroAndStillDumpsTheScene) {
    const Finished r = run({"--seconds", "30", "--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 1.5, "quit": true}
    ])")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = dump();
    EXPECT_EQ(d["scene"], "Snow_GP");
    EXPECT_LT(d["unscaledTime"].get<double>(), 2.0);
    EXPECT_EQ(objectAt(d, "Canvas/PlayButton")["active"], false);
    // Call steps in these scripts say "on": "GameManager1", though the object is called
    // LevelController: a target can be named by a behaviour on it, and this is the object that
    // carries it.
    EXPECT_THAT(objectAt(d, "LevelController")["components"].get<std::vector<std::string>>(),
                Contains("GameManager1"));
}

} // namespace

namespace {

// Push handling is kept for the whole run, whichever scene the run starts with.
class PushRunTest : public ::testing::TestWithParam<std::vector<std::string>> {};

// The parameter holds the arguments that choose the starting scene; the push step and the
// expectations are the same for both. The step marks the message as opened, and its sender and
// link must both turn up in the log.
TEST_P(PushRunTest, AnOpenedMessageIsLoggedReportedAndOpened) {
    const TempDir dir;
    std::vector<std::string> args{"run", "--seconds", "2", "--dump", dir.file("dump.json")};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    args.insert(args.end(), {"--script", dir.write("script.json", R"([{"at": 1, "push": {
                    "from": "news-sender", "data": {"link": "https://example.com/winter"},
                    "opened": true}}])")});
    const Finished r = runSnowbound(args, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Push messaging is ready"));
    EXPECT_THAT(r.out, HasSubstr("Received a new message from: news-sender"));
    EXPECT_THAT(r.out, HasSubstr("Received a new message Data Value: https://example.com/winter"));
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    // Other events may be recorded as well and the order does not matter, so the two names are
    // looked for as a subset.
    EXPECT_THAT(dump["analytics"].get<std::vector<std::string>>(),
                ::testing::IsSupersetOf({"Open_Notification_Opened", "Open_Click"}));
    // Fatal, because the next line takes the first entry of the list.
    ASSERT_FALSE(dump["keptObjects"].empty());
    EXPECT_EQ(dump["keptObjects"][0]["path"], "PushMessaging")
        << "kept from the start, whichever scene the run starts in";
}

INSTANTIATE_TEST_SUITE_P(StartingScenes, PushRunTest,
                         ::testing::Values(std::vector<std::string>{"--from-start"},
                                           std::vector<std::string>{"--scene", "Snow_GP"}),
                         [](const auto& info) {
                             // The suites differ in length: one argument is --from-start, two are
                             // --scene with its name. A new parameter of two arguments would get
                             // the name SnowGameplay again and clash with it.
                             return info.param.size() == 1 ? std::string("FromStart")
                                                           : std::string("SnowGameplay");
                         });

} // namespace

namespace {

// The README's main job: from the start screen through the menus into the
// first mission, won, and Next back to the level list with the next card.
TEST(MainJobRunTest, WalksFromTheStartIntoTheFirstMissionAndBackToTheNextCard) {
    const TempDir dir;
    // The folder macro is a string literal, so the compiler joins it to the file name behind it.
    // The 42 s must cover the whole walk of the script, for the dump shows just the state at the
    // end.
    const Finished r =
        runSnowbound({"run", "--from-start", "--seconds", "42", "--script",
                      SNOWBOUND_SCRIPTS_DIR "/first_mission.json", "--dump", dir.file("dump.json")},
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("num 8"));
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(dump["scene"], "LevelSelection");
    EXPECT_EQ(dump["timeScale"], 1.0);
    // Level 8 is the first mission in unlock order and level 0 the second, so Next goes from 8 to
    // 0 and not to 9.
    EXPECT_EQ(dump["globals"]["CurrLevelIndex"], 0) << "Next after the road clearing";
    EXPECT_EQ(dump["globals"]["tweenCheck"], 1);
    EXPECT_EQ(dump["prefs"]["Tank1"], 2) << "winning the road clearing opens the second card";
    // Card numbers are one ahead of the level numbers here: card 0 is the road clearing, level 8,
    // and card 1 is level 0.
    EXPECT_EQ(objectAt(dump, "Canvas/LevelSelection/Card1")["active"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/LevelSelection/Card0")["active"], false);
    EXPECT_EQ(objectAt(dump, "Canvas/LevelSelection/Card1/Lock")["active"], false)
        << "the second card is open";
}

} // namespace

namespace {

// `more` are further arguments of the run. The run must warn of nothing, or,
// given `warnings`, what it warned of is kept there.
Json runLevel(const TempDir& dir, int level, double seconds, const std::string& script,
              const std::vector<std::string>& more = {}, std::string* warnings = nullptr) {
    std::vector<std::string> args{"run",
                                  "--scene",
                                  "Snow_GP",
                                  "--level",
                                  std::to_string(level),
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--script",
                                  dir.write("script.json", script),
                                  "--dump",
                                  dir.file("dump.json")};
    args.insert(args.end(), more.begin(), more.end());
    const Finished r = runSnowbound(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (warnings != nullptr) {
        *warnings = r.err;
    } else {
        EXPECT_EQ(r.err, "");
    }
    return Json::parse(TempDir::read(dir.file("dump.json")));
}

// A script drives the level's machine with the driving axes; the parked one stays.
TEST(MachinesRunTest, TheDrivenTruckMovesUnderThrottleAndTheParkedExcavatorStays) {
    const TempDir dir;
    const Json dump = runLevel(dir, 0, 5, R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 1.5, "axis": "Drive Throttle", "value": 1},
        {"at": 2.5, "axis": "Drive Throttle", "value": 0}
    ])");
    const Json truck = objectAt(dump, "Truck");
    EXPECT_EQ(truck["vehicle"]["canControl"], true);
    EXPECT_GT(truck["position"][2].get<double>(), -38.0) << "it drove forward from z = -40";
    EXPECT_LT(truck["position"][2].get<double>(), -5.0) << "short of the checkpoint";
    EXPECT_EQ(objectAt(dump, "Truck/EngineSound")["audio"]["playing"], true) << "still rolling";
    const Json excavator = objectAt(dump, "Excavator");
    EXPECT_EQ(excavator["vehicle"]["canControl"], false);
    EXPECT_NEAR(excavator["position"][2].get<double>(), 40.0, 1e-3);
}

// Level 2 starts in the excavator-arm mode: a drag lowers the arm, and its
// noise sounds only while it moves.
TEST(MachinesRunTest, ADragOnTheArmTurnsItAndItsNoiseStopsWithTheDrag) {
    const TempDir dir;
    // A dump shows one moment, the end of the run, so the drag needs two runs of the same script
    // start. This one ends at 2.0, while the axis is still held.
    const Json moving = runLevel(dir, 2, 2.0, R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 1.5, "axis": "Joystick Move Y", "value": -0.5}
    ])");
    EXPECT_EQ(objectAt(moving, "ExcavatorAudio/ArmSound")["activeInHierarchy"], true);
    EXPECT_EQ(moving["globals"]["ArmAudioGoingUp"], true) << "the arm's cue (lowering is up)";
    // This run lets the axis go at 2.0 and ends a second later. The drag thus lasts half a second,
    // which is the 30 frames counted below: 30 times 0.75 is 22.5 degrees, and 360 - 22.5 gives
    // 337.5.
    const Json stopped = runLevel(dir, 2, 3.0, R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 1.5, "axis": "Joystick Move Y", "value": -0.5},
        {"at": 2.0, "axis": "Joystick Move Y", "value": 0}
    ])");
    EXPECT_EQ(objectAt(stopped, "ExcavatorAudio/ArmSound")["activeInHierarchy"], false);
    EXPECT_EQ(stopped["globals"]["ArmAudioGoingUp"], false);
    // 30 frames at 0.75 degrees a frame, read back in [0, 360).
    EXPECT_NEAR(objectAt(stopped, "Excavator/Cab/Boom/Arm")["rotation"][0].get<double>(), 337.5,
                1.0);
}

double distance(const Json& from, const Json& to) {
    return e2e_support::distanceBetween(from, to);
}

// The driving axes reach a machine only through the driving controls, which
// only the driving mode shows: in an operating mode a held "Drive Throttle"
// leaves the machine where it stands and its engine silent; back in the
// driving mode the held pedal drives it and its engine is heard. Each case is
// run with and without the throttle, the mode buttons pressed alike; where
// the pedal is not on screen, the runner warns that nothing read the held
// throttle. (At level 2 the truck stands ahead of the excavator: it backs
// away from it.)
TEST(MachinesRunTest, AHeldThrottleDrivesAMachineOnlyWhileTheDrivingControlsShow) {
    struct Case {
        const char* name;
        int level;
        const char* machine;
        const char* engineClip;
        std::string buttons; // script steps: the mode buttons pressed
        const char* throttle;
        bool drives;
    };
    const Case cases[] = {
        {"level 2 in the arm mode it starts in", 2, "Excavator", "ExcavatorEngine", "", "-1",
         false},
        {"level 2 back in the driving mode", 2, "Excavator", "ExcavatorEngine",
         R"(, {"at": 3, "click": "Canvas/DrivoUIbtn"})", "-1", true},
        {"level 1 after the excavator button", 1, "Excavator", "ExcavatorEngine",
         R"(, {"at": 1.5, "click": "Canvas/ExcavatorUIbtn"})", "1", false},
        {"level 1 after the excavator button and back", 1, "Excavator", "ExcavatorEngine",
         R"(, {"at": 1.5, "click": "Canvas/ExcavatorUIbtn"},
              {"at": 3, "click": "Canvas/DrivoUIbtn"})",
         "1", true},
        {"level 8 after the loader button", 8, "Wheel Loader", "LoaderEngine",
         R"(, {"at": 1.5, "click": "Canvas/LoaderUIbtn"})", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string play = R"([{"at": 1, "click": "Canvas/PlayButton"})" + c.buttons;
        const Json standing = runLevel(dir, c.level, 5, play + "]");
        std::string warnings;
        const Json held = runLevel(dir, c.level, 5,
                                   play + R"(, {"at": 2, "axis": "Drive Throttle", "value": )" +
                                       c.throttle + "}]",
                                   {}, &warnings);
        EXPECT_EQ(warnings.find("nothing read the axis \"Drive Throttle\"") != std::string::npos,
                  !c.drives)
            << warnings;
        const double moved = distance(objectAt(standing, c.machine)["position"],
                                      objectAt(held, c.machine)["position"]);
        const Json engine = objectAt(held, std::string(c.machine) + "/EngineSound")["audio"];
        EXPECT_EQ(engine["clip"], c.engineClip);
        EXPECT_EQ(engine["playing"], c.drives);
        if (c.drives) {
            EXPECT_GT(moved, 5.0);
            EXPECT_GT(engine["volume"].get<double>(), 0.0);
            EXPECT_GT(engine["pitch"].get<double>(), 1.0);
        } else {
            EXPECT_EQ(moved, 0.0);
            EXPECT_EQ(objectAt(held, c.machine)["vehicle"]["speed"], 0.0);
            EXPECT_EQ(engine["volume"], 0.0);
        }
        // The parked truck never moves, so it is never heard.
        const Json truck = objectAt(held, "Truck/EngineSound")["audio"];
        EXPECT_EQ(truck["playing"], false);
        EXPECT_EQ(truck["volume"], 0.0);
    }
}

// The engine is heard while the machine moves and falls silent once it has
// rolled to a stop.
TEST(MachinesRunTest, TheEngineSoundStopsWhenTheMachineHasRolledToAStop) {
    const TempDir dir;
    const Json dump = runLevel(dir, 1, 12, R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 1.5, "axis": "Drive Throttle", "value": 1},
        {"at": 2.5, "axis": "Drive Throttle", "value": 0}
    ])");
    const Json excavator = objectAt(dump, "Excavator");
    EXPECT_GT(excavator["position"][2].get<double>(), -35.0) << "it drove from z = -40";
    EXPECT_EQ(excavator["vehicle"]["speed"], 0.0);
    const Json engine = objectAt(dump, "Excavator/EngineSound")["audio"];
    EXPECT_EQ(engine["playing"], false);
    EXPECT_EQ(engine["volume"], 0.0);
}

} // namespace

namespace {

// Each snow level 0-7 is won as a player wins it, by its script in
// content/scripts: Play, then drive the level's machine into its checkpoint
// (at the dumping levels 3 and 7 the truck is then put at the waste site, and
// raising its bed there empties it, which wins), or at the loading levels 2
// and 6 dig with the bucket and empty it into the truck three times. The
// success dialog shows, the next card opens and the success is reported.
class SnowLevelRunTest : public ::testing::TestWithParam<int> {};

// Tank1 starts at level + 2 and must end one higher: level 3 starts with 5 and ends with 6. The
// offset comes from level 8 being won first, which takes Tank1 from 1 to 2 before level 0 is open.
TEST_P(SnowLevelRunTest, IsWonByItsScript) {
    const int level = GetParam();
    const TempDir dir;
    const Finished r =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", std::to_string(level), "--pref",
                      "Tank1=" + std::to_string(level + 2), "--seconds", "30", "--script",
                      SNOWBOUND_SCRIPTS_DIR "/win_level_" + std::to_string(level) + ".json",
                      "--dump", dir.file("dump.json")},
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    // activeInHierarchy also needs the parents to be active, so it says that the panel is really
    // showing, where "active" is just the panel's own switch.
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], true);
    EXPECT_EQ(dump["prefs"]["Tank1"], level + 3);
    EXPECT_THAT(dump["analytics"].get<std::vector<std::string>>(),
                Contains("level_started_GamePlay_Success_" + std::to_string(level)));
}

// Gives the tests names such as Level3. Each one starts its own process with its own folder, so
// they do not depend on one another or on their order.
INSTANTIATE_TEST_SUITE_P(Levels, SnowLevelRunTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The dumping levels 3 and 7 are won by the load dumped at the site, not by
// the arrival there: the level needs both reports.
class DumpingRunTest : public ::testing::TestWithParam<int> {
protected:
    // With the level's card the newest open one, as the level list leaves it.
    Json play(const std::string& script, double seconds, std::vector<std::string> more = {}) {
        more.insert(more.begin(), {"--pref", "Tank1=" + std::to_string(GetParam() + 2)});
        return runLevel(dir, GetParam(), seconds, script, more);
    }
    static std::string level() { return std::to_string(GetParam()); }
    static std::string levelRoot() { return "Levels/Level" + level(); }
    static bool won(const Json& dump) {
        return objectAt(dump, "Canvas/successPanel")["activeInHierarchy"] == true;
    }
    TempDir dir;
};

// Play, the truck driven straight into the site's checkpoint (reached at
// about 7 s), then the steps of `more`, a JSON list.
std::string driveToTheSite(const std::string& more = "[]") {
    Json steps = Json::parse(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 4, "axis": "Drive Throttle", "value": 1},
        {"at": 6, "axis": "Drive Throttle", "value": 0}
    ])");
    for (const Json& step : Json::parse(more)) {
        steps.push_back(step);
    }
    return steps.dump();
}

// The bed's tilt on its frame in degrees (0 down, negative raised), from the
// world rotations in the dump: the frame sits level on the truck and the bed
// turns with it, only tilting.
double bedTilt(const Json& dump) {
    const Json frame = objectAt(dump, "Truck/BedFrame")["rotation"];
    const Json bed = objectAt(dump, "Truck/BedFrame/Bed")["rotation"];
    const auto signedAngle = [](const Json& degrees) {
        const double a = degrees.get<double>();
        return a > 180.0 ? a - 360.0 : a;
    };
    EXPECT_NEAR(signedAngle(frame[0]), 0.0, 1e-3) << "the frame lies level";
    EXPECT_NEAR(signedAngle(bed[1]) - signedAngle(frame[1]), 0.0, 1e-3) << "heading";
    EXPECT_NEAR(signedAngle(bed[2]), 0.0, 1e-3) << "roll";
    return signedAngle(bed[0]);
}

TEST_P(DumpingRunTest, ArrivingWithoutDumpingDoesNotWin) {
    const Json dump = play(driveToTheSite(), 60);
    EXPECT_EQ(dump["globals"]["SuccessCondition"], true) << "the truck reached the site";
    EXPECT_EQ(objectAt(dump, levelRoot() + "/Target")["active"], false);
    EXPECT_EQ(objectAt(dump, levelRoot() + "/DumpTarget")["active"], true)
        << "the level has moved on to the dump";
    EXPECT_FALSE(won(dump));
    EXPECT_EQ(objectAt(dump, "Canvas/failedPanel")["activeInHierarchy"], false);
    EXPECT_EQ(dump["prefs"]["Tank1"], GetParam() + 2) << "no card opened";
    EXPECT_EQ(dump["globals"]["TruckisFull"], true);
    EXPECT_NEAR(bedTilt(dump), 0.0, 1e-3) << "the bed rests level";
    EXPECT_EQ(dump["globals"]["TruckfullAngle"], true);
}

// Another player's hand: a gentler throttle, a wait at the site, the bed
// raised by a slow drag in two strokes, at 40 frames a second.
TEST_P(DumpingRunTest, ASlowDumpInTwoStrokesAtAnotherFrameRateWins) {
    const Json dump = play(R"([
        {"at": 2, "click": "Canvas/PlayButton"},
        {"at": 3, "axis": "Drive Throttle", "value": 0.5},
        {"at": 10, "axis": "Drive Throttle", "value": 0},
        {"at": 16, "axis": "Joystick Move Y", "value": -0.4},
        {"at": 17, "axis": "Joystick Move Y", "value": 0},
        {"at": 19, "axis": "Joystick Move Y", "value": -0.4},
        {"at": 21, "axis": "Joystick Move Y", "value": 0}
    ])",
                           45, {"--dt", "0.025"});
    EXPECT_TRUE(won(dump));
    EXPECT_EQ(dump["prefs"]["Tank1"], GetParam() + 3);
    EXPECT_THAT(dump["analytics"].get<std::vector<std::string>>(),
                Contains("level_started_GamePlay_Success_" + level()));
    EXPECT_EQ(dump["globals"]["TruckisEmpty"], true) << "the load was dumped";
}

INSTANTIATE_TEST_SUITE_P(Levels, DumpingRunTest, ::testing::Values(3, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The bed under the drag, after the arrival: up to its stop, and down to
// level however long it is pushed down.
struct BedDrag {
    std::string name;
    std::string drags; // the script's steps after the arrival, a JSON list
    double tilt;
    bool down; // TruckfullAngle
};

void PrintTo(const BedDrag& drag, std::ostream* out) {
    *out << drag.name;
}

class TruckBedRunTest : public ::testing::TestWithParam<BedDrag> {};

TEST_P(TruckBedRunTest, TheBedEndsWhereTheDragLeftItBetweenRestAndItsStop) {
    const TempDir dir;
    const Json dump = runLevel(dir, 3, 13, driveToTheSite(GetParam().drags));
    EXPECT_NEAR(bedTilt(dump), GetParam().tilt, 1e-3);
    EXPECT_EQ(dump["globals"]["TruckfullAngle"], GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, TruckBedRunTest,
    ::testing::Values(BedDrag{"RaisedToItsStop",
                              R"([{"at": 10, "axis": "Joystick Move Y", "value": -1}])", -45.0,
                              false},
                      BedDrag{"PushedDownFromRest",
                              R"([{"at": 10, "axis": "Joystick Move Y", "value": 1}])", 0.0, true},
                      BedDrag{"RaisedThenPushedDownPastRest",
                              R"([{"at": 10, "axis": "Joystick Move Y", "value": -1},
                                  {"at": 11, "axis": "Joystick Move Y", "value": 1}])",
                              0.0, true}),
    [](const ::testing::TestParamInfo<BedDrag>& info) { return info.param.name; });

} // namespace

namespace {

// --- the loading levels 2 and 6 played with the drags --------------------------------------

// A win of a loading level: the success dialog, the next card opened, the
// truck full. The digging cycle shows level 6's load on its own object; the
// arm-control buttons show every level's on the plain one.
void expectLoadingLevelWon(const Json& dump, int level, bool byButtons) {
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], true);
    EXPECT_EQ(dump["prefs"]["Tank1"], level + 3);
    EXPECT_EQ(dump["globals"]["TruckisFull"], true);
    const std::string load = level == 6 && !byButtons ? "MudOBJ1" : "MudOBJ";
    EXPECT_EQ(objectAt(dump, "Truck/TruckLoads/" + load)["active"], true);
}

Finished runLoadingLevel(const TempDir& dir, int level, const std::string& script, double seconds,
                         double dt = 1.0 / 60.0) {
    return runSnowbound({"run", "--scene", "Snow_GP", "--level", std::to_string(level), "--pref",
                         "Tank1=" + std::to_string(level + 2), "--seconds", std::to_string(seconds),
                         "--dt", std::to_string(dt), "--script", script, "--dump",
                         dir.file("dump.json")},
                        dir);
}

// Levels 2 and 6 by the drags alone, three times over: lower the arm into the
// snow, raise it, swing the cab to the truck, open the bucket over the bed
// and close it again. No button but Play: every load goes through the
// digging cycle (the arm controls' animator never plays a state), and the
// bucket passes through the fill sensor at the digging site each time.
class LoadingLevelDragsRunTest : public ::testing::TestWithParam<int> {};

TEST_P(LoadingLevelDragsRunTest, IsWonByItsDragsScript) {
    const int level = GetParam();
    const std::string script =
        SNOWBOUND_SCRIPTS_DIR "/win_level_" + std::to_string(level) + "_drags.json";
    for (const Json& step : Json::parse(TempDir::read(script))) {
        if (step.contains("click")) {
            EXPECT_EQ(step["click"], "Canvas/PlayButton") << "drags only";
        } else {
            EXPECT_TRUE(step.contains("axis")) << step.dump();
        }
    }
    const TempDir dir;
    const Finished r = runLoadingLevel(dir, level, script, 35);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    expectLoadingLevelWon(dump, level, false);
    for (const Json& animator : dump["animators"]) {
        EXPECT_EQ(animator["state"], "") << animator["path"] << ": no arm-control button";
    }
    EXPECT_THAT(r.out, HasSubstr("Enter Filling angle"));
    EXPECT_THAT(r.out, HasSubstr("Exit Filling angle"));
}

INSTANTIATE_TEST_SUITE_P(LoadingLevels, LoadingLevelDragsRunTest, ::testing::Values(2, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A player's own drags, written as a script: each move holds one axis as
// long as the rig (1.5 degrees a frame at full deflection, so slower at a
// smaller deflection or a lower frame rate) takes to turn by the angle, then
// lets go and waits a moment before the next.
class DragScript {
public:
    DragScript(double dt, double hand, double pause) : dt_(dt), hand_(hand), pause_(pause) {
        steps_.push_back({{"at", 1.0}, {"click", "Canvas/PlayButton"}});
    }

    void turn(const std::string& axis, double direction, double degrees) {
        const double frames = std::ceil(degrees / (1.5 * hand_));
        steps_.push_back({{"at", at_}, {"axis", axis}, {"value", direction * hand_}});
        at_ += frames * dt_;
        steps_.push_back({{"at", at_}, {"axis", axis}, {"value", 0.0}});
        at_ += pause_;
    }
    void click(const std::string& path) {
        steps_.push_back({{"at", at_}, {"click", path}});
        at_ += pause_;
    }
    void wait(double seconds) { at_ += seconds; }
    double end() const { return at_; }
    std::string json() const { return steps_.dump(); }

private:
    double dt_;
    double hand_;
    double pause_;
    double at_ = 2.0;
    Json steps_ = Json::array();
};

struct PlayerCase {
    std::string name;
    int level;
    double dt;
    double hand;       // how far the finger drags, 0..1
    double pause;      // between moves, seconds
    double armOverBed; // the arm's angle below level while over the bed
    bool buttons;      // digs and empties with the arm-control buttons instead
};

void PrintTo(const PlayerCase& c, std::ostream* out) {
    *out << c.name;
}

// Three loads as the player of `c` makes them. The cab starts along the
// body: at level 2 facing the truck, with the digging site to its left; at
// level 6 facing the digging site, with the truck to its left.
DragScript playLoads(const PlayerCase& c) {
    DragScript s(c.dt, c.hand, c.pause);
    const double toTruck = c.level == 2 ? 1.0 : -1.0;
    for (int load = 0; load < 3; ++load) {
        if (c.buttons) {
            if (load == 0) {
                s.turn("Joystick Move Y", 1.0, 90.0); // into the snow, to the arm's stop
                s.click("Canvas/ElevatorControls/BucketFillBtn");
            }
            s.click("Canvas/ElevatorControls/BucketEmptyBtn");
            s.wait(1.5);
            continue;
        }
        if (c.level == 2 || load > 0) {
            s.turn("Mouse X", -toTruck, 90.0); // to the digging site
        }
        s.turn("Joystick Move Y", 1.0, 90.0);                 // into the snow, to the arm's stop
        s.turn("Joystick Move Y", -1.0, 75.0 - c.armOverBed); // out, to the bed's height
        s.turn("Mouse X", toTruck, 90.0);                     // over the bed
        s.turn("Horizontal", 1.0, 90.0);                      // open, to the bucket's stop
        s.turn("Horizontal", -1.0, 80.0);                     // and closed again
    }
    return s;
}

class LoadingLevelPlayerRunTest : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(LoadingLevelPlayerRunTest, IsWonByAPlayersOwnTimings) {
    const PlayerCase& c = GetParam();
    const DragScript script = playLoads(c);
    const TempDir dir;
    // The win shows 9 s after the third load.
    const Finished r = runLoadingLevel(dir, c.level, dir.write("player.json", script.json()),
                                       script.end() + 12.0, c.dt);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectLoadingLevelWon(Json::parse(TempDir::read(dir.file("dump.json"))), c.level, c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Players, LoadingLevelPlayerRunTest,
    ::testing::Values(PlayerCase{"SlowHandLevel2", 2, 1.0 / 60.0, 0.5, 0.4, 21.0, false},
                      PlayerCase{"HalfPressesLevel6", 6, 1.0 / 60.0, 0.75, 0.2, 12.0, false},
                      PlayerCase{"ThirtyFramesASecondLevel2", 2, 1.0 / 30.0, 1.0, 0.3, 15.0, false},
                      PlayerCase{"FortyFiveFramesASecondLevel6", 6, 1.0 / 45.0, 0.6, 0.5, 25.0,
                                 false},
                      PlayerCase{"ButtonsAtThirtyFramesLevel2", 2, 1.0 / 30.0, 0.8, 0.7, 0.0, true},
                      PlayerCase{"ButtonsSlowlyLevel6", 6, 1.0 / 60.0, 0.4, 1.2, 0.0, true}),
    [](const auto& info) { return info.param.name; });

// The cab starts along the body, and its boom, arm and bucket ride on it:
// after an eighth-turn swing they all point the cab's way, the bucket at the
// end of the arm's reach.
TEST(LoadingLevelRunTest, TheCabStartsAlongTheBodyAndCarriesTheArmAndBucket) {
    const struct {
        int level;
        double bodyYaw;
    } levels[] = {{2, 90.0}, {6, 180.0}};
    const char* const parts[] = {"Excavator/Cab", "Excavator/Cab/Boom", "Excavator/Cab/Boom/Arm",
                                 "Excavator/Cab/Boom/Arm/Bucket"};
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const TempDir dir;
        const Json start =
            runLevel(dir, l.level, 1.5, R"([{"at": 1, "click": "Canvas/PlayButton"}])");
        EXPECT_NEAR(objectAt(start, "Excavator")["rotation"][1].get<double>(), l.bodyYaw, 1e-3);
        for (const char* part : parts) {
            EXPECT_NEAR(objectAt(start, part)["rotation"][1].get<double>(), l.bodyYaw, 1e-3)
                << part;
        }

        // 30 frames at 1.5 degrees to the left.
        const Json swung = runLevel(dir, l.level, 2.0, R"([
            {"at": 1, "click": "Canvas/PlayButton"},
            {"at": 1.2, "axis": "Mouse X", "value": -1},
            {"at": 1.7, "axis": "Mouse X", "value": 0}
        ])");
        const double yaw = l.bodyYaw - 45.0;
        for (const char* part : parts) {
            EXPECT_NEAR(objectAt(swung, part)["rotation"][1].get<double>(), yaw, 0.01) << part;
        }
        const Json body = objectAt(swung, "Excavator")["position"];
        const Json bucket = objectAt(swung, "Excavator/Cab/Boom/Arm/Bucket")["position"];
        const Json boom = objectAt(swung, "Excavator/Cab/Boom")["position"];
        // Along the heading from the boom's foot: the boom's and the arm's length.
        const double reach = std::hypot(bucket[0].get<double>() - boom[0].get<double>(),
                                        bucket[2].get<double>() - boom[2].get<double>());
        EXPECT_NEAR(reach, 8.0, 0.01);
        const double heading = std::atan2(bucket[0].get<double>() - body[0].get<double>(),
                                          bucket[2].get<double>() - body[2].get<double>());
        EXPECT_NEAR(heading * 180.0 / M_PI, yaw > 180.0 ? yaw - 360.0 : yaw, 0.01);
    }
}

// The loader's bucket opens far enough to pass its empty band (-72..-50)
// on the way to its stop at -80.
TEST(LoadingLevelRunTest, TheLoadersBucketOpensThroughItsEmptyBandToItsStop) {
    const struct {
        double release; // when the drag ends
        bool inEmptyBand;
        bool atStop;
    } cases[] = {{1.87, true, false}, {2.4, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("released at " + std::to_string(c.release));
        const TempDir dir;
        const Json dump = runLevel(dir, 8, 2.6, R"([
            {"at": 1, "click": "Canvas/PlayButton"},
            {"at": 1.1, "click": "Canvas/LoaderUIbtn"},
            {"at": 1.2, "axis": "Horizontal", "value": 1},
            {"at": )" + std::to_string(c.release) + R"(, "axis": "Horizontal", "value": 0}
        ])");
        EXPECT_EQ(dump["globals"]["LoaderRequiredAngleEmpty"], c.inEmptyBand);
        EXPECT_EQ(dump["globals"]["LoaderBucketAudiofullAngle"], c.atStop);
    }
}

} // namespace

namespace {

// Level 8: the loader drives down the walled road. Its arrow follows the
// four waypoints and hides after the last; the bucket sweeps up the rows of
// snow and shows it filling; the checkpoint at the road's end wins.
TEST(RoadClearingRunTest, TheLoaderFollowsItsRouteSweepsTheSnowAndWins) {
    const TempDir dir;
    const Finished r = runSnowbound(
        {"run", "--scene", "Snow_GP", "--level", "8", "--pref", "Tank1=1", "--seconds", "30",
         "--script", SNOWBOUND_SCRIPTS_DIR "/win_level_8.json", "--dump", dir.file("dump.json")},
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The crash test below looks for this same text, so its absence means that the loader got down
    // the road without touching a wall.
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Hit A Wall")));
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], true);
    EXPECT_EQ(dump["prefs"]["Tank1"], 2);
    // The four waypoints are numbered 0 to 3 and switch off one by one as they are reached, so
    // none may be left active.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(
            objectAt(dump, "Levels/Level8/loaderRoute0/Waypoint" + std::to_string(i))["active"],
            false)
            << "waypoint " << i << " ticked off";
    }
    EXPECT_EQ(objectAt(dump, "Wheel Loader/RouteArrow")["active"], false);
    // The sounds played once are kept as a list of names in the dump, so what was heard during the
    // run can still be counted at its end.
    const auto sounds = objectAt(dump, "Wheel Loader/RouteSounds")["audio"]["oneShots"]
                            .get<std::vector<std::string>>();
    // One sound for each of the four waypoints: a waypoint counted twice would give 5, a skipped
    // one 3.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "checkpoint"), 4);
    // The name is spelled as the dump has it. Correcting the spelling here would make this check
    // pass whatever happens.
    EXPECT_THAT(sounds, ::testing::Not(Contains("explotion")));
    // All three pieces of the row must be gone, so the bucket has to cover the full width of the
    // road there and not just the middle.
    for (const char* piece : {"Left", "Center", "Right"}) {
        EXPECT_EQ(objectAt(dump, std::string("Levels/Level8/RoadNetwork/RoadSnow/SnowRow7/") +
                                     piece)["active"],
                  false)
            << piece << " swept up";
    }
    EXPECT_EQ(
        objectAt(dump, "Wheel Loader/LoaderMount/LoaderArm/LoaderBucket/BucketSnow0")["active"],
        true)
        << "the bucket shows its snow";
}

// The heights' digest of the active terrain and of one the level leaves untouched.
struct TerrainDigests {
    std::string active;
    std::string untouched;
    double lowest = 0.0;
    double highest = 0.0;
};

TerrainDigests terrainDigests(const Json& dump) {
    TerrainDigests out;
    for (const Json& terrain : dump["terrains"]) {
        if (terrain["active"] == true) {
            out.active = terrain["heightsSha256"];
            out.lowest = terrain["lowest"];
            out.highest = terrain["highest"];
        } else {
            out.untouched = terrain["heightsSha256"];
        }
    }
    EXPECT_FALSE(out.active.empty()) << "an active terrain";
    EXPECT_FALSE(out.untouched.empty()) << "an inactive one to compare with";
    return out;
}

// Level 8 starts flat: the loader's bucket rests clear of the road, so
// neither the first frames before Play nor a second of idling after it dig.
TEST(RoadClearingRunTest, TheRoadIsUntouchedBeforePlayAndAfterASecondOfIdling) {
    struct Case {
        const char* name;
        std::vector<std::string> length;
        const char* script;
    };
    const Case cases[] = {
        {"the first frames, before Play", {"--frames", "20"}, "[]"},
        {"Play and a second of idling",
         {"--seconds", "2"},
         R"([{"at": 1, "click": "Canvas/PlayButton"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        std::vector<std::string> args{"run",
                                      "--scene",
                                      "Snow_GP",
                                      "--level",
                                      "8",
                                      "--script",
                                      dir.write("script.json", c.script),
                                      "--dump",
                                      dir.file("dump.json")};
        args.insert(args.end(), c.length.begin(), c.length.end());
        const Finished r = runSnowbound(args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const TerrainDigests terrain =
            terrainDigests(Json::parse(TempDir::read(dir.file("dump.json"))));
        EXPECT_EQ(terrain.active, terrain.untouched);
        EXPECT_EQ(terrain.lowest, terrain.highest);
    }
}

// The win script lowers the loader's arm in the loader mode, so the bucket
// digs the road as the loader drives down it (seen before the level's end
// restores the terrain), at the runner's frame time and at a slower one.
TEST(RoadClearingRunTest, TheWinScriptDigsTheRoadWithTheBucketItsArmLowered) {
    for (const char* dt : {"0.016666667", "0.033"}) {
        SCOPED_TRACE(dt);
        const TempDir dir;
        const Finished r = runSnowbound(
            {"run", "--scene", "Snow_GP", "--level", "8", "--seconds", "12", "--dt", dt, "--script",
             SNOWBOUND_SCRIPTS_DIR "/win_level_8.json", "--dump", dir.file("dump.json")},
            dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
        const TerrainDigests terrain = terrainDigests(dump);
        EXPECT_NE(terrain.active, terrain.untouched);
        EXPECT_LT(terrain.lowest, terrain.highest);
        EXPECT_GT(objectAt(dump, "Wheel Loader")["position"][2].get<double>(), -30.0)
            << "down the road from z = -80";
    }
}

// Steering off the road into its wall wrecks the loader (once) and fails the
// level 3 s after the crash.
TEST(RoadClearingRunTest, AWallCrashWrecksTheLoaderAndFailsTheLevelThreeSecondsLater) {
    const TempDir dir;
    // Throttle from 4 and steering from 5 are both held to the end, so the loader keeps pushing
    // against the wall after the crash. That is what puts the checks for a single wreck to the
    // test.
    const Finished r =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", "8", "--seconds", "15", "--script",
                      dir.write("crash.json", R"([{"at": 1, "click": "Canvas/PlayButton"},
                                     {"at": 4, "axis": "Drive Throttle", "value": 1},
                                     {"at": 5, "axis": "Drive Steer", "value": 1}])"),
                      "--dump", dir.file("dump.json")},
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Log lines begin with their time. This finds the text, goes back to the line break before it
    // and reads the number that follows; std::stod stops at the first character that cannot belong
    // to it, so "7.25 info Hit" gives 7.25. With no line break before it the text is in the first
    // line, which starts at 0.
    const auto timeOf = [&](const std::string& line) {
        const std::size_t at = r.out.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        const std::size_t start = r.out.rfind('\n', at);
        return std::stod(r.out.substr(start == std::string::npos ? 0 : start + 1));
    };
    const double crash = timeOf(" info Hit A Wall   MainRoadEast");
    // The two times are compared with each other, so the test does not depend on when the loader
    // reaches the wall. The tolerance of 0.05 s allows for the delay ending on a whole frame.
    EXPECT_NEAR(timeOf(" info level  GamePlay_Fail") - crash, 3.0, 0.05);
    // The first and the last place of the text are the same when it occurs once. That it occurs at
    // all was checked by timeOf above.
    EXPECT_EQ(r.out.find("Hit A Wall"), r.out.rfind("Hit A Wall")) << "only the first contact";
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(objectAt(dump, "Canvas/failedPanel")["activeInHierarchy"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], false);
    EXPECT_EQ(objectAt(dump, "Wheel Loader/CrashFire")["active"], true);
    const auto sounds = objectAt(dump, "Wheel Loader/RouteSounds")["audio"]["oneShots"]
                            .get<std::vector<std::string>>();
    // The count must be exactly 1 although the loader stays in contact with the wall.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explotion"), 1);
}

// The data is read at run time: a copy of the build's data folder with level
// 0's time limit cut from 180 s to 20 s, standing beside a moved executable
// or named with --data, fails the level within 30 s, with no rebuild.
struct DataPlace {
    std::string name;
    bool movedExecutable;
};

void PrintTo(const DataPlace& place, std::ostream* out) {
    *out << place.name;
}

class ChangedDataRunTest : public ::testing::TestWithParam<DataPlace> {};

TEST_P(ChangedDataRunTest, ALevelsShorterTimeLimitRunsOutInTheNextRun) {
    const TempDir dir;
    const std::filesystem::path built(SNOWBOUND_EXE);
    const std::filesystem::path bin = dir.file("bin");
    std::filesystem::create_directory(bin);
    std::filesystem::copy(built.parent_path() / "data", bin / "data");
    const std::string timing = (bin / "data" / "snow_gameplay.json").string();
    Json gameplay = Json::parse(TempDir::read(timing));
    gameplay["levels"][0]["timeLimit"] = 20;
    std::ofstream(timing, std::ios::trunc) << gameplay.dump(2);

    std::vector<std::string> args{
        "run",
        "--scene",
        "Snow_GP",
        "--level",
        "0",
        "--seconds",
        "30",
        "--script",
        dir.write("script.json", R"([{"at": 1, "click": "Canvas/PlayButton"}])"),
        "--dump",
        dir.file("dump.json")};
    std::string executable = SNOWBOUND_EXE;
    if (GetParam().movedExecutable) {
        executable = (bin / "snowbound").string();
        std::filesystem::copy_file(built, executable);
    } else {
        args.insert(args.end(), {"--data", (bin / "data").string()});
    }
    const Finished r = runSnowbound(args, dir, executable);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    EXPECT_EQ(objectAt(dump, "Canvas/TimeUpPanel/TimeUpText")["text"], "Time's Up You Are Late ");
    EXPECT_EQ(objectAt(dump, "Canvas/failedPanel")["activeInHierarchy"], true);
}
INSTANTIATE_TEST_SUITE_P(Places, ChangedDataRunTest,
                         ::testing::Values(DataPlace{"BesideAMovedExecutable", true},
                                           DataPlace{"NamedWithData", false}),
                         [](const auto& info) { return info.param.name; });

// Standing still until the time limit runs out fails the level 5 s later.
TEST(TimeLimitRunTest, ALevelLeftStandingFailsWhenItsTimeRunsOut) {
    const TempDir dir;
    // Level 0 has a limit of 3 minutes. With Play pressed at 1 s the time is up at about 181 s and
    // the failure follows at about 186 s, so 190 s leaves a little room. A longer limit for this
    // level needs a longer run here.
    const Finished r =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", "0", "--seconds", "190", "--script",
                      dir.write("script.json", R"([{"at": 1, "click": "Canvas/PlayButton"}])"),
                      "--dump", dir.file("dump.json")},
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    // Compared exactly, including the space at the end of the text.
    EXPECT_EQ(objectAt(dump, "Canvas/TimeUpPanel/TimeUpText")["text"], "Time's Up You Are Late ");
    EXPECT_EQ(objectAt(dump, "Canvas/failedPanel")["activeInHierarchy"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/successPanel")["activeInHierarchy"], false);
}

} // namespace

namespace {

// The active terrain's heights come out as a 16-bit grey PNG of its resolution.
TEST(HeightmapRunTest, TheActiveTerrainIsWrittenAsASixteenBitGreyPicture) {
    const TempDir dir;
    const Finished r = runSnowbound({"run", "--scene", "Snow_GP", "--level", "2", "--frames", "5",
                                     "--heightmap", dir.file("heights.png")},
                                    dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string png = TempDir::read(dir.file("heights.png"));
    // Fatal, because the checks below read single bytes up to position 25.
    ASSERT_GT(png.size(), 26u);
    // A PNG file starts with an 8-byte signature whose bytes 1 to 3 are these letters. Then comes
    // the first chunk: 4 bytes of length, the type at 12, the width at 16, the height at 20, the
    // bit depth at 24 and the colour type at 25.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const auto byteAt = [&](std::size_t i) {
        // char may be signed, and a byte above 127 would then turn negative and spoil the shifts
        // below.
        return static_cast<unsigned char>(png[i]);
    };
    // PNG stores numbers with the highest byte first, so the width 257 is the bytes 0, 0, 1, 1: 1
    // * 256 + 1.
    EXPECT_EQ((byteAt(16) << 24 | byteAt(17) << 16 | byteAt(18) << 8 | byteAt(19)), 257);
    EXPECT_EQ(byteAt(24), 16) << "bit depth";
    // Colour type 0 means one grey channel, with no palette and no alpha.
    EXPECT_EQ(byteAt(25), 0) << "grey";
}

} // namespace

namespace {

// The bucket lowered into the ground digs a pit that the dump and the
// heightmap picture show (the level is not finished, so nothing restores it).
TEST(DiggingRunTest, TheBucketDigsAPitIntoTheActiveTerrain) {
    const TempDir dir;
    const Finished r =
        runSnowbound({"run", "--scene", "Snow_GP", "--level", "2", "--seconds", "8", "--script",
                      SNOWBOUND_SCRIPTS_DIR "/dig_level_2.json", "--dump", dir.file("dump.json"),
                      "--heightmap", dir.file("heights.png")},
                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
    const Json terrain = dump["terrains"][0];
    EXPECT_EQ(terrain["path"], "Terrain0");
    EXPECT_EQ(terrain["active"], true);
    // On flat ground the two would be equal, so a difference means that heights have changed
    // somewhere.
    EXPECT_LT(terrain["lowest"].get<double>(), terrain["highest"].get<double>()) << "a pit";
    // Compares the two terrains through the hash of their heights, so one changed height is enough
    // to tell them apart.
    EXPECT_NE(terrain["heightsSha256"], dump["terrains"][1]["heightsSha256"])
        << "the untouched terrain keeps the starting heights";
    EXPECT_EQ(dump["globals"]["bucketfilled"], true);
}

} // namespace

namespace {

// The whole snow campaign from a fresh save: all nine missions won in their
// unlock order through the menus, and the last card opened.
TEST(AutoplayRunTest, WinsTheNineSnowMissionsInUnlockOrder) {
    const TempDir dir;
    // The prefs file does not exist yet in the new folder, so the campaign begins with nothing
    // unlocked beyond the start.
    const Finished r = runSnowbound({"autoplay", "--prefs", dir.file("prefs.db")}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The unlock order is not the order of the numbers: the road clearing, level 8, comes first. A
    // row of the output pairs the two, for example "mission 2: level 0".
    const int order[] = {8, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i) {
        // The space at the end keeps a level such as 1 from matching 10 or more.
        EXPECT_THAT(r.out, HasSubstr("mission " + std::to_string(i + 1) + ": level " +
                                     std::to_string(order[i]) + " "));
    }
    EXPECT_THAT(r.out, HasSubstr(": won after "));
    // The line above is satisfied by a single win. This one rules out a lost mission, and the next
    // makes sure that all nine were played.
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr(": lost after ")));
    EXPECT_THAT(r.out, HasSubstr("-- campaign: 9 of 9 missions played"));
    // Tank1 rises by one with each win, from 1 to 10 over nine missions. The line break in the
    // text keeps a longer number from matching.
    EXPECT_THAT(r.out, HasSubstr("Tank1 = 10\n"));

    // A separate process with the same store, so the value it shows was read back from the file
    // and not from the campaign's memory.
    const Finished again =
        runSnowbound({"run", "--scene", "LevelSelection", "--frames", "2", "--prefs",
                      dir.file("prefs.db"), "--dump", dir.file("dump.json")},
                     dir);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Json::parse(TempDir::read(dir.file("dump.json")))["prefs"]["Tank1"], 10)
        << "the campaign's progress is saved";
}

// Events the events file cannot take are reported as `run` reports them, and
// the campaign's exit is 2, not a success with every event lost.
TEST(AutoplayRunTest, AnEventsFileThatTakesNothingIsReported) {
    const TempDir dir;
    const Finished r = runSnowbound({"autoplay", "--events", "/dev/full"}, dir);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr("snowbound autoplay: cannot write the analytics events to "
                                 "\"/dev/full\": "));
    EXPECT_THAT(r.out, HasSubstr("-- campaign: 9 of 9 missions played")) << "the table still comes";
}

} // namespace

namespace {

// The first screen, from a fresh store: the consent panel (once its picture
// has loaded), tick and OK, the splash, and the main menu 6 s later, with the
// privacy policy deciphered with the pass phrase of the game's configuration.
class ConsentRunTest : public ::testing::Test {
protected:
    // The child inherits this process's environment. A pass phrase set in the shell that started
    // the tests would reach the game and break the test that expects the policy to be unavailable.
    void SetUp() override { unsetenv("SNOWBOUND_POLICY_PASSPHRASE"); }

    // Returns the dump and keeps stdout in `out` for tests that need it. The default script is an
    // empty list, which is valid and takes no steps. A non-zero status is reported here, so the
    // tests do not check it again.
    Json run(std::vector<std::string> more, const std::string& script = "[]") {
        std::vector<std::string> args{"run",      "--from-start",
                                      "--dump",   dir.file("dump.json"),
                                      "--script", dir.write("script.json", script)};
        args.insert(args.end(), more.begin(), more.end());
        const Finished r = runSnowbound(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        out = r.out;
        return Json::parse(TempDir::read(dir.file("dump.json")));
    }
    // Writes a configuration with the pass phrase and returns its path. It takes effect only in
    // runs that are given the path with --config.
    std::string config() {
        return dir.write("config.json", R"({"policyPassphrase": "Sn0wPolicy!2026x"})");
    }

    TempDir dir;
    std::string out;
};

// The order matters: OK sits in the second panel, which is not active until the tick has been
// pressed in the first.
const std::string tickAndOk = R"([{"at": 1, "click": "Canvas/consentad_untickpanel/TickBtn"},
                                  {"at": 1.5, "click": "Canvas/consenttad_tickpanel/OkBtn"}])";

// Turns the ad requests into short texts in the order they were made, so a test can compare the
// whole sequence at once. The number is added when the request has one: "showBanner 0", but plain
// "hideBanner".
std::vector<std::string> adOperations(const Json& dump) {
    std::vector<std::string> operations;
    for (const Json& request : dump["ads"]) {
        std::string op = request["operation"].get<std::string>();
        if (request.contains("index")) {
            op += " " + std::to_string(request["index"].get<int>());
        }
        operations.push_back(op);
    }
    return operations;
}

TEST_F(ConsentRunTest, AFreshStoreAsksForConsentWithTheSplashHidden) {
    const Json dump = run({"--seconds", "1"});
    EXPECT_EQ(dump["scene"], "Splash");
    EXPECT_EQ(objectAt(dump, "Canvas/consentad_untickpanel")["active"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/consenttad_tickpanel")["active"], false);
    EXPECT_EQ(objectAt(dump, "Canvas/UserSplash")["active"], false);
    EXPECT_EQ(dump["prefs"]["GameId"], "snowbound");
    // Nothing may be stored before the player has answered, or the next run would skip the
    // question.
    EXPECT_FALSE(dump["prefs"].contains("ConsentAd"));
}

TEST_F(ConsentRunTest, OkShowsTheSplashThenTheMainMenuWithItsAdsAndThePolicy) {
    // OK is pressed at 1.5 and the main menu follows 6 s later, at about 7.5, so at 9 s its ads
    // and its policy text are in place.
    const Json dump = run({"--seconds", "9", "--config", config()}, tickAndOk);
    EXPECT_EQ(dump["scene"], "MainMenu_Snow");
    EXPECT_EQ(dump["prefs"]["ConsentAd"], 1);
    EXPECT_THAT(adOperations(dump),
                ::testing::ElementsAre("initialise", "hideBanner", "hideBanner", "showBanner 0",
                                       "hideBanner", "showBanner 1", "showIconAd 1"))
        << "the kept facade sets the SDK up once; the splash banner, then the main menu's";
    // Counted from 0, request 3 is the splash's "showBanner 0" and request 5 the main menu's
    // "showBanner 1". The difference between them is the time from one scene to the other,
    // whenever OK was pressed.
    EXPECT_NEAR(dump["ads"][5]["time"].get<double>() - dump["ads"][3]["time"].get<double>(), 6.0,
                0.05)
        << "the main menu follows the splash after 6 s";
    EXPECT_THAT(
        objectAt(dump, "Canvas/PrivacyPolicy/PrivacyScroll/PolicyText")["text"].get<std::string>(),
        HasSubstr("Privacy Policy"));
    // The pass phrase was handed over in the configuration file and must not be printed in the
    // log.
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Sn0wPolicy")));
}

TEST_F(ConsentRunTest, ALaterRunShowsOnlyTheSplashAndThenTheMainMenu) {
    // All three runs share this store. The first one gives consent; the other two take no steps
    // and stop at different times, at 1 s to see the splash and at 7 s, past its 6 s, to see the
    // main menu.
    const std::string prefs = dir.file("prefs.db");
    run({"--seconds", "9", "--prefs", prefs}, tickAndOk);
    const Json splash = run({"--seconds", "1", "--prefs", prefs});
    EXPECT_EQ(objectAt(splash, "Canvas/UserSplash")["active"], true);
    EXPECT_EQ(objectAt(splash, "Canvas/consentad_untickpanel")["active"], false);
    const Json menu = run({"--seconds", "7", "--prefs", prefs});
    EXPECT_EQ(menu["scene"], "MainMenu_Snow");
}

// Neither a configuration nor the environment supplies a pass phrase here. The run must still end
// with status 0, which run checks, and show a plain sentence in place of the policy.
TEST_F(ConsentRunTest, WithoutThePassPhraseThePolicySaysItIsUnavailable) {
    const Json dump = run({"--seconds", "9"}, tickAndOk);
    EXPECT_EQ(objectAt(dump, "Canvas/PrivacyPolicy/PrivacyScroll/PolicyText")["text"],
              "The privacy policy is unavailable.");
}

} // namespace

namespace {

// Hunting level 10 as a player wins it: aim at the first deer's head and
// shoot (a kill from well over 8 m: the bullet-follow flight runs, then time
// comes back to normal speed), then the second deer when it comes.
class HuntingRunTest : public ::testing::Test {
protected:
    // Plays the hunt from its beginning for the given time and returns the state at the end. Tests
    // that look at several moments call it with different times and rely on the hunt going the
    // same way in each run.
    Json runFor(double seconds, const std::string& level = "10",
                const std::string& script = SNOWBOUND_SCRIPTS_DIR "/hunt_level_10.json") {
        const Finished r = runSnowbound({"run", "--scene", "GamePlay", "--level", level, "--pref",
                                         "Tank2=1", "--seconds", std::to_string(seconds),
                                         "--script", script, "--dump", dir.file("dump.json")},
                                        dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Json::parse(TempDir::read(dir.file("dump.json")));
    }
    TempDir dir;
};

TEST_F(HuntingRunTest, TheFirstKillFollowsTheBulletAndTimeComesBackBeforeTheSecond) {
    // At 10 s the first bullet is in flight: the action camera shows, and both the time scale and
    // the physics step are close to 0. A change to the script's times can move this moment out of
    // the flight.
    const Json flying = runFor(10);
    EXPECT_EQ(flying["hunting"]["flight"], true);
    EXPECT_THAT(flying["hunting"]["camerasShown"], Contains("ActionCamera"));
    EXPECT_LT(flying["hunting"]["physicsStep"].get<double>(), 1e-6);
    EXPECT_LT(flying["timeScale"].get<double>(), 0.01);
    // One shot leaves 29 bullets and the second 28, so the count also tells how many shots were
    // fired.
    EXPECT_EQ(flying["hunting"]["bulletCount"], 29);
    EXPECT_EQ(flying["hunting"]["Enemies"], 1) << "one of the two deer down";

    // By 45 s the flight is over and the values slowed down for it must be back: time scale 1 and
    // a physics step of 0.02 s.
    const Json back = runFor(45);
    EXPECT_EQ(back["hunting"]["flight"], false);
    EXPECT_EQ(back["timeScale"], 1.0);
    EXPECT_NEAR(back["hunting"]["physicsStep"].get<double>(), 0.02, 1e-6);
    // The whole list is compared, so a camera left on after the flight would fail the test as
    // well.
    EXPECT_EQ(back["hunting"]["camerasShown"], Json::array({"Player/Main Camera"}));
}

TEST_F(HuntingRunTest, TwoShotsWinTheLevelAndOpenTheNextHunt) {
    const Json won = runFor(90);
    EXPECT_EQ(objectAt(won, "Canvas/successPanel")["activeInHierarchy"], true);
    EXPECT_EQ(objectAt(won, "Canvas/failedPanel")["activeInHierarchy"], false);
    EXPECT_EQ(won["hunting"]["bulletCount"], 28) << "two shots fired";
    EXPECT_EQ(won["hunting"]["spawners"][0]["spawned"], 2);
    EXPECT_EQ(won["prefs"]["Tank2"], 2);
    EXPECT_THAT(won["analytics"].get<std::vector<std::string>>(),
                Contains("level_started_GamePlay_Success_10"));
}

// Presses Play on level 11 and does nothing more; the 250 s must outlast the level's time limit
// and the wait for the dialog.
TEST_F(HuntingRunTest, ALevelLeftUnhuntedIsLostWhenItsTimeRunsOut) {
    const Json lost =
        runFor(250, "11", dir.write("play.json", R"([{"at": 1, "click": "Canvas/PlayButton"}])"));
    EXPECT_EQ(objectAt(lost, "Canvas/TimeUpPanel/TimeUpText")["text"], "Time's Up You Are Late ");
    EXPECT_EQ(objectAt(lost, "Canvas/failedPanel")["activeInHierarchy"], true);
    EXPECT_EQ(objectAt(lost, "Canvas/successPanel")["activeInHierarchy"], false);
    // A lost hunt leaves the progress where the run started it, at 1.
    EXPECT_EQ(lost["prefs"]["Tank2"], 1);
}

} // namespace

namespace {

// The air battle: the mode list opens it; the enemies shoot down a player
// who flies down their line and never fires; a player who fires as they come
// down the line wins; the pointer paints the drawing board and --texture
// writes what it shows.
class AirCombatRunTest : public ::testing::Test {
protected:
    // Writes the steps, adds the extra options at the end and returns the finished process. Unlike
    // the helpers above it leaves the status to the test, which then calls dump() for the state.
    Finished run(const std::vector<std::string>& extra, const std::string& steps,
                 const std::string& scene = "AirCombat") {
        std::vector<std::string> args{"run",
                                      "--scene",
                                      scene,
                                      "--script",
                                      dir.write("script.json", steps),
                                      "--dump",
                                      dir.file("dump.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        return runSnowbound(args, dir);
    }
    Json dump() const { return Json::parse(TempDir::read(dir.file("dump.json"))); }
    // Tells whether the dump holds an object with this path. Planes that were shot down are
    // missing from the dump, and objectAt would throw for them.
    static bool hasObject(const Json& dump, const std::string& path) {
        return std::any_of(dump["objects"].begin(), dump["objects"].end(),
                           [&](const Json& o) { return o["path"] == path; });
    }
    // Counts equal names, so a test can tell an event that was sent once from one that was
    // repeated.
    static int count(const Json& dump, const std::string& event) {
        const auto events = dump["analytics"].get<std::vector<std::string>>();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    TempDir dir;
};

// Play, the throttle held, then one "Flight Fire" press every half second for
// the whole battle.
std::string firingScript(double from, double until) {
    Json steps = Json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}},
                              {{"at", 1.2}, {"button", "xbox y button"}, {"down", true}},
                              {{"at", 1.2}, {"button", "Flight Switch Weapon"}, {"down", true}}});
    for (double at = from; at < until; at += 0.5) {
        steps.push_back({{"at", at}, {"button", "Flight Fire"}, {"down", true}});
    }
    return steps.dump();
}

// Play, then the throttle held: the plane flies down the enemies' line.
constexpr const char* flyOnly = R"([{"at": 1, "click": "Canvas/PlayButton"},
                                    {"at": 1.2, "button": "xbox y button", "down": true}])";

TEST_F(AirCombatRunTest, TheModeListOpensTheAirBattleWithItsHudAtRest) {
    const Finished r =
        run({"--seconds", "3"}, R"([{"at": 0.5, "click": "Canvas/aircombat"}])", "ModeSelection");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = dump();
    EXPECT_EQ(d["scene"], "AirCombat");
    // Comparing whole objects also fails when the dump gains or loses a counter, which comparing
    // single values would miss.
    EXPECT_EQ(d["aircombat"], Json({{"Score", 0}, {"Killed", 0}, {"Mode", 0}}));
    EXPECT_EQ(objectAt(d, "Canvas/killedtext")["text"], "0/4");
    EXPECT_EQ(objectAt(d, "Canvas/healthtext")["text"], "100");
}

TEST_F(AirCombatRunTest, APlaneThatNeverFiresIsShotDownAndTheLevelFailsOnce) {
    const Finished r = run({"--seconds", "60"}, flyOnly);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = dump();
    EXPECT_FALSE(hasObject(d, "DAVUVA PLANE")) << "the player's plane went down";
    EXPECT_EQ(d["aircombat"], Json({{"Score", 0}, {"Killed", 0}, {"Mode", 1}}));
    EXPECT_EQ(objectAt(d, "Canvas/failedPanel")["activeInHierarchy"], true);
    EXPECT_EQ(objectAt(d, "Canvas/successPanel")["activeInHierarchy"], false);
    EXPECT_EQ(count(d, "level_started_GamePlay_Fail_8"), 1) << d["analytics"].dump();
    EXPECT_EQ(d["analytics"].size(), 1u) << d["analytics"].dump();
    EXPECT_EQ(d["timeScale"], 0.0);
}

TEST_F(AirCombatRunTest, FiringAsTheEnemiesComeDownTheLineDownsAllFour) {
    // Starts firing half a second after Play and keeps on until the end of the run, so no shot is
    // timed to a particular plane.
    const Finished r = run({"--seconds", "30"}, firingScript(1.5, 30));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json d = dump();
    EXPECT_EQ(d["aircombat"], Json({{"Score", 1000}, {"Killed", 4}, {"Mode", 0}}));
    EXPECT_EQ(objectAt(d, "Canvas/killedtext")["text"], "4/4");
    for (int i = 1; i <= 4; ++i) {
        // The enemies are numbered from 1, and a downed plane is gone from the dump rather than
        // merely inactive.
        EXPECT_FALSE(hasObject(d, "EnemyPlane" + std::to_string(i))) << i;
    }
    EXPECT_TRUE(hasObject(d, "DAVUVA PLANE"));
    EXPECT_EQ(objectAt(d, "Canvas/failedPanel")["activeInHierarchy"], false);
    EXPECT_EQ(count(d, "level_started_GamePlay_Fail_8"), 0);
}

// Every texel of the board's picture, bottom row first, as the texture holds them.
std::vector<eng::Color32> boardTexels(const std::string& png, int& width, int& height) {
    // The size here is a mere start: loadImage takes over the size of the picture, which is why
    // width and height are read after it.
    eng::Texture2D picture(1, 1);
    // The span points straight into the string, so png must stay alive until loadImage returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data());
    if (!picture.loadImage(std::span<const std::uint8_t>(bytes, png.size()))) {
        throw std::runtime_error("the texture picture is no PNG");
    }
    width = picture.width();
    height = picture.height();
    std::vector<eng::Color32> texels;
    // Goes row by row, so the texel at (x, y) ends up at index y * width + x, which the test below
    // uses to look it up.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texels.push_back(picture.getPixel(x, y));
        }
    }
    return texels;
}

TEST_F(AirCombatRunTest, APointerHeldOnTheBoardsCentreBlackensTheBlockAtItsCentre) {
    // A run without a pointer gives the hash of the untouched board. Its dump has to be read
    // before the second run writes over it.
    const Finished before = run({"--seconds", "1"}, "[]");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    const Json untouched = dump();
    ASSERT_EQ(untouched["textures"].size(), 1u);
    EXPECT_EQ(untouched["textures"][0]["path"], "DrawingBoard");

    // The camera looks at the board's centre from the start: the screen's centre.
    const Finished r = run({"--seconds", "1", "--texture", "DrawingBoard=" + dir.file("board.png")},
                           R"([{"at": 0.1, "pointer": {"x": 960, "y": 540, "down": true}}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json painted = dump();
    ASSERT_EQ(painted["textures"].size(), 1u);
    EXPECT_EQ(painted["textures"][0]["width"], 256);
    EXPECT_EQ(painted["textures"][0]["height"], 256);
    // The hash shows that something was painted; what and where is checked texel by texel in the
    // picture below.
    EXPECT_NE(painted["textures"][0]["sha256"], untouched["textures"][0]["sha256"]);

    int width = 0;
    int height = 0;
    const std::vector<eng::Color32> texels =
        boardTexels(TempDir::read(dir.file("board.png")), width, height);
    // The size must be right before the loop, as the block's place is given in texels of a 256 x
    // 256 picture.
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 256);
    const eng::Color32 black{0, 0, 0, 255};
    const eng::Color32 white{255, 255, 255, 255};
    // Counts the mistakes instead of testing each texel on its own, so a wrong picture gives one
    // failure rather than up to 65536.
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The block starts at the centre, 256 / 2 = 128, and reaches from there to 137 in both
            // directions, so it is not centred on that point. It has 10 * 10 = 100 texels.
            const bool inBlock = x >= 128 && x < 138 && y >= 128 && y < 138;
            const eng::Color32 texel = texels[static_cast<std::size_t>(y * width + x)];
            // Adds 1 for a texel that differs from the colour its place calls for. Alpha is
            // compared too: both colours are fully opaque.
            wrong += texel == (inBlock ? black : white) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0) << "texels outside the 10 x 10 block at (128, 128) or unpainted in it";
}

struct TextureRefusal {
    std::string name;
    std::vector<std::string> textures; // one --texture each; "@" is the run's folder
    std::string message;
};

class AirCombatTextureRefusal : public ::testing::TestWithParam<TextureRefusal> {};

TEST_P(AirCombatTextureRefusal, ExitsWithTwoNamingThePathAndTheFile) {
    const TempDir dir;
    std::vector<std::string> args{"run", "--scene", "AirCombat", "--frames", "2"};
    // Taken by value because the "@" is replaced in it. One replacement is enough, as a value
    // holds at most one file.
    for (std::string texture : GetParam().textures) {
        if (const auto at = texture.find('@'); at != std::string::npos) {
            texture.replace(at, 1, dir.file(""));
        }
        args.insert(args.end(), {"--texture", texture});
    }
    const Finished r = runSnowbound(args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
    // A refused run must not leave a picture behind, even when one of its two values would have
    // been fine alone.
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Values, AirCombatTextureRefusal,
    ::testing::Values(
        TextureRefusal{
            "NoEquals", {"DrawingBoard"}, "--texture \"DrawingBoard\": expected PATH=FILE.png"},
        TextureRefusal{"NoPath", {"=t.png"}, "--texture \"=t.png\": expected PATH=FILE.png"},
        TextureRefusal{
            "NoFile", {"DrawingBoard="}, "--texture \"DrawingBoard=\": expected PATH=FILE.png"},
        TextureRefusal{
            "NoObject", {"Nowhere=@t.png"}, "cannot write the texture of \"Nowhere\" to"},
        TextureRefusal{"NoRenderer", {"DAVUVA PLANE=@t.png"}, "the object has no mesh renderer"},
        TextureRefusal{"SameFileTwice",
                       {"DrawingBoard=@t.png", "DAVUVA PLANE=@t.png"},
                       "t.png\" name the same file"},
        TextureRefusal{"MissingFolder", {"DrawingBoard=@no/t.png"}, "there is no folder"}),
    [](const ::testing::TestParamInfo<TextureRefusal>& info) { return info.param.name; });

} // namespace
