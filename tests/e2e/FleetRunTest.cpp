// Many jittered campaigns: in parallel processes of our own (--seeds), or
// spread by GNU parallel and merged by fleet-report; and the store saved and
// read back all along a run (--heavy) without changing how it ends.
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;

// An absolute path, so the test does not depend on PATH. The same string is checked for existence
// and then handed to runSnowbound as the program to start.
constexpr const char* gnuParallel = "/usr/bin/parallel";

// Gives one entry per line, without its newline. A file that cannot be opened yields an empty
// vector rather than an error, so callers must check the size or index with at().
std::vector<std::string> fleetLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(FleetRunTest, SeedsPlayOneJitteredCampaignEachAndSumThemUp) {
    const TempDir dir;
    const Finished r = runSnowbound(
        {"autoplay", "--seeds", "1..3", "--jobs", "3", "--json", dir.file("fleet.jsonl")}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("-- fleet: 3 campaigns, 3 won every mission\n"));
    // The columns are the mission's place in the campaign, its level, and wins over plays: the
    // ninth mission, level 7, was won by 3 of 3 campaigns. The spacing is part of what is matched.
    EXPECT_THAT(r.out, HasSubstr("--       9      7         3/3"));
    EXPECT_THAT(r.out, HasSubstr("3 at once"));
    const std::vector<std::string> lines = fleetLines(dir.file("fleet.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        const auto campaign = nlohmann::json::parse(line);
        EXPECT_EQ(campaign["missions"].size(), 9u) << line;
        EXPECT_EQ(campaign["exit"], 0) << line;
    }
}

// One seed is one hand: its campaign takes the same simulated time each run,
// and another seed a different one.
TEST(FleetRunTest, AJitteredCampaignIsTheSameForItsSeed) {
    const TempDir dir;
    // Plays one campaign and returns the simulated length of each mission in order; wall time
    // would differ between runs of the same seed. A failed EXPECT does not leave the lambda, so if
    // no line was written, at(0) throws and the test still fails.
    const auto missionTimes = [&](const std::string& seed, const std::string& name) {
        const Finished r =
            runSnowbound({"autoplay", "--jitter", seed, "--json", dir.file(name)}, dir);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<double> times;
        const auto campaign = nlohmann::json::parse(fleetLines(dir.file(name)).at(0));
        for (const auto& m : campaign["missions"]) {
            times.push_back(m["simulated"].get<double>());
        }
        return times;
    };
    // The times are compared exactly, with no tolerance. The two runs write to different files, so
    // the order in which the arguments are evaluated does not matter.
    EXPECT_EQ(missionTimes("7", "a.jsonl"), missionTimes("7", "b.jsonl"));
    EXPECT_NE(missionTimes("7", "a.jsonl"), missionTimes("8", "c.jsonl"));
}

// The way to spread seeds over machines: GNU parallel runs the ranges (here
// as local jobs; --sshlogin sends them to other hosts) and fleet-report
// merges what they wrote.
TEST(FleetRunTest, GnuParallelSpreadsTheRangesAndFleetReportMergesThem) {
    if (!std::filesystem::exists(gnuParallel)) {
        GTEST_SKIP() << "GNU parallel is not installed (Debian package parallel)";
    }
    const TempDir dir;
    // parallel puts each input after ::: in place of {} and the job's number in place of {#}. Job
    // 1 plays seeds 11 and 12 into 1.jsonl, job 2 plays seed 13 into 2.jsonl. The numbers follow
    // the order of the inputs, not of finishing, so the names read below are fixed.
    const Finished spread =
        runSnowbound({"--will-cite", "-j", "2", SNOWBOUND_EXE, "autoplay", "--seeds", "{}",
                      "--json", dir.file("{#}.jsonl"), ":::", "11..12", "13"},
                     dir, gnuParallel);
    ASSERT_EQ(spread.exitCode, 0) << spread.out << spread.err;
    const Finished merged =
        runSnowbound({"fleet-report", dir.file("1.jsonl"), dir.file("2.jsonl")}, dir);
    ASSERT_EQ(merged.exitCode, 0) << merged.out << merged.err;
    EXPECT_THAT(merged.out, HasSubstr("-- fleet: 3 campaigns, 3 won every mission\n"));
}

TEST(FleetRunTest, FleetReportNamesWhatFellShortAndWhatItCannotRead) {
    const TempDir dir;
    // A handwritten campaign of one lost mission, which gives the row 0/1 for level 8. The report
    // then exits with 3, apart from the 2 it gives for input it refuses.
    const std::string lost =
        dir.write("lost.jsonl", "{\"seed\": 41, \"missions\": [{\"level\": 8, \"won\": false, "
                                "\"simulated\": 900, \"wall\": 0.5}], \"simulated\": 910, "
                                "\"wall\": 0.6, \"cpu\": 0.5, \"exit\": 3}\n");
    const Finished r = runSnowbound({"fleet-report", lost}, dir);
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("--       1      8         0/1"));
    EXPECT_THAT(r.out, HasSubstr("  41\n"));

    const std::string broken = dir.write("broken.jsonl", "\n{\"seed\": \"x\"}\n");
    const Finished bad = runSnowbound({"fleet-report", lost, broken}, dir);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, HasSubstr("broken.jsonl:2: \"seed\" must be a whole number"));
    EXPECT_EQ(bad.out, "");

    // A seed identifies a campaign, so naming the same file twice is refused instead of counting
    // seed 41 twice.
    const Finished twice = runSnowbound({"fleet-report", lost, lost}, dir);
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_THAT(twice.err, HasSubstr("seed 41 was already reported by"));
}

TEST(FleetRunTest, RefusesOptionsThatDoNotFitTogether) {
    // Each message is a fragment of the expected error. For 5..3 it includes the lower bound for
    // B, which is taken from A.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--jobs", "2"}, "--jobs needs --seeds A..B"},
        {{"--json", "@f.jsonl"}, "--json needs --jitter SEED or --seeds A..B"},
        {{"--seeds", "5..3"}, "--seeds must be a range A..B of seeds, B from 5 to"},
        {{"--seeds", "1..x"}, "--seeds must be a range A..B of seeds, B"},
        {{"--seeds", "1..2", "--prefs", "@p.db"}, "leave out --prefs, --events and --kill-at"},
        {{"--seeds", "1..2", "--jobs", "0"}, "--jobs must be a whole number from 1 to 1024"},
        {{"--seeds", "1", "--jitter", "1"}, "--jitter excludes --seeds"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps files from one case out of the next.
        const TempDir dir;
        std::vector<std::string> args{"autoplay"};
        for (const std::string& a : c.args) {
            args.push_back(e2e_support::inFolder(a, dir));
        }
        const Finished r = runSnowbound(args, dir);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_EQ(r.out, "") << c.message;
    }
}

// Saving and reading the store back every 100 frames changes nothing: a
// mission won, with its progress saved, dumps byte for byte the same.
TEST(FleetRunTest, HeavyRunDumpsTheSameAsThePlainOne) {
    const TempDir dir;
    const std::string script = std::string(SNOWBOUND_SCRIPTS_DIR) + "/win_level_2.json";
    // Returns the dump as raw text, not parsed JSON, so that the comparisons below also catch
    // differences in formatting or key order.
    const auto dumpOf = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args{"run", "--scene",  "Snow_GP",     "--level",
                                      "2",   "--script", script,        "--seconds",
                                      "40",  "--dump",   dir.file(name)};
        args.insert(args.end(), {"--pref", "Tank1=3"});
        args.insert(args.end(), extra.begin(), extra.end());
        const Finished r = runSnowbound(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return TempDir::read(dir.file(name));
    };
    const std::string plain = dumpOf({}, "plain.json");
    EXPECT_EQ(nlohmann::json::parse(plain)["prefs"]["Tank1"], 3);
    EXPECT_EQ(dumpOf({"--heavy"}, "heavy.json"), plain);
    // The same comparison with a store on disk. Each run gets its own database, so neither starts
    // from progress the other saved.
    EXPECT_EQ(dumpOf({"--heavy", "--prefs", dir.file("p.db")}, "heavy-file.json"),
              dumpOf({"--prefs", dir.file("q.db")}, "plain-file.json"));
}

} // namespace
