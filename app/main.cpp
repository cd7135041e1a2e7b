// snowbound: the game's headless front. Everything is in the app_runner
// library; main only reads the command line and guards against faults.
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/FleetRun.h"
#include "app/Play.h"
#include "app/MovieRecorder.h"
#include "app/Runner.h"
#include "app/SceneList.h"

#include "content/BuildOrder.h"
#include "content/StartupObjects.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The movie encoder is linked by the program alone (app/movie).
template <class Options> Options withMovies(Options options) {
#if SNOWBOUND_MOVIE
    // Set only when SNOWBOUND_MOVIE is nonzero; otherwise the options pass through with whatever
    // start they already had.
    options.pictures.movie.start = app::startMovie;
#endif
    return options;
}

} // namespace

// Tries the modes in a fixed order and returns the result of the first one set, so a command line
// that fills both autoplay and play runs autoplay. An exception that escapes a mode ends in exit
// code 1.
int main(int argc, char** argv) {
    try {
        const app::CommandLine::Parsed parsed =
            app::CommandLine::parse(std::vector<std::string>(argv, argv + argc));
        if (parsed.fleet) {
            return app::FleetRun(std::cout, std::cerr).run(*parsed.fleet);
        }
        if (!parsed.fleetReports.empty()) {
            return app::reportFleet(parsed.fleetReports, std::cout, std::cerr);
        }
        if (parsed.autoplay) {
            app::Autoplay autoplay(content::buildOrder(), std::cout, std::cerr,
                                   content::buildStartupObjects);
            // The parsed options are const, so withMovies takes its own copy and adds the encoder
            // to that.
            return autoplay.run(withMovies(*parsed.autoplay));
        }
        if (parsed.play) {
            return app::play(*parsed.play, content::buildOrder(), content::buildStartupObjects,
                             std::cout, std::cerr);
        }
        if (parsed.scenes) {
            return app::listScenes(content::buildOrder(), *parsed.scenes, std::cout, std::cerr);
        }
        // With no mode chosen, the parser's answer is printed: help goes to standard output, while
        // the message goes to standard error unless the exit code is 0, which keeps failures out
        // of piped output.
        if (!parsed.run) {
            std::cout << parsed.help << std::flush;
            (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::flush;
            return parsed.exitCode;
        }
        app::Runner runner(content::buildOrder(), std::cout, std::cerr,
                           content::buildStartupObjects);
        return runner.run(withMovies(*parsed.run));
    } catch (const std::exception& error) {
        std::cerr << "internal error: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "internal error: an unknown exception" << std::endl;
    }
    // Reached only after one of the handlers above, since every path through the try block
    // returns.
    return 1;
}
