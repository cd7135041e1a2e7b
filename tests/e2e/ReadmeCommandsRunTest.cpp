// Every `./build/app/snowbound ...` command that README.md and docs/*.md show
// in a ```sh block runs exactly as written and exits 0. Each runs in a
// folder of its own holding a copy of content/ and build/app/snowbound (a
// link to the built executable, which finds its data beside the real one),
// so the files a command writes (build/..., fleet.jsonl) land there and the
// source tree is never written. The set-up and build commands of those
// blocks (scripts/*.sh) are CI's own stages and are not run here.
//
// One block is left out: the GNU parallel example, which spreads seeds over
// other hosts (`--sshlogin host1,...`) and cannot run without them; the
// fleet-report line in it merges what those hosts return.
#include "tests/app/TempDir.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;

namespace fs = std::filesystem;

const fs::path readmePagesTree = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct ShownCommand {
    std::string page; // relative to the source tree
    int line = 0;     // where the command starts
    std::string text; // as written, continuation lines joined
};

// The commands of one page's ```sh blocks that run the executable; a
// backslash at a line's end continues the command on the next line.
std::vector<ShownCommand> commandsOf(const std::string& page) {
    std::vector<ShownCommand> found;
    std::istringstream lines(TempDir::read((readmePagesTree / page).string()));
    bool inShell = false;
    std::vector<ShownCommand> block;
    bool hostsNeeded = false;
    bool open = false; // the block's last command goes on on this line
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!inShell) {
            inShell = line == "```sh";
            continue;
        }
        if (line == "```") {
            if (!hostsNeeded) {
                found.insert(found.end(), block.begin(), block.end());
            }
            inShell = false;
            block.clear();
            hostsNeeded = false;
            open = false;
            continue;
        }
        hostsNeeded = hostsNeeded || line.find("--sshlogin") != std::string::npos;
        const bool continues = line.ends_with("\\");
        const std::string piece = continues ? line.substr(0, line.size() - 1) : line;
        if (open) {
            block.back().text += piece;
        } else if (line.starts_with("./build/app/snowbound ")) {
            block.push_back(ShownCommand{page, number, piece});
        } else {
            continue;
        }
        open = continues;
    }
    return found;
}

std::vector<ShownCommand> shownCommands() {
    std::vector<std::string> pages{"README.md"};
    for (const auto& entry : fs::directory_iterator(readmePagesTree / "docs")) {
        if (entry.path().extension() == ".md") {
            pages.push_back("docs/" + entry.path().filename().string());
        }
    }
    std::vector<ShownCommand> all;
    for (const std::string& page : pages) {
        const std::vector<ShownCommand> commands = commandsOf(page);
        all.insert(all.end(), commands.begin(), commands.end());
    }
    return all;
}

// Minutes under the sanitizers on a small machine: a fleet of campaigns, or
// a run of more than ten simulated minutes (the unsanitized builds run
// them; the other end-to-end tests play the same code there).
bool longUnderSanitizers(const std::string& command) {
    std::smatch seconds;
    const bool longRun = std::regex_search(command, seconds, std::regex(R"(--seconds ([0-9]+))")) &&
                         std::stoi(seconds[1]) > 600;
    return longRun || command.find("--seeds") != std::string::npos;
}

// A command's own folder: the copy of content/ and the link to the executable.
Finished runAsShown(const ShownCommand& shown) {
    const TempDir copy;
    fs::copy(readmePagesTree / "content", copy.file("content"), fs::copy_options::recursive);
    fs::create_directories(copy.file("build/app"));
    fs::create_symlink(SNOWBOUND_EXE, copy.file("build/app/snowbound"));
    const TempDir outputs;
    return runSnowbound({"-c", "cd '" + copy.file("") + "' && " + shown.text}, outputs, "/bin/sh");
}

// One test for them all: the commands are read from the pages as they are
// when the test runs, so an edited page is checked without a rebuild.
TEST(ReadmeCommandsRunTest, EveryShownCommandRunsAsWrittenAndExitsWithZero) {
    for (const ShownCommand& shown : shownCommands()) {
        if (testing_support::underSanitizers && longUnderSanitizers(shown.text)) {
            continue; // the other builds run it
        }
        const Finished run = runAsShown(shown);
        EXPECT_EQ(run.exitCode, 0) << shown.page << ":" << shown.line << ": " << shown.text << "\n"
                                   << run.err;
    }
}

// The pages show what the test runs: a change that moved the commands out of
// ```sh blocks, or spelt the executable another way, would leave it running
// nothing.
TEST(ReadmeCommandsRunTest, FindsTheCommandsThePagesShow) {
    std::vector<std::string> texts;
    for (const ShownCommand& shown : shownCommands()) {
        texts.push_back(shown.text);
    }
    EXPECT_THAT(texts, ::testing::Contains(::testing::HasSubstr(
                           "run --from-start --script content/scripts/first_mission.json")));
    EXPECT_THAT(texts, ::testing::Contains(::testing::HasSubstr("autoplay --seeds")));
    EXPECT_THAT(texts,
                ::testing::Not(::testing::Contains(::testing::HasSubstr("fleet-report fleet-*"))))
        << "the parallel block needs other hosts";
}

} // namespace
