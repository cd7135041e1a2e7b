// File options of the built executable that would write over one another,
// or over a file the run reads, are refused before the first frame, and the
// file they share keeps what it held: the player's progress, the events
// history, the script.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::inFolder;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using ::testing::Not;

// A store holding one run's progress, as the next run of the game finds it.
std::string seededStore(const TempDir& dir) {
    const std::string store = dir.file("p.db");
    const Finished seeded = e2e_support::saveStore(store, {"Tank1=4"}, dir, "MainMenu_Snow", "2");
    if (seeded.exitCode != 0) {
        throw std::runtime_error("the seeding run failed: " + seeded.err);
    }
    return store;
}

// The store read back by a later run: its saved values, and no complaint.
nlohmann::json storedPrefs(const std::string& store, const TempDir& dir) {
    const std::string dump = dir.file("after.json");
    const Finished later = runSnowbound(
        {"run", "--scene", "MainMenu_Snow", "--frames", "1", "--prefs", store, "--dump", dump},
        dir);
    EXPECT_EQ(later.exitCode, 0) << later.err;
    EXPECT_THAT(later.err, ::testing::Not(HasSubstr("warning"))) << "the store is still whole";
    return nlohmann::json::parse(TempDir::read(dump))["prefs"];
}

TEST(SameFileRunTest, PrefsAndDumpOnOneStoreAreRefusedAndTheProgressIsKept) {
    const TempDir dir;
    const std::string store = seededStore(dir);
    const std::string before = TempDir::read(store);

    const Finished r = runSnowbound(
        {"run", "--scene", "MainMenu_Snow", "--frames", "2", "--prefs", store, "--dump", store},
        dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("snowbound run: --prefs \"" + store + "\" and --dump \"" + store +
                                 "\" name the same file \"" +
                                 std::filesystem::canonical(store).string() + "\""));
    EXPECT_EQ(r.out, "") << "no frame should have run";
    EXPECT_EQ(TempDir::read(store), before);
    EXPECT_EQ(storedPrefs(store, dir)["Tank1"], 4);
}

// Two options of one run that name one file ("@" is the test's folder).
// `existing`, when not empty, is written to "@shared" first and must be
// there unchanged after the refusal.
struct SharedFileCase {
    std::string name;
    std::vector<std::string> args; // after "run --scene Snow_GP --seconds 3"
    std::string existing;
    std::string message; // part of stderr
};

void PrintTo(const SharedFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SharedFileRunTest : public ::testing::TestWithParam<SharedFileCase> {};

TEST_P(SharedFileRunTest, IsRefusedBeforeTheFirstFrameLeavingTheFileAsItWas) {
    const TempDir dir;
    const SharedFileCase& c = GetParam();
    if (!c.existing.empty()) {
        dir.write("shared", c.existing);
    }
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink("shared", dir.file("link"));
    std::vector<std::string> args{"run", "--scene", "Snow_GP", "--seconds", "3"};
    for (const std::string& arg : inFolder(c.args, dir)) {
        args.push_back(arg);
    }
    const Finished r = runSnowbound(args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(inFolder(c.message, dir)));
    EXPECT_EQ(r.out, "") << "no frame should have run";
    if (c.existing.empty()) {
        EXPECT_FALSE(std::filesystem::exists(dir.file("shared"))) << "nothing was written";
    } else {
        EXPECT_EQ(TempDir::read(dir.file("shared")), c.existing);
    }
}

const std::string earlierEvents = "{\"event\":\"level_started_8\"}\n";

INSTANTIATE_TEST_SUITE_P(
    Pairs, SharedFileRunTest,
    ::testing::Values(
        SharedFileCase{"DumpOverTheEventsHistory",
                       {"--dump", "@shared", "--events", "@shared"},
                       earlierEvents,
                       "--events \"@shared\" and --dump \"@shared\" name the same file"},
        SharedFileCase{"DumpAndHeightmapNotYetWritten",
                       {"--dump", "@shared", "--heightmap", "@sub/../shared"},
                       "",
                       "--dump \"@shared\" and --heightmap \"@sub/../shared\" name the same "
                       "file"},
        SharedFileCase{"EventsThroughALinkToTheDump",
                       {"--dump", "@shared", "--events", "@link"},
                       earlierEvents,
                       "--events \"@link\" and --dump \"@shared\" name the same file"},
        SharedFileCase{"DumpOverTheScript",
                       {"--script", "@shared", "--dump", "@shared"},
                       R"([{"at": 1, "click": "Canvas/PlayButton"}])",
                       "--script \"@shared\" and --dump \"@shared\" name the same file"},
        SharedFileCase{"TextureOverTheHeightmap",
                       {"--heightmap", "@shared", "--texture", "Terrain=@link"},
                       "picture",
                       "--heightmap \"@shared\" and --texture \"Terrain=@link\" name the same "
                       "file"}),
    [](const auto& info) { return info.param.name; });

// Two inputs reading one file are never refused for sharing it (no file is
// both a script and a configuration, so it is refused for what it holds).
TEST(SameFileRunTest, AScriptAndAConfigMayReadOneFile) {
    const TempDir dir;
    const std::string both = dir.write("both.json", "[]");
    const Finished r = runSnowbound(
        {"run", "--scene", "MainMenu_Snow", "--frames", "1", "--script", both, "--config", both},
        dir);
    EXPECT_THAT(r.err, Not(HasSubstr("name the same file")));
    EXPECT_THAT(r.err, HasSubstr("--config \"" + both + "\": it holds no JSON object"));
}

TEST(SameFileAutoplayRunTest, PrefsAndEventsOnOneStoreAreRefusedAndTheProgressIsKept) {
    const TempDir dir;
    const std::string store = seededStore(dir);
    const std::string before = TempDir::read(store);

    const Finished r = runSnowbound({"autoplay", "--prefs", store, "--events", store}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("snowbound autoplay: --prefs \"" + store + "\" and --events \"" +
                                 store + "\" name the same file"));
    EXPECT_EQ(r.out, "") << "no mission was played";
    EXPECT_EQ(TempDir::read(store), before);
    EXPECT_EQ(storedPrefs(store, dir)["Tank1"], 4);
}

// An output that is a link to no file would be made wherever the link points
// (or fail after the whole run); it is refused before the first frame, which
// would print the scene's first log lines.
struct DanglingOutput {
    std::string option;
    std::string action;
    std::string target; // "@" is the test's folder
};

class DanglingOutputRunTest : public ::testing::TestWithParam<DanglingOutput> {};

TEST_P(DanglingOutputRunTest, IsRefusedBeforeTheFirstFrameNamingTheOptionAndTheTarget) {
    const TempDir dir;
    const DanglingOutput& c = GetParam();
    const std::string target = inFolder(c.target, dir);
    std::filesystem::create_symlink(target, dir.file("out"));
    const Finished r = runSnowbound(
        {"run", "--scene", "Snow_GP", "--seconds", "3", c.option, dir.file("out")}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(c.option + ": cannot " + c.action + " \"" + dir.file("out") +
                                 "\": it is a symbolic link to \"" + target +
                                 "\", which leads to no file"));
    EXPECT_EQ(r.out, "") << "no frame should have run";
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing was made where the link points";
}

INSTANTIATE_TEST_SUITE_P(
    Links, DanglingOutputRunTest,
    ::testing::Values(DanglingOutput{"--dump", "write the dump to", "@gone.json"},
                      DanglingOutput{"--dump", "write the dump to", "@no/gone.json"},
                      DanglingOutput{"--heightmap", "write the heightmap to", "@gone.png"},
                      DanglingOutput{"--heightmap", "write the heightmap to", "/nowhere/h.png"}),
    [](const auto& info) {
        return info.param.option.substr(2) + (info.param.target.find('/') == std::string::npos
                                                  ? "ToAMissingFile"
                                                  : "ToAMissingFolder");
    });

} // namespace
