/*
 * Drives the command-line parser with lists of words and checks what comes back: options for a run
 * or an autoplay when the words are good, otherwise a message and an exit code. A shared helper
 * supplies the program's name, and a second one supplies a run that already names its scene, so a
 * case states only what it is about. Refusals are tested through tables of bad input, accepted
 * values and limits through single tests. The help and version texts are tested too, since they
 * come back as messages and not as options.
 */
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;
using ::testing::HasSubstr;

// Puts the program's name in front, as in a real argument list, so that tests write only the words
// after it. The list is taken by value, which leaves the caller's own untouched.
CommandLine::Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "snowbound");
    return CommandLine::parse(args);
}

// One command line that must be refused, together with words its message must contain.
struct BadCommandLine {
    std::vector<std::string> args;
    std::string expected; // part of the message, naming the option or value at fault
};

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

// A refusal shows in three places at once: no run options, exit code 2, and a message that names
// the fault. A caller can therefore tell it from a request for help, which also has no run but
// exits with 0.
TEST_P(BadCommandLineTest, ExitsWithTwoAndNamesTheFault) {
    const CommandLine::Parsed parsed = parse(GetParam().args);
    EXPECT_FALSE(parsed.run.has_value());
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_THAT(parsed.message, HasSubstr(GetParam().expected));
}

// The start of a run that already names its scene, so a case built on it is not refused for
// lacking one.
const std::vector<std::string> scene{"run", "--scene", "Snow_GP"};

// Appends to a copy, because the shared start is used by many cases and is constant.
std::vector<std::string> withScene(std::vector<std::string> more) {
    std::vector<std::string> args = scene;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{{}, "no command given"}, BadCommandLine{{"fly"}, "unknown command \"fly\""},
        BadCommandLine{{"run"}, "needs --scene NAME or --from-start"},
        BadCommandLine{withScene({"--from-start"}), "excludes"},
        BadCommandLine{withScene({"--bogus"}), "--bogus"},
        BadCommandLine{withScene({"--frames", "-1"}),
                       "--frames must be a whole number from 0 to 1000000000, got \"-1\""},
        BadCommandLine{withScene({"--frames", "ten"}), "ten"},
        BadCommandLine{withScene({"--seconds", "-2"}), "--seconds must be"},
        BadCommandLine{withScene({"--seconds", "nan"}), "got \"nan\""},
        BadCommandLine{withScene({"--seconds", "inf"}), "got \"inf\""},
        BadCommandLine{withScene({"--seconds", "5s"}), "got \"5s\""},
        // The longest run in the bound's own readable form, one that is taken.
        BadCommandLine{withScene({"--seconds", "2e7"}),
                       "--seconds must be a number of seconds from 0 to 16666667 (10^9 frames of "
                       "0.0166667 s), got \"2e7\""},
        BadCommandLine{withScene({"--dt", "0.5", "--seconds", "500000001"}),
                       "from 0 to 500000000 (10^9 frames of 0.5 s)"},
        BadCommandLine{withScene({"--seconds", "1", "--frames", "2"}), "excludes"},
        BadCommandLine{withScene({"--dt", "0"}),
                       "--dt must be a number of seconds from 0.0001 to 1, got \"0\""},
        BadCommandLine{withScene({"--dt", "0.00009"}), "got \"0.00009\""},
        BadCommandLine{withScene({"--dt", "1.5"}), "got \"1.5\""},
        BadCommandLine{withScene({"--dt", "-0.1"}), "got \"-0.1\""},
        BadCommandLine{withScene({"--dt", "nan"}), "got \"nan\""},
        BadCommandLine{withScene({"--dt", "fast"}), "fast"},
        BadCommandLine{withScene({"--level", "-1"}),
                       "--level must be a whole number from 0 to 2147483647, got \"-1\""},
        BadCommandLine{withScene({"--level", "2147483648"}), "got \"2147483648\""},
        BadCommandLine{withScene({"--level", "3.0"}), "got \"3.0\""},
        BadCommandLine{withScene({"--level", "eight"}), "eight"},
        BadCommandLine{withScene({"--pref", "Tank1"}), "--pref \"Tank1\": expected KEY=INT"},
        BadCommandLine{withScene({"--pref", "=3"}), "--pref \"=3\""},
        BadCommandLine{withScene({"--pref", "Tank1="}), "--pref \"Tank1=\""},
        BadCommandLine{withScene({"--pref", "Tank1=two"}), "--pref \"Tank1=two\""},
        BadCommandLine{withScene({"--pref", "Tank1=1.5"}), "--pref \"Tank1=1.5\""},
        BadCommandLine{withScene({"--pref", "Tank1=99999999999"}), "Tank1=99999999999"},
        BadCommandLine{withScene({"--pref", "A=1", "--pref", "Line\nBreak"}), "\"Line\\nBreak\""},
        BadCommandLine{withScene({"--seed", "-1"}), "-1"},
        BadCommandLine{withScene({"--seed", "abc"}), "abc"}));

// An empty path (a variable left unset in a shell line) is refused, never
// taken as "no file", for every option that names a file or a folder.
class EmptyPathTest : public ::testing::TestWithParam<std::vector<std::string>> {};

// The cases belong to two commands, so neither may yield options.
TEST_P(EmptyPathTest, IsRefusedNamingTheOption) {
    const std::vector<std::string>& args = GetParam();
    const CommandLine::Parsed parsed = parse(args);
    EXPECT_FALSE(parsed.run.has_value());
    EXPECT_FALSE(parsed.autoplay.has_value());
    EXPECT_EQ(parsed.exitCode, 2);
    // The empty value is the last word of each case, which makes the word before it the option
    // that must be named. A new case has to keep that order.
    EXPECT_THAT(parsed.message, HasSubstr(args[args.size() - 2]));
    EXPECT_THAT(parsed.message, HasSubstr("an empty path names no file"));
}

// The autoplay cases stand without the helper because its words begin with the run command.
INSTANTIATE_TEST_SUITE_P(Options, EmptyPathTest,
                         ::testing::Values(withScene({"--dump", ""}), withScene({"--prefs", ""}),
                                           withScene({"--events", ""}), withScene({"--script", ""}),
                                           withScene({"--heightmap", ""}),
                                           withScene({"--config", ""}), withScene({"--data", ""}),
                                           withScene({"--streaming", ""}),
                                           std::vector<std::string>{"autoplay", "--prefs", ""},
                                           std::vector<std::string>{"autoplay", "--events", ""},
                                           std::vector<std::string>{"autoplay", "--config", ""}));

// Gives the options in one line, so a value stored in the wrong field shows up. The repeated
// option must collect its values instead of replacing the earlier one.
TEST(CommandLineTest, ReadsEveryRunOption) {
    const CommandLine::Parsed parsed = parse(withScene(
        {"--level",  "8",        "--pref", "Tank1=1",  "--pref", "Coins=-20", "--prefs",
         "p.db",     "--script", "s.json", "--frames", "120",    "--dt",      "0.02",
         "--events", "e.jsonl",  "--dump", "d.json",   "--seed", "42",        "--strict"}));
    ASSERT_TRUE(parsed.run.has_value()) << parsed.message;
    const app::RunOptions& o = *parsed.run;
    EXPECT_EQ(o.scene, "Snow_GP");
    EXPECT_FALSE(o.fromStart);
    EXPECT_EQ(o.level, 8);
    // The pairs are compared as a list, so they must come in the order they were typed. The second
    // value also shows that a negative number after the equals sign is taken.
    EXPECT_EQ(o.prefs, (std::vector<std::pair<std::string, int>>{{"Tank1", 1}, {"Coins", -20}}));
    EXPECT_EQ(o.prefsFile, "p.db");
    EXPECT_EQ(o.scriptFile, "s.json");
    EXPECT_EQ(o.frames, 120);
    // The step is held as a float, which cannot represent 0.02 exactly, hence the comparison with
    // a small tolerance.
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.eventsFile, "e.jsonl");
    EXPECT_EQ(o.dumpFile, "d.json");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.strict);
}

// The data folder is an option of both commands that load scenes; checking
// it is the runner's, before the first frame.
TEST(CommandLineTest, TakesTheDataFolderForRunAndAutoplay) {
    // The folder comes back just as typed, relative or absolute, and need not exist for the parse
    // to succeed.
    const CommandLine::Parsed run = parse(withScene({"--data", "designs/data"}));
    ASSERT_TRUE(run.run.has_value()) << run.message;
    EXPECT_EQ(run.run->folders.dataDir, "designs/data");
    const CommandLine::Parsed autoplay = parse({"autoplay", "--data", "/nowhere"});
    ASSERT_TRUE(autoplay.autoplay.has_value()) << autoplay.message;
    EXPECT_EQ(autoplay.autoplay->folders.dataDir, "/nowhere");
    // An empty name here means that the option was left out. It cannot come from the command line,
    // where an empty path is refused.
    EXPECT_EQ(parse({"run", "--from-start"}).run->folders.dataDir, "") << "the default";
}

// The bounds themselves are allowed: 10^9 frames, however they are asked for.
TEST(CommandLineTest, AcceptsTheLimitsThemselves) {
    // The largest frame count, the largest level and the smallest dt in one line: limits are
    // inclusive, and none of them rules out another.
    const CommandLine::Parsed frames =
        parse(withScene({"--frames", "1000000000", "--level", "2147483647", "--dt", "0.0001"}));
    ASSERT_TRUE(frames.run.has_value()) << frames.message;
    EXPECT_EQ(frames.run->frames, 1'000'000'000);
    EXPECT_EQ(frames.run->level, 2147483647);
    EXPECT_FLOAT_EQ(frames.run->dt, 1e-4f);

    // With dt at its largest, 1 second, 10^9 frames last 10^9 seconds, so this reaches the frame
    // limit by way of the seconds. The exponent form is accepted too.
    const CommandLine::Parsed seconds = parse(withScene({"--dt", "1", "--seconds", "1e9"}));
    ASSERT_TRUE(seconds.run.has_value()) << seconds.message;
    EXPECT_DOUBLE_EQ(seconds.run->seconds, 1e9);
    EXPECT_FLOAT_EQ(seconds.run->dt, 1.0f);

    // At the default dt, 10^9 frames last about 16666667 seconds, the figure the refusal prints.
    // It has to be accepted as typed, or someone following the message would be refused again.
    const CommandLine::Parsed stated = parse(withScene({"--seconds", "16666667"}));
    ASSERT_TRUE(stated.run.has_value()) << "the bound a refusal states: " << stated.message;
}

TEST(CommandLineTest, DefaultsToFiveSecondsAtSixtyFramesASecond) {
    const CommandLine::Parsed parsed = parse({"run", "--from-start"});
    ASSERT_TRUE(parsed.run.has_value()) << parsed.message;
    EXPECT_TRUE(parsed.run->fromStart);
    EXPECT_DOUBLE_EQ(parsed.run->seconds, 5.0);
    // The default length is stated in seconds and the frame count stays empty, so code that reads
    // these options must handle a run with no count given. Five seconds at this dt are about 300
    // frames.
    EXPECT_FALSE(parsed.run->frames.has_value());
    EXPECT_FLOAT_EQ(parsed.run->dt, 1.0f / 60.0f);
    // Level and seed stay empty when not given, which keeps "not asked for" apart from a level of
    // 0.
    EXPECT_FALSE(parsed.run->level.has_value());
    EXPECT_FALSE(parsed.run->seed.has_value());
    EXPECT_FALSE(parsed.run->strict);
}

// Help is an early end without a fault: there is no run to start, yet the exit code is 0. An empty
// run therefore does not by itself mean an error.
TEST(CommandLineTest, HelpExitsWithZeroForTheProgramAndForRun) {
    const CommandLine::Parsed top = parse({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_FALSE(top.run.has_value());
    EXPECT_THAT(top.message, HasSubstr("run"));

    const CommandLine::Parsed run = parse({"run", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.run.has_value());
    EXPECT_THAT(run.message, HasSubstr("--scene"));
    EXPECT_THAT(run.message, HasSubstr("--frames"));
}

// Typing nothing did nothing: the help for the reader, exit 2 for a script
// whose command word went missing.
TEST(CommandLineTest, BareSnowboundGivesTheHelpAndExitsWithTwo) {
    const CommandLine::Parsed bare = parse({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_FALSE(bare.run.has_value());
    // The usage text and the complaint come in separate fields, so the two can be handled apart.
    EXPECT_THAT(bare.help, HasSubstr("Usage: snowbound [OPTIONS] COMMAND"));
    EXPECT_THAT(bare.help, HasSubstr("fleet-report"));
    // Compared whole, with the commands in their order and the line's end, so adding or moving a
    // command changes this text as well.
    EXPECT_EQ(bare.message, "snowbound: no command given; the commands are: run, scenes, autoplay, "
                            "play, fleet-report\n");
    EXPECT_EQ(parse({"--help"}).help, "") << "asked-for help is the message itself";
}

TEST(CommandLineTest, VersionNamesTheProjectVersionAndTheCommitWhenKnown) {
    const CommandLine::Parsed version = parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_FALSE(version.run.has_value());
    // MatchesRegex must match the entire message, so nothing may follow the line's end. The commit
    // part is optional: both "snowbound 1.2.3" and "snowbound 1.2.3 (commit 0af3)" fit. Groups and
    // brackets need GoogleTest's full regex syntax, not the reduced one it has on some platforms.
    EXPECT_THAT(version.message,
                ::testing::MatchesRegex("snowbound [0-9]+\\.[0-9]+\\.[0-9]+( \\(commit "
                                        "[0-9a-f]+\\))?\n"));
}

// Every command's help, as a reader meets it.
std::vector<std::string> everyHelp() {
    std::vector<std::string> helps{parse({"--help"}).message};
    // The names are listed by hand, so a new command is covered only once it is added here.
    for (const char* command : {"run", "scenes", "autoplay", "play", "fleet-report"}) {
        helps.push_back(parse({command, "--help"}).message);
    }
    return helps;
}

// The parser's own placeholders say nothing of what a value is.
TEST(CommandLineTest, EveryValueInTheHelpIsNamedForWhatItIs) {
    for (const std::string& help : everyHelp()) {
        // The leading space limits the match to a placeholder standing as a word of its own; a
        // form such as KEY=INT passes.
        for (const char* vague : {" TEXT", " INT", " UINT", " FLOAT", " SUBCOMMAND"}) {
            EXPECT_THAT(help, ::testing::Not(HasSubstr(vague))) << help;
        }
    }
    const std::string run = parse({"run", "--help"}).message;
    EXPECT_THAT(run, HasSubstr("--heightmap FILE.png"));
    EXPECT_THAT(run, HasSubstr("--data DIR"));
    EXPECT_THAT(parse({"autoplay", "--help"}).message, HasSubstr("--prefs FILE"));
}

// What a newcomer needs before the first run: which option starts one, in
// what clock the lengths count, where scripts and dumps are told, and what
// the exit status means.
TEST(CommandLineTest, HelpSaysHowToStartARunAndWhatTheExitStatusMeans) {
    const std::string top = parse({"--help"}).message;
    EXPECT_THAT(top, HasSubstr("--version"));
    EXPECT_THAT(top, HasSubstr("(--from-start); one of the two is required"));
    EXPECT_THAT(top, HasSubstr("snowbound scenes --levels"));
    EXPECT_THAT(top, HasSubstr("docs/scripts.md"));
    EXPECT_THAT(top, HasSubstr("Exit status: 0 done"));
    // The line breaks and semicolons are part of what is sought, so these checks fix where each
    // status stands in the list as well as its words.
    for (const char* status :
         {"\n2 bad arguments", "; 3 autoplay or fleet-report", "\n1 internal"}) {
        EXPECT_THAT(top, HasSubstr(status));
    }

    // The run's own help must repeat the essentials, since a reader may open it without having
    // seen the program's.
    const std::string run = parse({"run", "--help"}).message;
    EXPECT_THAT(run, HasSubstr("One of --scene NAME and --from-start is required"));
    EXPECT_THAT(run, HasSubstr("Seconds of unscaled game time to run"));
    EXPECT_THAT(run, HasSubstr("docs/scripts.md"));
    EXPECT_THAT(run, HasSubstr("docs/dump.md"));
    EXPECT_THAT(run, HasSubstr("Exit status: 0 finished (a quit included); 2 bad arguments"));
    EXPECT_THAT(run, HasSubstr("1 internal fault"));
    // Status 3 means a different loss for each of these two commands, so each help has to explain
    // its own.
    EXPECT_THAT(parse({"autoplay", "--help"}).message, HasSubstr("3 a mission lost"));
    EXPECT_THAT(parse({"fleet-report", "--help"}).message, HasSubstr("3 a campaign lost"));
}

} // namespace
