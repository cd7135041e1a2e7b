// The game's configuration file is read strictly and within a size, and its
// faults never quote what it holds.
#include "game/state/GameConfig.h"

#include "tests/app/TempDir.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The JSON texts below spell the same value out inside raw strings, so a change here has to be
// made there too.
constexpr const char* configSecret = "Sn0wPolicy!2026x";

TEST(GameConfigTest, ReadsOneObjectOfSettings) {
    const app_testing::TempDir dir;
    const GameConfig::Read config = GameConfig::read(
        dir.write("config.json", R"({"policyPassphrase": "Sn0wPolicy!2026x", "later": {"a": 1}})"));
    ASSERT_FALSE(config.failed()) << config.problem;
    EXPECT_EQ(config.settings["policyPassphrase"], configSecret);
    // Keys the game has no use for are kept, nested objects included, and do not make the read
    // fail.
    EXPECT_EQ(config.settings["later"]["a"], 1);
}

TEST(GameConfigTest, AFileOfExactlyTheLargestSizeIsRead) {
    const app_testing::TempDir dir;
    const std::string settings = R"({"policyPassphrase": "x"})";
    // Pads with spaces, which JSON allows after the closing brace, until the file holds exactly
    // maxBytes. The "over.json" case below goes two bytes beyond that and is refused.
    const GameConfig::Read config = GameConfig::read(dir.write(
        "full.json", settings + std::string(GameConfig::maxBytes - settings.size(), ' ')));
    EXPECT_FALSE(config.failed()) << config.problem;
}

// Each refusal says what is wrong and leaves the settings empty.
TEST(GameConfigTest, RefusesWhatIsNoConfigurationSayingWhy) {
    const app_testing::TempDir dir;
    const std::string pipe = dir.file("pipe");
    // Nobody ever writes to this pipe, so a reader that opened it and waited for data would hang
    // the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = dir.write("huge.json", "{}");
    std::filesystem::resize_file(huge, 200u * 1024 * 1024); // sparse: nothing to write
    // Problems are matched as parts of the message. Seventeen nested lists are one more than the
    // 16 allowed. In "inner.json" the "a" inside "b" belongs to another object and is no repeat,
    // but the second "a" beside "b" is. In "line.json" the key holds a line break, which the
    // message must show escaped.
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {dir.file("missing.json"), "cannot read this file: No such file or directory"},
        {dir.file(""), "cannot read this file: it is a folder"},
        {"/dev/zero", "cannot read this file: it is a device or a pipe"},
        {pipe, "cannot read this file: it is a device or a pipe"}, // never waits for a writer
        {huge, "cannot read this file: it is larger than 1 MiB"},
        {dir.write("over.json", "{}" + std::string(GameConfig::maxBytes, ' ')),
         "it is larger than 1 MiB"},
        {dir.write("empty.json", ""), "it is not valid JSON (line 1, column 1)"},
        {dir.write("list.json", R"(["policyPassphrase", "x"])"), "it holds no JSON object"},
        {dir.write("text.json", R"("policyPassphrase")"), "it holds no JSON object"},
        {dir.write("twice.json", R"({"policyPassphrase": "a", "policyPassphrase": "b"})"),
         "key \"policyPassphrase\" appears twice in one object"},
        {dir.write("inner.json", R"({"later": {"a": 1, "b": {"a": 2}, "a": 3}})"),
         "key \"a\" appears twice"},
        {dir.write("line.json", "{\"a\\nb\": 1, \"a\\nb\": 2}"), "key \"a\\nb\" appears twice"},
        {dir.write("deep.json", std::string(17, '[') + std::string(17, ']')),
         "nest deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        const GameConfig::Read config = GameConfig::read(c.path);
        EXPECT_THAT(config.problem, HasSubstr(c.problem)) << c.path;
        // A refused file must not leave half-read settings behind for a caller to use.
        EXPECT_TRUE(config.settings.is_null()) << c.path;
    }
}

// The file carries the pass phrase: a parse fault names the place only,
// never the text the parser last read.
TEST(GameConfigTest, AFaultNeverQuotesTheFile) {
    // One text for each way to break the syntax near the value: no closing brace, no comma, no
    // quotes, a raw line break inside the string, and a number too large for a double.
    const char* const broken[] = {
        R"({"policyPassphrase": "Sn0wPolicy!2026x")",
        R"({"policyPassphrase": "Sn0wPolicy!2026x" "more": 1})",
        R"({"policyPassphrase": Sn0wPolicy!2026x})",
        "{\"policyPassphrase\": \"Sn0wPolicy!2026x\n\"}",
        R"({"policyPassphrase": "Sn0wPolicy!2026x", "n": 1e999})",
    };
    for (const char* text : broken) {
        const GameConfig::Read config = GameConfig::parse(text);
        EXPECT_THAT(config.problem, HasSubstr("it is not valid JSON")) << text;
        // Looks for just the start of the value, so a message that quotes only part of it fails as
        // well.
        EXPECT_THAT(config.problem, Not(HasSubstr("Sn0w"))) << text;
        // These words would mean that the parser's own message, which cites the text, had been
        // passed on.
        EXPECT_THAT(config.problem, Not(HasSubstr("last read"))) << text;
    }
    EXPECT_EQ(GameConfig::parse("{\n  \"a\": 1,\n}").problem,
              "it is not valid JSON (line 3, column 1)");
}

} // namespace
