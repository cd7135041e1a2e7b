// `--screenshot` end to end: the real executable, its options, its files.
#include "tests/app/TempDir.h"
#include "tests/render/support/Offscreen.h"
#include "tests/support/PngSize.h"
#include "tests/support/SnowboundProcess.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using app_testing::TempDir;
using e2e_support::inFolder;
using e2e_support::runSnowbound;
using testing_support::PngSize;
using testing_support::pngSize;

// Runs the built executable in its own process and judges `--screenshot` by what comes back: exit
// code, stderr text and the files in a temporary folder. The option tests expect exit code 2 and
// need no OpenGL; the run tests first probe for an offscreen renderer and skip without one.
// `inFolder` turns each "@" into the test's folder before `runSnowbound` starts the program.
// `fileBytes` gives an empty string for a file it cannot open, so two missing files would compare
// equal; callers check exit codes and picture sizes first.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The lines the dynamic loader prints while it runs the program.
class LoaderTrace {
public:
    // The child started by `runSnowbound` inherits this process's environment, so its loader sees
    // the variable and writes the trace to stderr, which ends up in `Finished::err`. It must be
    // set before the run starts.
    LoaderTrace() { ::setenv("LD_DEBUG", "libs", 1); }
    // Without this, later runs in the same test process would also get loader lines mixed into
    // their stderr.
    ~LoaderTrace() { ::unsetenv("LD_DEBUG"); }
    // A copy's destructor would clear the variable while the first object still counts on it.
    LoaderTrace(const LoaderTrace&) = delete;
    LoaderTrace& operator=(const LoaderTrace&) = delete;
};

TEST(ScreenshotOptions, AreRefusedNamingTheValueAtFault) {
    struct Case {
        std::vector<std::string> options;
        std::string named;
    };
    // For the time these cover a missing "=", an empty, non-numeric, negative and NaN value; for
    // the size a missing part, a zero, a side that is too large and a third part. Where the text
    // ends in "expected ...", the hint about the right form is checked too.
    const std::vector<Case> cases{
        {{"--screenshot", "a.png"}, "--screenshot \"a.png\": expected AT=FILE.png"},
        {{"--screenshot", "=a.png"}, "--screenshot \"=a.png\""},
        {{"--screenshot", "soon=a.png"}, "--screenshot \"soon=a.png\""},
        {{"--screenshot", "-1=a.png"}, "--screenshot \"-1=a.png\""},
        {{"--screenshot", "nan=a.png"}, "--screenshot \"nan=a.png\""},
        {{"--screenshot", "1="}, "--screenshot \"1=\""},
        {{"--picture-size", "320"}, "--picture-size \"320\": expected WxH"},
        {{"--picture-size", "0x180"}, "--picture-size \"0x180\""},
        {{"--picture-size", "320x9000"}, "--picture-size \"320x9000\""},
        {{"--picture-size", "320x180x2"}, "--picture-size \"320x180x2\""},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        // The same base arguments serve every case, so the case's own options are what the refusal
        // must be about.
        std::vector<std::string> args{"run", "--from-start", "--frames", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const e2e_support::Finished run = runSnowbound(args, dir);
        EXPECT_EQ(run.exitCode, 2) << c.options.back();
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(ScreenshotOptions, TwoPicturesOrAPictureAndTheDumpMayNotShareAFile) {
    const TempDir dir;
    const e2e_support::Finished run =
        runSnowbound(inFolder({"run", "--from-start", "--frames", "1", "--screenshot",
                               "0=@same.png", "--dump", "@same.png"},
                              dir),
                     dir);
    EXPECT_EQ(run.exitCode, 2);
    // The search stops at "0=" because the path after it differs with each temporary folder.
    EXPECT_NE(run.err.find("--screenshot \"0="), std::string::npos) << run.err;
    // Neither the picture nor the dump may have been started when the clash is found.
    EXPECT_FALSE(std::filesystem::exists(dir.file("same.png")));
}

TEST(ScreenshotRun, WritesEachPictureAtItsTimeTheSameBytesEachRun) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    // The suffix keeps both runs' files apart in one folder, such as half1.png and half2.png. The
    // later time is given first, so the order of the options cannot stand in for the order of the
    // times.
    const auto play = [&](const std::string& suffix) {
        return runSnowbound(inFolder({"run", "--from-start", "--seconds", "1", "--picture-size",
                                      "160x90", "--screenshot", "0.5=@half" + suffix + ".png",
                                      "--screenshot", "0=@first" + suffix + ".png"},
                                     dir),
                            dir);
    };
    const e2e_support::Finished first = play("1");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const e2e_support::Finished second = play("2");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Measuring the first run's files is enough: the byte comparison below carries the result over
    // to the second run's.
    for (const char* name : {"half1.png", "first1.png"}) {
        const PngSize size = pngSize(dir.file(name));
        EXPECT_EQ(size.width, 160) << name;
        EXPECT_EQ(size.height, 90) << name;
    }
    EXPECT_EQ(fileBytes(dir.file("half1.png")), fileBytes(dir.file("half2.png")));
    EXPECT_EQ(fileBytes(dir.file("first1.png")), fileBytes(dir.file("first2.png")));
}

TEST(ScreenshotRun, APictureTheRunNeverReachesFailsTheRunAndTheOthersAreWritten) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    // The run lasts 0.5 s, so 0.25 is reached and 3 is not.
    const e2e_support::Finished run =
        runSnowbound(inFolder({"run", "--from-start", "--seconds", "0.5", "--picture-size", "64x36",
                               "--screenshot", "0.25=@early.png", "--screenshot", "3=@late.png"},
                              dir),
                     dir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--screenshot \"3=" + dir.file("late.png") +
                           "\": not taken: the run ended at 0.500 s"),
              std::string::npos)
        << run.err;
    // The failing exit code must not cost the picture that was already due.
    EXPECT_TRUE(std::filesystem::exists(dir.file("early.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("late.png")));
}

TEST(ScreenshotRun, AutoplayTakesItsPicturesAsItPlays) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    // Killed part way, as kill -9 would: the picture before is on disk.
    const e2e_support::Finished run =
        runSnowbound(inFolder({"autoplay", "--picture-size", "64x36", "--screenshot",
                               "0.2=@menu.png", "--kill-at", "0.5"},
                              dir),
                     dir);
    // `runSnowbound` reports death by a signal as 128 plus its number, so signal 9 would read as
    // 137; any non-zero code is accepted here.
    EXPECT_NE(run.exitCode, 0);
    // `pngSize` fails the test if the file is missing or has no readable picture header, so no
    // separate check for existence is needed.
    const PngSize size = pngSize(dir.file("menu.png"));
    EXPECT_EQ(size.width, 64);
    EXPECT_EQ(size.height, 36);
}

TEST(ScreenshotRun, OnlyARunThatTakesPicturesLoadsTheGlLibraries) {
    SNOWBOUND_SKIP_WITHOUT_OFFSCREEN();
    const TempDir dir;
    // Lives until the end of the test, so both runs below are traced.
    const LoaderTrace trace;
    const e2e_support::Finished plain = runSnowbound({"run", "--from-start", "--frames", "2"}, dir);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err.find("libEGL"), std::string::npos);
    // As a substring this also catches longer library names that begin with libGL.
    EXPECT_EQ(plain.err.find("libGL"), std::string::npos);
    const e2e_support::Finished pictured =
        runSnowbound(inFolder({"run", "--from-start", "--frames", "2", "--picture-size", "32x18",
                               "--screenshot", "0=@one.png"},
                              dir),
                     dir);
    ASSERT_EQ(pictured.exitCode, 0) << pictured.err;
    // This is also the control for the two absences above: it shows that the trace does reach
    // stderr and would have named the library.
    EXPECT_NE(pictured.err.find("libEGL"), std::string::npos);
}

} // namespace
