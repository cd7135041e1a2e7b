// scripts/play.sh as a newcomer meets it: a build that fails shows why, a
// first run says that it builds everything and how long that takes, and a
// build that works is quiet and hands over to autoplay. The script runs in a
// copy of the tree whose build.sh (and snowbound) stand in for the real ones,
// so each case takes a moment, not a build.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

void writeProgram(const TempDir& tree, const std::string& path, const std::string& body) {
    fs::create_directories(fs::path(tree.file(path)).parent_path());
    tree.write(path, "#!/usr/bin/env bash\n" + body);
    fs::permissions(tree.file(path), fs::perms::owner_all, fs::perm_options::add);
}

// The tree: the real play.sh beside a build.sh that does what `build` says.
class NewcomerPlayScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path source = fs::path(__FILE__).parent_path() / "../../scripts/play.sh";
        fs::create_directories(tree.file("scripts"));
        fs::copy_file(source, tree.file("scripts/play.sh"));
        fs::create_directories(tree.file("tmp"));
    }

    void buildDoes(const std::string& body) { writeProgram(tree, "scripts/build.sh", body); }
    void builtBefore() { writeProgram(tree, "build/app/snowbound", "echo \"$@\"\nexit 3\n"); }
    Finished play(const std::vector<std::string>& args = {}) {
        // The build log goes to $TMPDIR: a folder of the tree's own, to see it go.
        std::vector<std::string> all{"TMPDIR=" + tree.file("tmp"), "/bin/bash",
                                     tree.file("scripts/play.sh")};
        all.insert(all.end(), args.begin(), args.end());
        return runSnowbound(all, outputs, "/usr/bin/env");
    }
    bool logsLeft() const { return !fs::is_empty(tree.file("tmp")); }

    TempDir tree;
    TempDir outputs;
};

const std::string compileError = "echo '[1/3] Building CXX object app/main.cpp.o'\n"
                                 "echo 'FAILED: app/main.cpp.o'\n"
                                 "echo \"app/main.cpp:46:14: error: expected ';'\"\n"
                                 "echo 'ninja: build stopped: subcommand failed.' >&2\n"
                                 "exit 1\n";

TEST_F(NewcomerPlayScriptRunTest, AFailedBuildShowsItsErrorsAndExitsWithItsStatus) {
    buildDoes(compileError);
    const Finished run = play();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("FAILED: app/main.cpp.o\n"
                                   "app/main.cpp:46:14: error: expected ';'\n"
                                   "ninja: build stopped: subcommand failed.\n"));
    EXPECT_THAT(run.err, Not(HasSubstr("[1/3]"))) << "progress lines are no message";
    EXPECT_THAT(run.err, HasSubstr("play.sh: the build failed (exit 1)"));
    EXPECT_EQ(run.out, "") << "no campaign after a failed build";
    EXPECT_FALSE(logsLeft());
}

// A failure that printed nothing but progress still shows what there is.
TEST_F(NewcomerPlayScriptRunTest, AFailureWithOnlyProgressLinesShowsTheirEnd) {
    buildDoes("for i in 1 2 3; do echo \"[$i/3] Building\"; done\nexit 2\n");
    const Finished run = play();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("[3/3] Building\n"));
    EXPECT_THAT(run.err, HasSubstr("play.sh: the build failed (exit 2)"));
}

TEST_F(NewcomerPlayScriptRunTest, AFirstRunSaysItBuildsEverythingAndHowLongThatTakes) {
    buildDoes(compileError);
    const Finished first = play();
    EXPECT_THAT(first.err, HasSubstr("play.sh: first run: checking the packages and building "
                                     "everything into build/; that takes about 2 minutes on 8 "
                                     "cores, 6 on 2"));

    builtBefore();
    const Finished later = play();
    EXPECT_THAT(later.err, Not(HasSubstr("first run")));
}

// A build that works says nothing; the campaign's own output and exit status
// are play.sh's, and the arguments go to autoplay.
TEST_F(NewcomerPlayScriptRunTest, AWorkingBuildIsQuietAndHandsOverToAutoplay) {
    buildDoes("echo '[1/1] Linking CXX executable app/snowbound'\nexit 0\n");
    builtBefore();
    const Finished run = play({"--prefs", "campaign.db"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, "autoplay --prefs campaign.db\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(logsLeft());
}

} // namespace
