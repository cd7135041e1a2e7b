#pragma once
// The command line of `snowbound`: `snowbound run ...`, `snowbound scenes`,
// `snowbound autoplay`, `snowbound play` and `snowbound fleet-report` (see --help), and
// `--version`. Each command's options are checked for form here; a bad value
// gets a message naming it and exit status 2. A bare `snowbound` prints the
// help and exits 2, as it did nothing.
#include "app/Autoplay.h"
#include "app/FleetRun.h"
#include "app/Play.h"
#include "app/RunOptions.h"
#include "app/SceneList.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

class CommandLine {
public:
    struct Parsed {
        std::optional<RunOptions> run;           // set when a run was asked for
        std::optional<PlayOptions> play;         // `snowbound play`: the game in a window
        std::optional<SceneListOptions> scenes;  // `snowbound scenes`: print the build order
        std::optional<AutoplayOptions> autoplay; // `snowbound autoplay`
        std::optional<FleetOptions> fleet;       // `snowbound autoplay --seeds A..B`
        std::vector<std::string> fleetReports;   // `snowbound fleet-report FILE...`
        int exitCode = 0;                        // otherwise: 0 after help, 2 on a bad command line
        std::string message;                     // help for stdout, or the error for stderr
        std::string help; // for stdout whatever the exit status: a bare `snowbound`'s
    };

    // `args` as main receives them, the program name first.
    static Parsed parse(const std::vector<std::string>& args);
};

} // namespace app
