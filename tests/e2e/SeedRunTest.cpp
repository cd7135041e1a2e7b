// What --seed changes, as its help says: the hunting levels draw on the
// engine's random source (where a creature appears, how it wanders), the
// snow levels never do, so any two seeds give the same snow run.
#include "tests/app/TempDir.h"
#include "tests/support/SnowboundProcess.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using e2e_support::afterPlay;
using e2e_support::axisStep;
using nlohmann::json;

// The dump of a 10 s run of `scene` at `level` with this script and seed
// (none: the default).
json seededDump(const std::string& scene, int level, const json& steps, const std::string& seed) {
    std::vector<std::string> more{"--level", std::to_string(level)};
    if (!seed.empty()) {
        more.insert(more.end(), {"--seed", seed});
    }
    const e2e_support::ScriptedRun run = e2e_support::runScripted(scene, 10.0, steps, more);
    EXPECT_EQ(run.finished.exitCode, 0) << run.finished.err;
    return run.dump;
}

TEST(SeedRunTest, AHuntDependsOnTheSeedAndRepeatsWithIt) {
    const json play = afterPlay(json::array());
    const json first = seededDump("GamePlay", 20, play, "1");
    const json again = seededDump("GamePlay", 20, play, "1");
    const json other = seededDump("GamePlay", 20, play, "2");
    EXPECT_EQ(first, again) << "one seed, one hunt";
    EXPECT_NE(first["objects"], other["objects"])
        << "which creatures spawn, and where, is drawn at random";
}

TEST(SeedRunTest, ASnowLevelIsTheSameWhateverTheSeed) {
    const json drive = afterPlay(
        json::array({axisStep(2.0, "Drive Throttle", 1.0), axisStep(5.0, "Drive Steer", 0.5),
                     axisStep(8.0, "Drive Throttle", 0.0)}));
    const json byDefault = seededDump("Snow_GP", 0, drive, "");
    for (const std::string seed : {"1", "2", "18446744073709551615"}) {
        EXPECT_EQ(seededDump("Snow_GP", 0, drive, seed), byDefault) << "seed " << seed;
    }
}

} // namespace
