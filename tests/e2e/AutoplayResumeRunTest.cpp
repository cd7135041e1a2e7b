// `snowbound autoplay` on a store that already holds progress: it resumes at
// the first mission not yet won, says so when there is none left, stops with
// a message (never a silent loop) when a screen does not move on, and after
// a kill -9 at any moment the next run still finishes the campaign.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// The snow cards' levels in unlock order, as the shipped level list has them.
const std::vector<int> resumeCardLevels{8, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int resumeKilledExit = 128 + SIGKILL;

// A store as a player's earlier sessions left it: these saved integers and
// nothing else (no frame runs).
std::string resumeStoreWith(const TempDir& dir, const std::vector<std::string>& prefs) {
    const std::string store = dir.file("prefs.db");
    const Finished made = e2e_support::saveStore(store, prefs, dir);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    return store;
}

Finished resumeAutoplay(const TempDir& dir, const std::string& store,
                        std::vector<std::string> more = {}) {
    std::vector<std::string> args{"autoplay", "--prefs", store};
    args.insert(args.end(), more.begin(), more.end());
    return runSnowbound(args, dir);
}

struct PlayedLine {
    int mission;
    int level;
    bool won;
    bool operator==(const PlayedLine&) const = default;
};

void PrintTo(const PlayedLine& line, std::ostream* out) {
    *out << "mission " << line.mission << " level " << line.level << (line.won ? " won" : " lost");
}

// The "mission N: level L ...: won after" lines of a run, in order.
std::vector<PlayedLine> resumePlayedLines(const std::string& out) {
    static const std::regex line(R"(mission (\d+): level (\d+) ".*": (won|lost) after .*)");
    std::vector<PlayedLine> played;
    std::istringstream lines(out);
    std::smatch match;
    for (std::string text; std::getline(lines, text);) {
        if (std::regex_match(text, match, line)) {
            played.push_back({std::stoi(match[1]), std::stoi(match[2]), match[3] == "won"});
        }
    }
    return played;
}

// Every mission from `first` to the last, won in unlock order.
std::vector<PlayedLine> resumeWinsFrom(int first) {
    std::vector<PlayedLine> wins;
    for (int mission = first; mission <= static_cast<int>(resumeCardLevels.size()); ++mission) {
        wins.push_back({mission, resumeCardLevels[static_cast<std::size_t>(mission - 1)], true});
    }
    return wins;
}

// The closing table's row of a mission won.
std::string resumeTableRow(int mission) {
    return fmt::format("-- {:>7}  {:>5}      won", mission,
                       resumeCardLevels[static_cast<std::size_t>(mission - 1)]);
}

// The run's first mission as it announced it (1 when it did not resume).
int resumedAt(const std::string& out) {
    static const std::regex resuming(R"(resuming at mission (\d+) of 9 .*)");
    std::istringstream lines(out);
    std::string first;
    std::getline(lines, first);
    std::smatch match;
    return std::regex_match(first, match, resuming) ? std::stoi(match[1]) : 1;
}

void expectCampaignAlreadyWon(const TempDir& dir, const std::string& store,
                              const std::string& tank1) {
    const Finished again = resumeAutoplay(dir, store);
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "the snow campaign is already won: all 9 missions (\"Tank1\" = " + tank1 +
                             "); nothing is left to play\n")
        << "nothing is played: no frame, no table";
    EXPECT_EQ(again.err, "");
}

// --- a store whose campaign is won -------------------------------------------------

class FinishedStoreRunTest : public ::testing::TestWithParam<int> {};

// 10 is where the last win leaves "Tank1"; 11 is what winning the first card
// again with every card open leaves; anything higher reads the same.
TEST_P(FinishedStoreRunTest, SaysTheCampaignIsWonAndExitsAtOnce) {
    const TempDir dir;
    const std::string tank1 = std::to_string(GetParam());
    const std::string store = resumeStoreWith(dir, {"Tank1=" + tank1, "ConsentAd=1"});
    expectCampaignAlreadyWon(dir, store, tank1);
}

INSTANTIATE_TEST_SUITE_P(Tank1, FinishedStoreRunTest,
                         ::testing::Values(10, 11, std::numeric_limits<int>::max()));

// --- resuming ------------------------------------------------------------------------

struct ResumeCase {
    const char* name;
    std::vector<std::string> prefs;
    int firstMission;
};

void PrintTo(const ResumeCase& c, std::ostream* out) {
    *out << c.name;
}

class ResumeRunTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeRunTest, PlaysWhatIsLeftAndLeavesTheCampaignWon) {
    const ResumeCase& c = GetParam();
    const TempDir dir;
    const std::string store = resumeStoreWith(dir, c.prefs);
    const Finished r = resumeAutoplay(dir, store);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(resumePlayedLines(r.out), resumeWinsFrom(c.firstMission));
    const std::string left = std::to_string(10 - c.firstMission);
    if (c.firstMission > 1) {
        EXPECT_EQ(resumedAt(r.out), c.firstMission);
        EXPECT_THAT(r.out, HasSubstr("-- campaign: " + left +
                                     " of 9 missions played, resumed at "
                                     "mission " +
                                     std::to_string(c.firstMission) + "\n"));
    } else {
        EXPECT_THAT(r.out, Not(HasSubstr("resuming")));
        EXPECT_THAT(r.out, HasSubstr("-- campaign: 9 of 9 missions played\n"));
    }
    // The table's rows carry the campaign's mission numbers, not the run's.
    EXPECT_THAT(r.out, HasSubstr(resumeTableRow(c.firstMission)));
    EXPECT_THAT(r.out, HasSubstr(resumeTableRow(9)));
    EXPECT_THAT(r.err, Not(HasSubstr("warning"))) << "the pilot presses only what the level reads";
    expectCampaignAlreadyWon(dir, store, "10");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ResumeRunTest,
    ::testing::Values(ResumeCase{"HalfWayThrough", {"Tank1=5", "ConsentAd=1"}, 5},
                      ResumeCase{"LastMissionLeftConsentNotYetGiven", {"Tank1=9"}, 9},
                      ResumeCase{
                          "CounterBelowOneStartsAtTheFirst", {"Tank1=-3", "ConsentAd=1"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- screens that do not move on ------------------------------------------------------

// A streaming-assets folder holding these pictures (empty text: bytes that
// are no picture) in the game's own subfolder.
std::string resumePictureFolder(const TempDir& dir, const std::vector<std::string>& brokenFiles) {
    const std::string folder = dir.file("streaming");
    std::filesystem::create_directories(folder + "/snowbound");
    for (const std::string& name : brokenFiles) {
        dir.write("streaming/snowbound/" + name, "not a picture");
    }
    return folder;
}

struct PictureCase {
    const char* name;
    std::vector<std::string> brokenFiles;
    const char* logged; // what the game logged about the pictures
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

class MissingPictureRunTest : public ::testing::TestWithParam<PictureCase> {};

// A first run shows its consent panel only once the panel's picture has
// loaded; without it a player sees nothing to press, and neither does the
// pilot: it gives up after its bound, saying where and why.
TEST_P(MissingPictureRunTest, AFirstRunStopsAtTheConsentScreenWithAMessage) {
    const PictureCase& c = GetParam();
    const TempDir dir;
    const Finished r =
        runSnowbound({"autoplay", "--streaming", resumePictureFolder(dir, c.brokenFiles)}, dir);
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr("snowbound autoplay: gave up: scene \"Splash\" did not move on "
                                 "within 60 simulated seconds; the pilot was waiting for the "
                                 "consent panel to show"));
    EXPECT_THAT(r.err, HasSubstr("the last lines the game logged in that scene:\n"));
    EXPECT_THAT(r.err, HasSubstr(c.logged));
    EXPECT_THAT(r.out, HasSubstr("-- campaign: 0 of 9 missions played\n"));
    EXPECT_THAT(r.out, HasSubstr("-- 60.0 simulated seconds in ")) << "stopped at the bound";
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingPictureRunTest,
                         ::testing::Values(PictureCase{"Empty", {}, "filenotfoundCannot read "},
                                           PictureCase{
                                               "Broken",
                                               {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"},
                                               "ConsentS1.jpg is no JPEG or PNG picture"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once consent is given the first screen shows the splash for its time and
// goes on, picture or not, as it does for a player.
TEST(SplashPictureRunTest, ALaterRunGoesOnWithoutTheSplashPicture) {
    const TempDir dir;
    const std::string store = resumeStoreWith(dir, {"Tank1=9", "ConsentAd=1"});
    const Finished r = resumeAutoplay(dir, store, {"--streaming", resumePictureFolder(dir, {})});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(resumePlayedLines(r.out), resumeWinsFrom(9));
}

// A copy of the shipped data folder whose last mission can never be won: it
// asks for one more objective than anything reports, and has a day to do it.
std::string resumeUnwinnableData(const TempDir& dir) {
    const std::string data = dir.file("data");
    std::filesystem::copy(SNOWBOUND_SCRIPTS_DIR "/../data", data);
    Json gameplay = Json::parse(TempDir::read(data + "/snow_gameplay.json"));
    Json& level7 = gameplay["levels"][7];
    level7["timeLimit"] = 24 * 60 * 60;
    level7["objectives"].push_back({{"type", "Kill"}, {"targets", {"NeverReached"}}});
    dir.write("data/snow_gameplay.json", gameplay.dump(2));
    return data;
}

TEST(StalledMissionRunTest, AMissionThatNeverEndsStopsAtItsBoundNamingIt) {
    const TempDir dir;
    const std::string store = resumeStoreWith(dir, {"Tank1=9", "ConsentAd=1"});
    const Finished r = resumeAutoplay(dir, store, {"--data", resumeUnwinnableData(dir)});
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    EXPECT_THAT(r.err, HasSubstr("snowbound autoplay: gave up: scene \"Snow_GP\" did not move on "
                                 "within 900 simulated seconds; the pilot was waiting for "
                                 "mission 9 (level 7) to end in its success or failure dialog"));
    EXPECT_THAT(r.out, HasSubstr("-- campaign: 0 of 9 missions played, resumed at mission 9\n"));
    const Finished again = resumeAutoplay(dir, store);
    EXPECT_EQ(resumedAt(again.out), 9) << "the progress is kept for the next run";
}

// --- kill -9 -------------------------------------------------------------------------

// After a run killed part way, the next run on the same store resumes where
// the saved progress stands (never past what the killed run won, and at most
// its last win behind, which the store saves within seconds) and wins the
// rest; and a further run finds the campaign won.
void expectTheNextRunFinishes(const TempDir& dir, const std::string& store,
                              const std::string& killedOut) {
    const std::vector<PlayedLine> before = resumePlayedLines(killedOut);
    const Finished r = resumeAutoplay(dir, store);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const int first = resumedAt(r.out);
    const int won = static_cast<int>(before.size());
    EXPECT_LE(first, won + 1) << killedOut;
    EXPECT_GE(first, won) << killedOut;
    EXPECT_EQ(resumePlayedLines(r.out), resumeWinsFrom(first));
    expectCampaignAlreadyWon(dir, store, "10");
}

class KilledRunTest : public ::testing::TestWithParam<double> {};

// Killed at chosen simulated moments: on the consent screen, in the first
// mission, in the frame its success dialog shows, in the middle of the
// campaign and in its last mission.
TEST_P(KilledRunTest, AtAChosenMomentTheNextRunFinishesTheCampaign) {
    const TempDir dir;
    const std::string store = dir.file("prefs.db");
    const Finished killed =
        resumeAutoplay(dir, store, {"--kill-at", fmt::format("{}", GetParam())});
    ASSERT_EQ(killed.exitCode, resumeKilledExit) << killed.out << killed.err;
    expectTheNextRunFinishes(dir, store, killed.out);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledRunTest, ::testing::Values(1.5, 25.0, 36.4, 150.0, 260.0));

// Starts autoplay on `store` without waiting; its output goes to files in `dir`.
pid_t resumeStartAutoplay(const TempDir& dir, const std::string& store) {
    const std::string outPath = dir.file("killed_stdout.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all{SNOWBOUND_EXE, "autoplay", "--prefs", store};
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
    return pid;
}

class KilledBySignalRunTest : public ::testing::TestWithParam<int> {};

// A real kill -9 lands anywhere, inside a frame or a save of the store too.
TEST_P(KilledBySignalRunTest, AfterADelayTheNextRunFinishesTheCampaign) {
    const TempDir dir;
    const std::string store = dir.file("prefs.db");
    const pid_t pid = resumeStartAutoplay(dir, store);
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    expectTheNextRunFinishes(dir, store, TempDir::read(dir.file("killed_stdout.txt")));
}

INSTANTIATE_TEST_SUITE_P(DelaysInMilliseconds, KilledBySignalRunTest,
                         ::testing::Values(5, 60, 150));

} // namespace
