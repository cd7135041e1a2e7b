// Three things a newcomer met, played through the real executable as a
// player would: a finger on the hunt's shoot region empties the rifle and no
// further, with the counter showing what is left; the mode list's air battle
// entry goes with the others while free battle's loading shows; and a privacy
// policy wrapped in lines, as encoders write it, reads as the one-line file.
#include "tests/app/TempDir.h"
#include "tests/game/ads/CipherFixtures.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using cipher_fixtures::readFixture;
using cipher_fixtures::wrappedInLines;
using e2e_support::Finished;
using e2e_support::objectAt;
using e2e_support::refusedSteps;
using e2e_support::runScripted;
using e2e_support::runSnowbound;
using e2e_support::shown;
using ::testing::HasSubstr;
using Json = nlohmann::json;

std::size_t newcomerLinesWith(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(needle) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

// ---- The hunt's shoot region ----

// Inside the shoot region of the 1920 x 1080 screen, in screen pixels.
constexpr double ShootRegionX = 1800;
constexpr double ShootRegionY = 340;

Json fingerOnShootRegion(double at, const char* phase) {
    return {{"at", at},
            {"touch", Json::array({{{"x", ShootRegionX}, {"y", ShootRegionY}, {"phase", phase}}})}};
}

// Play, then the finger down at `from` and up `heldFor` seconds later, `times`
// times a second apart.
Json pressesOnShootRegion(double from, double heldFor, int times) {
    Json steps = Json::array({{{"at", 1}, {"click", "Canvas/PlayButton"}}});
    for (int i = 0; i < times; ++i) {
        steps.push_back(fingerOnShootRegion(from + i, "began"));
        steps.push_back(fingerOnShootRegion(from + i + heldFor, "ended"));
    }
    return steps;
}

// Hunting level 10, whose rifle holds 30 bullets.
class NewcomerHuntRunTest : public ::testing::Test {
protected:
    Json hunt(const Json& steps, double seconds, std::vector<std::string> more = {}) {
        more.insert(more.end(), {"--level", "10", "--pref", "Tank2=1"});
        const e2e_support::ScriptedRun run = runScripted("GamePlay", seconds, steps, more);
        EXPECT_EQ(run.finished.exitCode, 0) << run.finished.err;
        EXPECT_EQ(refusedSteps(run.finished.err), "") << "every touch was one a player makes";
        out = run.finished.out;
        return run.dump;
    }
    std::size_t refusals() const { return newcomerLinesWith(out, "Dont shoot "); }

    std::string out;
};

struct ShootRegionPlay {
    const char* name;
    Json steps;
    double seconds;
    std::vector<std::string> more;
    std::size_t refusals; // one per press that found the rifle empty
    // The notice at the end: each refusal hides it 2 s later, and a second
    // refusal does not put the first one's hide off.
    bool noticeShown;
};

// A press fires every frame it is held, so a hold of 1.5 s spends all 30
// bullets. Presses of 0.3 s a second apart empty the rifle in the second
// press at 60 frames a second and in the fourth at 30; every press from then
// on is refused once.
TEST_F(NewcomerHuntRunTest, AFingerOnTheShootRegionEmptiesTheRifleAndNoFurther) {
    const std::vector<std::string> at30{"--dt", "0.0333333"};
    const ShootRegionPlay plays[] = {
        {"held 1.5 s", pressesOnShootRegion(7, 1.5, 1), 9, {}, 1, true},
        {"held 1.5 s at 30 frames a second", pressesOnShootRegion(7, 1.5, 1), 9, at30, 1, true},
        {"six presses of 0.3 s", pressesOnShootRegion(5, 0.3, 6), 10.5, {}, 5, false},
        {"six presses of 0.3 s at 30 frames a second", pressesOnShootRegion(5, 0.3, 6), 10.5, at30,
         3, false},
    };
    for (const ShootRegionPlay& c : plays) {
        SCOPED_TRACE(c.name);
        const Json dump = hunt(c.steps, c.seconds, c.more);
        EXPECT_EQ(dump["hunting"]["bulletCount"], 0);
        EXPECT_EQ(objectAt(dump, "Canvas/BulletText")["text"], "0");
        EXPECT_EQ(refusals(), c.refusals);
        EXPECT_EQ(shown(dump, "Canvas/NoBullet"), c.noticeShown);
        EXPECT_FALSE(shown(dump, "Canvas/BulletText")) << "hidden as for a refused Fire1";
    }
}

TEST_F(NewcomerHuntRunTest, WhileTheFingerIsDownTheCounterShowsWhatIsLeft) {
    const Json dump = hunt(pressesOnShootRegion(7, 1.5, 1), 7.3);
    const int left = dump["hunting"]["bulletCount"].get<int>();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 30);
    EXPECT_EQ(objectAt(dump, "Canvas/BulletText")["text"], std::to_string(left));
    EXPECT_TRUE(shown(dump, "Canvas/BulletText"));
    EXPECT_FALSE(shown(dump, "Canvas/NoBullet"));
    EXPECT_EQ(refusals(), 0u);
}

// ---- The mode list while free battle loads ----

// Free battle pressed at 0.5 s; its loading shows until 10.5 s.
TEST(NewcomerModeListRunTest, TheAirBattleEntryCannotBePressedWhileFreeBattleLoads) {
    for (const double airBattleAt : {0.6, 3.0, 10.3}) {
        SCOPED_TRACE(airBattleAt);
        const Json steps = {{{"at", 0.5}, {"click", "Canvas/freebattle"}},
                            {{"at", airBattleAt}, {"click", "Canvas/aircombat"}}};
        auto run = [&](double seconds) {
            const e2e_support::ScriptedRun r = runScripted("ModeSelection", seconds, steps);
            EXPECT_EQ(r.finished.exitCode, 0) << r.finished.err;
            EXPECT_THAT(r.finished.err, HasSubstr("button Canvas/aircombat is not active"));
            return r.dump;
        };
        const Json loading = run(airBattleAt + 0.1);
        EXPECT_EQ(loading["scene"], "ModeSelection");
        EXPECT_TRUE(shown(loading, "Canvas/loading"));
        for (const char* hidden : {"Canvas/missions", "Canvas/freebattle", "Canvas/aircombat"}) {
            EXPECT_FALSE(shown(loading, hidden)) << hidden;
        }
        const Json loaded = run(11);
        EXPECT_EQ(loaded["scene"], "Snow_GP") << "free battle, not the air battle";
        EXPECT_EQ(loaded["globals"]["CurrLevelIndex"], 10);
    }
}

// ---- A privacy policy wrapped in lines ----

std::filesystem::path newcomerSourceRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The game's folder of a streaming-assets area: the shipped pictures and
// `policy` as the policy file.
std::string streamingWithPolicy(const TempDir& dir, const std::string& policy) {
    const std::filesystem::path folder = dir.file("streaming/snowbound");
    std::filesystem::create_directories(folder);
    for (const char* picture : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"}) {
        std::filesystem::copy_file(newcomerSourceRoot() / "content/streaming/snowbound" / picture,
                                   folder / picture);
    }
    dir.write("streaming/snowbound/UserContent.txt", policy);
    return dir.file("streaming");
}

struct DeliveredPolicy {
    const char* name;
    std::string file;
    bool readable;
};

// A first run, consent given: the main menu's policy screen 9 s in, with
// the pass phrase from the configuration file alone.
TEST(NewcomerPolicyRunTest, APolicyWrappedInLinesReadsAsTheOneLineFile) {
    unsetenv("SNOWBOUND_POLICY_PASSPHRASE");
    const std::string oneLine = readFixture("UserContent.txt");
    const std::string plain = readFixture("UserContent.plain.txt");
    ASSERT_GT(oneLine.size(), 76u * 3);
    std::string damaged = wrappedInLines(oneLine, 76, "\n");
    damaged[200] = '*';
    const DeliveredPolicy files[] = {
        {"one line", oneLine, true},
        {"76 columns, LF", wrappedInLines(oneLine, 76, "\n"), true},
        {"76 columns, CRLF", wrappedInLines(oneLine, 76, "\r\n"), true},
        {"76 columns with a stray character", damaged, false},
    };
    const std::string consent = R"([{"at": 1, "click": "Canvas/consentad_untickpanel/TickBtn"},
                                    {"at": 1.5, "click": "Canvas/consenttad_tickpanel/OkBtn"}])";
    for (const DeliveredPolicy& c : files) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const Finished r = runSnowbound(
            {"run", "--from-start", "--seconds", "9", "--streaming",
             streamingWithPolicy(dir, c.file), "--config",
             dir.write("config.json", R"({"policyPassphrase": "Sn0wPolicy!2026x"})"), "--script",
             dir.write("script.json", consent), "--dump", dir.file("dump.json")},
            dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json dump = Json::parse(TempDir::read(dir.file("dump.json")));
        EXPECT_EQ(dump["scene"], "MainMenu_Snow");
        const Json policyText = objectAt(dump, "Canvas/PrivacyPolicy/PrivacyScroll/PolicyText");
        const std::size_t faults = newcomerLinesWith(r.out, "UserContent.txt: not Base64");
        if (c.readable) {
            EXPECT_EQ(policyText["text"], plain);
            EXPECT_EQ(faults, 0u);
        } else {
            EXPECT_EQ(policyText["text"], "") << "the texts keep what they showed";
            EXPECT_EQ(faults, 1u) << r.out;
        }
    }
}

} // namespace
