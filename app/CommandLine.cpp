#include "app/CommandLine.h"

#include "app/Printable.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

constexpr int badCommandLine = 2;

// A value that parsed but makes no sense; the message names option and value.
class BadValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RawRun {
    RunOptions options;
    std::optional<double> seconds;
    std::optional<double> dt;
    std::vector<std::string> prefs;
    std::optional<std::string> seed; // read here: the option parser would wrap "-1" around
};

void addRunOptions(CLI::App& run, RawRun& raw) {
    RunOptions& o = raw.options;
    auto* scene = run.add_option("--scene", o.scene, "Scene to start in")->type_name("NAME");
    auto* fromStart =
        run.add_flag("--from-start", o.fromStart, "Start at build position 0 instead of --scene");
    scene->excludes(fromStart);
    run.add_option("--level", o.level, "Level index set before the scene loads")->type_name("N");
    run.add_option("--pref", raw.prefs, "Saved integer set before the start (repeatable)")
        ->type_name("KEY=INT")
        ->allow_extra_args(false);
    run.add_option("--prefs", o.prefsFile,
                   "Preferences store file (default: a fresh one in memory)")
        ->type_name("FILE");
    run.add_option("--script", o.scriptFile, "JSON script of timed steps")->type_name("FILE");
    auto* seconds =
        run.add_option("--seconds", raw.seconds, "Real seconds to run (default 5)")->type_name("S");
    auto* frames = run.add_option("--frames", o.frames, "Frames to run")->type_name("N");
    seconds->excludes(frames);
    run.add_option("--dt", raw.dt, "Real step per frame in seconds (default 1/60)")->type_name("S");
    run.add_option("--events", o.eventsFile, "Append analytics events to this file")
        ->type_name("FILE");
    run.add_option("--dump", o.dumpFile, "Write the final state as JSON to this file")
        ->type_name("FILE");
    run.add_option("--seed", raw.seed, "Seed of the engine's random source")->type_name("N");
}

std::pair<std::string, int> parsePref(const std::string& text) {
    const auto equals = text.rfind('=');
    const auto fail = [&] {
        throw BadValue(fmt::format("--pref \"{}\": expected KEY=INT, a key and a whole number",
                                   printable(text)));
    };
    if (equals == std::string::npos || equals == 0) {
        fail();
    }
    int value = 0;
    const char* first = text.data() + equals + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc{} || end != last) {
        fail();
    }
    return {text.substr(0, equals), value};
}

std::uint64_t parseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, seed);
    if (text.empty() || error != std::errc{} || end != last) {
        throw BadValue(fmt::format("--seed must be a whole number from 0 to {}, got \"{}\"",
                                   std::numeric_limits<std::uint64_t>::max(), printable(text)));
    }
    return seed;
}

void checkRun(RawRun& raw) {
    RunOptions& o = raw.options;
    if (o.scene.empty() && !o.fromStart) {
        throw BadValue("run needs --scene NAME or --from-start");
    }
    if (o.level && *o.level < 0) {
        throw BadValue(fmt::format("--level must be 0 or more, got {}", *o.level));
    }
    if (raw.seconds) {
        if (!std::isfinite(*raw.seconds) || *raw.seconds < 0.0) {
            throw BadValue(fmt::format("--seconds must be a number of seconds, 0 or more, got {}",
                                       *raw.seconds));
        }
        o.seconds = *raw.seconds;
    }
    if (o.frames && *o.frames < 0) {
        throw BadValue(fmt::format("--frames must be 0 or more, got {}", *o.frames));
    }
    if (raw.dt) {
        if (!(*raw.dt > 0.0 && *raw.dt <= 1.0)) {
            throw BadValue(
                fmt::format("--dt must be more than 0 and at most 1 second, got {}", *raw.dt));
        }
        o.dt = static_cast<float>(*raw.dt);
    }
    if (raw.seed) {
        o.seed = parseSeed(*raw.seed);
    }
    for (const std::string& pref : raw.prefs) {
        o.prefs.push_back(parsePref(pref));
    }
}

CommandLine::Parsed exitWith(int code, std::string message) {
    CommandLine::Parsed parsed;
    parsed.exitCode = code;
    parsed.message = std::move(message);
    return parsed;
}

} // namespace

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& args) {
    CLI::App app{"Snowbound, headless: runs the game's scenes without a window.", "snowbound"};
    app.require_subcommand(1, 1);
    RawRun raw;
    CLI::App* run = app.add_subcommand(
        "run", "Run from one scene for a while, feed a script's steps at their times, print the "
               "log and write the final state");
    addRunOptions(*run, raw);

    if (args.size() > 1 && !args[1].starts_with('-') && args[1] != "run") {
        return exitWith(badCommandLine, fmt::format("snowbound: unknown command \"{}\"; the "
                                                    "commands are: run (see --help)\n",
                                                    printable(args[1])));
    }
    // CLI11 takes the arguments last first, without the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) {
        reversed.pop_back();
    }
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = app.exit(error, out, err);
        return code == 0 ? exitWith(0, out.str()) : exitWith(badCommandLine, err.str());
    }
    try {
        checkRun(raw);
    } catch (const BadValue& error) {
        return exitWith(badCommandLine, std::string("snowbound run: ") + error.what() + "\n");
    }
    Parsed parsed;
    parsed.run = std::move(raw.options);
    return parsed;
}

} // namespace app
