// Whole runs of the built `snowbound` executable, as a player's script or CI
// would start it, checked through its exit status, its output and its dump.
#include "tests/app/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using app_testing::TempDir;
using ::testing::Contains;
using ::testing::HasSubstr;
using Json = nlohmann::json;

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the executable with exactly these arguments (no shell in between)
// and waits for it; its output goes to files in `dir`.
Finished runSnowbound(const std::vector<std::string>& args, const TempDir& dir) {
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{SNOWBOUND_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SNOWBOUND_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " SNOWBOUND_EXE);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        throw std::runtime_error("lost the snowbound process");
    }
    Finished finished;
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    finished.out = TempDir::read(outPath);
    finished.err = TempDir::read(errPath);
    return finished;
}

Json objectAt(const Json& dump, const std::string& path) {
    for (const Json& object : dump["objects"]) {
        if (object["path"] == path) {
            return object;
        }
    }
    throw std::runtime_error("no object " + path + " in the dump");
}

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
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_THAT(c.onStdout ? run.out : run.err, HasSubstr(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineRunTest,
    ::testing::Values(CommandCase{{"--help"}, 0, true, "run"},
                      CommandCase{{"run", "--help"}, 0, true, "--scene NAME"},
                      CommandCase{{}, 2, false, "subcommand"},
                      CommandCase{
                          {"run", "--scene", "Nowhere"},
                          2,
                          false,
                          "unknown scene \"Nowhere\"; the scenes are: Splash, MainMenu_Snow, "
                          "LevelSelection, Snow_GP"},
                      CommandCase{{"run", "--scene", "Snow_GP", "--frames", "-1"},
                                  2,
                                  false,
                                  "--frames must be 0 or more, got -1"},
                      CommandCase{{"run", "--scene", "Snow_GP", "--pref", "Tank1=lots"},
                                  2,
                                  false,
                                  "--pref \"Tank1=lots\""}));

class SnowGameplayRunTest : public ::testing::Test {
protected:
    Finished run(std::vector<std::string> more) {
        std::vector<std::string> args{"run", "--scene", "Snow_GP", "--dump", dumpPath};
        args.insert(args.end(), more.begin(), more.end());
        return runSnowbound(args, dir);
    }
    std::string script(const std::string& text) const { return dir.write("script.json", text); }
    Json dump() const { return Json::parse(TempDir::read(dumpPath)); }

    TempDir dir;
    const std::string dumpPath = dir.file("dump.json");
};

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
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(objectAt(dump(), "Canvas/pausedPanel")["active"], true);
}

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
    EXPECT_EQ(d["prefs"]["Tank1"], 2);
    EXPECT_THAT(d["analytics"].get<std::vector<std::string>>(),
                Contains("level_started_GamePlay_Success_8"));
    EXPECT_THAT(TempDir::read(events), HasSubstr("\"level_started_GamePlay_Success_8\""));
    EXPECT_THAT(r.out, HasSubstr(" info "));
}

TEST_F(SnowGameplayRunTest, TheAdvancedTankIsSavedInThePrefsFileForTheNextRun) {
    const std::string prefs = dir.file("prefs.db");
    const Finished won =
        run({"--prefs", prefs, "--pref", "Tank1=1", "--seconds", "11", "--script", script(R"([
        {"at": 1, "click": "Canvas/PlayButton"},
        {"at": 2, "call": "OnSuccessAfter", "on": "GameManager1"}
    ])")});
    ASSERT_EQ(won.exitCode, 0) << won.err;
    ASSERT_EQ(dump()["prefs"]["Tank1"], 2);

    const Finished next = run({"--prefs", prefs, "--frames", "1"});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(dump()["prefs"]["Tank1"], 2);
}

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
    EXPECT_THAT(objectAt(d, "LevelController")["components"].get<std::vector<std::string>>(),
                Contains("GameManager1"));
}

} // namespace
