/*
 * Checks the rule that files named by one command's options must not clash: an output may not
 * share its file with another option, and may not be a link that leads nowhere. Cases build a list
 * of file options, directly or from a command's options, and pass it to the check; a helper turns
 * the error it throws into text that can be compared. Most cases work on real files, folders and
 * links in a temporary folder, because two spellings can be known as one file only by asking the
 * file system. They need a system with symbolic links, hard links and /dev/null.
 */
#include "app/FileOptions.h"

#include "app/Autoplay.h"
#include "app/RunOptions.h"
#include "tests/app/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using app::FileOption;
using app::FileOptionError;
using app::FileOptions;
using app_testing::TempDir;
using ::testing::HasSubstr;

// The path stands both as the argument typed and as the file meant. The two differ for options
// whose argument holds more than a path, as textures do. An input leaves the last text empty.
FileOption readOption(const std::string& option, const std::string& path) {
    return FileOption{option, path, path, FileOption::Use::read, {}};
}

// The last text is the wording a refusal puts after "cannot", as in: --dump: cannot write the test
// file to "out.json".
FileOption writeOption(const std::string& option, const std::string& path) {
    return FileOption{option, path, path, FileOption::Use::write, "write the test file to"};
}

// What the check says about a list of file options: empty when it passes.
std::string fileOptionsRefusal(const std::vector<FileOption>& files) {
    try {
        // Only the check's own error counts as a refusal. Another exception, such as one from the
        // file system, passes through and fails the test.
        FileOptions::check(files);
    } catch (const FileOptionError& error) {
        // The text is copied into the returned string, which matters because the error is gone
        // once the handler ends.
        return error.what();
    }
    return {};
}

// Two file options, made in a fresh folder with whatever files the case needs.
struct FilePair {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    std::string name;
    // Called inside the test, not when the table is built, because the paths depend on a folder
    // that exists only once the test has started.
    std::function<std::vector<FileOption>(const TempDir&)> make;
    bool oneFile; // whether they name one file and an output is among them
};

// Shows a failing case by its name; the function it carries has no readable form.
void PrintTo(const FilePair& pair, std::ostream* out) {
    *out << pair.name;
}

class FilePairTest : public ::testing::TestWithParam<FilePair> {};

// Runs one pair through the check. A harmless pair must bring no refusal at all; a clash must name
// both options in list order, each with its argument as typed, and then the file they share.
TEST_P(FilePairTest, AnOutputSharingItsFileIsRefusedNamingBothOptionsAndTheFile) {
    const TempDir dir;
    const std::vector<FileOption> files = GetParam().make(dir);
    const std::string refusal = fileOptionsRefusal(files);
    if (!GetParam().oneFile) {
        EXPECT_EQ(refusal, "");
        return;
    }
    const std::string firstNamed = files[0].option + " \"" + files[0].argument + "\"";
    const std::string secondNamed = files[1].option + " \"" + files[1].argument + "\"";
    EXPECT_THAT(refusal, HasSubstr(firstNamed + " and " + secondNamed + " name the same file \""));
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so it also
    // serves files not yet made. The second option's path is the one resolved: for a hard link
    // that gives the link's own name, since a hard link has no target to lead back to.
    const std::string resolved = fs::weakly_canonical(files[1].path).string();
    EXPECT_THAT(refusal, HasSubstr("\"" + resolved + "\""));
}

void makeFolder(const TempDir& dir, const std::string& name) {
    // Makes a single level, so the parent must already be there.
    fs::create_directory(dir.file(name));
}

// The pairs fall into three groups: files that exist, where different names can lead to one file;
// files not yet made, where only their resolved paths can be compared; and inputs, which may share
// a file with each other but not with an output.
INSTANTIATE_TEST_SUITE_P(
    Spellings, FilePairTest,
    ::testing::Values(
        FilePair{
            "SamePathTwice",
            [](const TempDir& d) {
                const std::string store = d.write("p.db", "store");
                return std::vector{writeOption("--prefs", store), writeOption("--dump", store)};
            },
            true},
        FilePair{"DotDotThroughAFolder",
                 [](const TempDir& d) {
                     // The folder has to exist, because the system looks up "a" before it follows
                     // the ".." back out of it.
                     makeFolder(d, "a");
                     return std::vector{writeOption("--prefs", d.write("p.db", "store")),
                                        writeOption("--dump", d.file("a/../p.db"))};
                 },
                 true},
        FilePair{"SymbolicLinkToIt",
                 [](const TempDir& d) {
                     const std::string store = d.write("p.db", "store");
                     // The target is relative, and a link's relative target is taken from the
                     // folder that holds the link, not from the working directory.
                     fs::create_symlink("p.db", d.file("link.jsonl"));
                     return std::vector{writeOption("--prefs", store),
                                        writeOption("--events", d.file("link.jsonl"))};
                 },
                 true},
        FilePair{"HardLinkToIt",
                 [](const TempDir& d) {
                     const std::string store = d.write("p.db", "store");
                     // Two hard links are equal names of one file and resolve to two different
                     // paths. Comparing paths would miss this clash; it takes the identity of the
                     // file itself.
                     fs::create_hard_link(store, d.file("hard.json"));
                     return std::vector{writeOption("--prefs", store),
                                        writeOption("--dump", d.file("hard.json"))};
                 },
                 true},
        // A device holds nothing a second writer could destroy.
        FilePair{"TwoOutputsToTheNullDevice",
                 [](const TempDir&) {
                     return std::vector{writeOption("--dump", "/dev/null"),
                                        writeOption("--events", "/dev/null")};
                 },
                 false},
        FilePair{"DifferentFilesInOneFolder",
                 [](const TempDir& d) {
                     // The third file does not exist yet, so this also shows that a missing file
                     // beside existing ones is no clash.
                     return std::vector{writeOption("--prefs", d.write("p.db", "store")),
                                        writeOption("--dump", d.write("dump.json", "{}")),
                                        writeOption("--heightmap", d.file("h.png"))};
                 },
                 false},
        FilePair{"NotYetMadeNamedTwoWays",
                 [](const TempDir& d) {
                     // Neither spelling exists, so the file system cannot be asked whether they
                     // are one file. Once the ".." is resolved, both paths end in the same
                     // new.json.
                     makeFolder(d, "a");
                     return std::vector{writeOption("--dump", d.file("new.json")),
                                        writeOption("--heightmap", d.file("a/../new.json"))};
                 },
                 true},
        FilePair{"NotYetMadeThroughALinkedFolder",
                 [](const TempDir& d) {
                     makeFolder(d, "real");
                     // The folder link can be resolved although the file under it is still
                     // missing; both paths then lead into "real".
                     fs::create_directory_symlink("real", d.file("linked"));
                     return std::vector{writeOption("--dump", d.file("real/new.json")),
                                        writeOption("--events", d.file("linked/new.json"))};
                 },
                 true},
        FilePair{"NotYetMadeWithOtherNames",
                 [](const TempDir& d) {
                     // One name is the beginning of the other, which must not count as the same
                     // file.
                     return std::vector{writeOption("--dump", d.file("new.json")),
                                        writeOption("--heightmap", d.file("new.json.png"))};
                 },
                 false},
        FilePair{"TwoInputsReadingOneFile",
                 [](const TempDir& d) {
                     // Both names lead to one file through the link, yet nothing is written, so
                     // neither reader can harm the other.
                     const std::string config = d.write("game.json", "{}");
                     fs::create_symlink("game.json", d.file("same.json"));
                     return std::vector{readOption("--script", config),
                                        readOption("--config", d.file("same.json"))};
                 },
                 false},
        FilePair{
            "AnOutputOverAnInput",
            [](const TempDir& d) {
                // The input comes first in the list here. The clash is found whichever of the two
                // is the output, and writing the dump would destroy the script.
                const std::string script = d.write("s.json", "[]");
                return std::vector{readOption("--script", script), writeOption("--dump", script)};
            },
            true},
        FilePair{"AnOutputHardLinkedToAnInput",
                 [](const TempDir& d) {
                     const std::string config = d.write("game.json", "{}");
                     // An input's second name is as dangerous to write to as its first: both reach
                     // the same contents.
                     fs::create_hard_link(config, d.file("events.jsonl"));
                     return std::vector{readOption("--config", config),
                                        writeOption("--events", d.file("events.jsonl"))};
                 },
                 true}),
    [](const auto& info) { return info.param.name; });

// A link to nothing is no place to write: the file would appear wherever the
// link points. It is refused naming the option and where the link leads, and
// nothing is made.
struct LinkToNothing {
    std::string name;
    std::string target; // the link's text, relative to the test's folder
};

class LinkToNothingTest : public ::testing::TestWithParam<LinkToNothing> {};

// Makes out.json a link with the given target and offers it as the only output, so the refusal
// cannot come from a clash with another option.
TEST_P(LinkToNothingTest, IsRefusedAsAnOutputNamingTheOptionAndTheTarget) {
    const TempDir dir;
    // A symbolic link can be made without its target existing. With the target "out.json" the link
    // points to itself and can never be resolved.
    fs::create_symlink(GetParam().target, dir.file("out.json"));
    const std::string refusal = fileOptionsRefusal({writeOption("--dump", dir.file("out.json"))});
    // The refusal quotes the link's text as stored, "gone.json" and not a full path, so it reads
    // the same as a listing of the link would.
    EXPECT_THAT(refusal, HasSubstr("--dump: cannot write the test file to \"" +
                                   dir.file("out.json") + "\": it is a symbolic link to \"" +
                                   GetParam().target + "\", which leads to no file"));
    // The check must not create the target while finding out whether it can be written.
    EXPECT_FALSE(fs::exists(dir.file("gone.json")));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkToNothingTest,
                         ::testing::Values(LinkToNothing{"MissingFileBesideIt", "gone.json"},
                                           LinkToNothing{"MissingFolder", "no/gone.json"},
                                           LinkToNothing{"ItselfInALoop", "out.json"}),
                         [](const auto& info) { return info.param.name; });

// The counterpart of the refusals above: a link is refused for leading nowhere, not for being a
// link.
TEST(LinkToAFileTest, IsWrittenThroughLikeTheFileItself) {
    const TempDir dir;
    dir.write("real.json", "{}");
    fs::create_symlink("real.json", dir.file("out.json"));
    EXPECT_EQ(fileOptionsRefusal({writeOption("--dump", dir.file("out.json"))}), "");
}

// Every file option of each command takes part: each one named the same as
// another output is refused by its own name.
struct CommandFileOption {
    std::string option;
    // Stores the path in the field that belongs to the option, so one test body can serve them
    // all.
    std::function<void(app::RunOptions&, const std::string&)> setRun;
};

class RunFileOptionTest : public ::testing::TestWithParam<CommandFileOption> {};

// Gives the dump and one other option the same file, then lets FileOptions::of collect the list
// from the run's options. An option missing from that list would bring no refusal, so this also
// guards the collecting.
TEST_P(RunFileOptionTest, SharingTheDumpsFileIsRefused) {
    const TempDir dir;
    app::RunOptions options;
    options.dumpFile = dir.write("shared.json", "{}");
    GetParam().setRun(options, dir.file("shared.json"));
    const std::string refusal = fileOptionsRefusal(FileOptions::of(options));
    // The two options are sought separately, because their order in the message follows the order
    // of the list and differs from option to option.
    EXPECT_THAT(refusal, HasSubstr(GetParam().option + " \""));
    EXPECT_THAT(refusal, HasSubstr("--dump \"" + options.dumpFile + "\""));
    EXPECT_THAT(refusal, HasSubstr("name the same file"));
}

// A new file option of a run needs a row here to be covered. The test names drop the two leading
// dashes, which GoogleTest does not allow in a name.
INSTANTIATE_TEST_SUITE_P(Options, RunFileOptionTest,
                         ::testing::Values(CommandFileOption{"--prefs",
                                                             [](auto& o, auto& file) {
                                                                 o.prefsFile = file;
                                                             }},
                                           CommandFileOption{"--script",
                                                             [](auto& o, auto& file) {
                                                                 o.scriptFile = file;
                                                             }},
                                           CommandFileOption{"--config",
                                                             [](auto& o, auto& file) {
                                                                 o.folders.configFile = file;
                                                             }},
                                           CommandFileOption{"--events",
                                                             [](auto& o, auto& file) {
                                                                 o.eventsFile = file;
                                                             }},
                                           CommandFileOption{"--texture",
                                                             [](auto& o, auto& file) {
                                                                 // A texture is a pair of a name and a file, and the
                                                                 // option can be repeated, so the field is a list of
                                                                 // pairs.
                                                                 o.textureFiles = {{"Board", file}};
                                                             }},
                                           CommandFileOption{"--heightmap",
                                                             [](auto& o, auto& file) {
                                                                 o.heightmapFile = file;
                                                             }}),
                         [](const auto& info) { return info.param.option.substr(2); });

// Two uses of one option can clash with each other, and then the option's name alone would not
// tell them apart. The message therefore gives the name, the equals sign and the path. Neither
// file exists, so they are matched by path.
TEST(RunFileOptionTest, TexturesAreNamedByTheirWholeArgument) {
    const TempDir dir;
    app::RunOptions options;
    options.textureFiles = {{"Board", dir.file("t.png")}, {"Plane", dir.file("t.png")}};
    EXPECT_THAT(fileOptionsRefusal(FileOptions::of(options)),
                HasSubstr("--texture \"Board=" + dir.file("t.png") + "\" and --texture \"Plane=" +
                          dir.file("t.png") + "\" name the same file"));
}

TEST(RunFileOptionTest, OptionsLeftOutNameNoFile) {
    app::RunOptions options;
    // An empty field means the option was not given. Were it listed, several empty paths could
    // look like one shared file.
    EXPECT_TRUE(FileOptions::of(options).empty());
    options.scriptFile = "s.json";
    options.folders.configFile = "s.json";
    EXPECT_EQ(fileOptionsRefusal(FileOptions::of(options)), "") << "two inputs may read one file";
}

// Autoplay has its own options type, so the collecting of its files is tested apart from that of a
// run.
TEST(AutoplayFileOptionTest, ThePrefsEventsAndConfigAreCheckedTogether) {
    const TempDir dir;
    app::AutoplayOptions options;
    options.prefsFile = dir.write("p.db", "store");
    // The same path as the store just written, now as a second output.
    options.eventsFile = dir.file("p.db");
    EXPECT_THAT(fileOptionsRefusal(FileOptions::of(options)),
                HasSubstr("--prefs \"" + options.prefsFile + "\" and --events \"" +
                          options.eventsFile + "\" name the same file"));

    // Moving the events to another file ends the first clash, so the next refusal can only come
    // from the config. That is an input and does not exist yet, but sharing the path of an output
    // is enough.
    options.eventsFile = dir.file("events.jsonl");
    options.folders.configFile = dir.file("events.jsonl");
    EXPECT_THAT(fileOptionsRefusal(FileOptions::of(options)),
                HasSubstr("--config \"" + options.folders.configFile + "\" and --events"));
}

} // namespace
