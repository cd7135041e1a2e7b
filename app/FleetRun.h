#pragma once
// Many jittered campaigns at once: one `snowbound autoplay --jitter SEED`
// process per seed, a few at a time, each with its own preferences file in a
// scratch folder, their JSON lines merged into one table (FleetReport).
#include "app/GameFolders.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct FleetOptions {
    std::uint64_t firstSeed = 0;
    std::uint64_t lastSeed = 0;
    unsigned jobs = 1;
    std::string jsonFile;               // empty: no JSON lines written
    std::string executable;             // argv[0]: used when /proc/self/exe cannot be read
    std::vector<std::string> childArgs; // passed on to every campaign (folders, config)
    GameFolders folders;                // where the campaign's cards are read from
};

class FleetRun {
public:
    FleetRun(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // 0 when every campaign won every mission, 3 when one fell short, 2 when
    // the JSON file cannot be written or a campaign cannot be started.
    int run(const FleetOptions& options);

private:
    std::ostream& out_;
    std::ostream& err_;
};

// `snowbound fleet-report FILE...`: the table of the campaigns in the files
// (JSON lines from `autoplay --json`, from any number of machines); the same
// exit statuses as the fleet, 2 for a file or line that cannot be read.
int reportFleet(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

} // namespace app
