// The game's configuration file (--config) is checked as the game reads it,
// before the first frame: a file the game would refuse stops the run with
// exit 2, naming the file and what is wrong, and never quoting its content.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using app_testing::TempDir;
using e2e_support::Finished;
using e2e_support::runSnowbound;
using ::testing::HasSubstr;
using ::testing::Not;

struct RefusedConfig {
    std::string name;
    std::string content;
    std::string problem; // after `--config "PATH": `
};

class RefusedConfigRunTest : public ::testing::TestWithParam<RefusedConfig> {
protected:
    std::string config() const {
        const std::string path = dir.write("config.json", GetParam().content);
        if (GetParam().name == "TwoHundredMiB") {
            std::filesystem::resize_file(path, 200u * 1024 * 1024); // sparse
        }
        return path;
    }
    TempDir dir;
};

// Both commands that take --config refuse it the same way, and the saved
// data a run names is left as it was.
TEST_P(RefusedConfigRunTest, StopsBeforeTheFirstFrameNamingTheFileAndTheFault) {
    const std::string path = config();
    const std::string prefs = dir.write("prefs.db", "");
    const std::vector<std::vector<std::string>> commands{
        {"run", "--scene", "Splash", "--prefs", prefs, "--config", path},
        {"autoplay", "--prefs", prefs, "--config", path},
    };
    for (const std::vector<std::string>& args : commands) {
        const Finished r = runSnowbound(args, dir);
        EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr("--config \"" + path + "\": " + GetParam().problem))
            << args[0];
        EXPECT_THAT(r.err, Not(HasSubstr("Sn0w"))) << "the pass phrase was quoted";
        EXPECT_EQ(r.out, "") << args[0] << ": no frame should have run";
        EXPECT_EQ(std::filesystem::file_size(prefs), 0u) << args[0] << ": the store was touched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedConfigRunTest,
    ::testing::Values(
        RefusedConfig{"KeyGivenTwice",
                      R"({"policyPassphrase": "Sn0wPolicy!2026x", "policyPassphrase": "x"})",
                      "key \"policyPassphrase\" appears twice in one object"},
        RefusedConfig{"TwoHundredMiB", R"({"policyPassphrase": "Sn0wPolicy!2026x"})",
                      "cannot read this file: it is larger than 1 MiB"},
        RefusedConfig{"NotJson", R"({"policyPassphrase": "Sn0wPolicy!2026x")",
                      "it is not valid JSON (line 1, column 40)"},
        RefusedConfig{"NoObject", R"(["Sn0wPolicy!2026x"])", "it holds no JSON object"}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigFileRunTest, ADeviceIsRefusedRatherThanReadTwice) {
    const TempDir dir;
    const Finished r = runSnowbound({"run", "--scene", "Splash", "--config", "/dev/zero"}, dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("--config \"/dev/zero\": cannot read this file: it is a device"));
}

} // namespace
