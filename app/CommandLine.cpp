/*
 * Turns the program's arguments into a CommandLine::Parsed: one command's options, or an exit code
 * with a message. parse() declares the commands, binding CLI11 to local structs that hold most
 * numbers as text, and lets CLI11 fill them. For run, play and autoplay a second step then reads
 * that text into typed options and throws BadValue for what it refuses; parse() turns this into
 * exit status 2 with the command's name in front. The structs are bound by reference, so they have
 * to stay in place until app.parse() has returned.
 */
#include "app/CommandLine.h"

#include "app/PictureOptions.h"
#include "app/Pilot.h"
#include "app/Printable.h"
#include "engine/core/Random.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace app {
namespace {

// Stands for a missing or unknown command, for CLI11's parse errors (whose own codes it replaces)
// and for a BadValue alike. The help footers promise this 2 to scripts.
constexpr int badCommandLine = 2;

// A value that parsed but makes no sense; the message names option and value.
class BadValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bounds of a run: long enough for any session, short enough to end.
constexpr std::int64_t maxFrames = 1'000'000'000;
// Both bounds are accepted values. They are floats, which makes parseNumber read --dt as a float;
// a minimum above 0 means each frame moves time forward.
constexpr float minDt = 1e-4f;
constexpr float maxDt = 1.0f;

// Numbers are kept as text here and read in the type they are used in, so
// none is wrapped around, rounded to 0 or silently cut short.
struct RawRun {
    // CLI11 writes paths and flags straight in here, while the text fields below get here through
    // checkRun. An optional left unset means the option was not given, and the default in this
    // struct stands.
    RunOptions options;
    std::optional<std::string> level;
    std::optional<std::string> seconds;
    std::optional<std::string> frames;
    std::optional<std::string> dt;
    std::vector<std::string> prefs;
    std::vector<std::string> textures;
    std::optional<std::string> seed;
    std::optional<std::string> jitter;
    RawPictureOptions pictures;
};

// An empty path is a value left empty by mistake (`--dump "$OUT"` with OUT
// unset), not an option left out: refused, so nothing goes quietly unwritten.
CLI::Validator notEmpty() {
    // CLI11 takes an empty string from a validator as a pass and any other string as the error
    // text, hence the reversed look of the two results. The check runs on a value that was given,
    // so leaving the option out is still allowed.
    return CLI::Validator(
        [](const std::string& path) {
            return path.empty() ? std::string("an empty path names no file; name one or leave "
                                              "the option out")
                                : std::string();
        },
        "", "not empty");
}

// Used by run, play and autoplay. An option left out leaves its field untouched, and campaignArgs
// counts on an empty field meaning that there is nothing to pass on.
void addFolderOptions(CLI::App& command, GameFolders& folders) {
    command
        .add_option("--data", folders.dataDir,
                    "Data folder, the numbers designers tune (default: data beside the "
                    "executable, else the source tree's content/data)")
        ->type_name("DIR")
        ->check(notEmpty());
    command
        .add_option("--streaming", folders.streamingDir,
                    "Streaming-assets folder (default: the build's copy of content/streaming)")
        ->type_name("DIR")
        ->check(notEmpty());
    command.add_option("--config", folders.configFile, "The game's configuration file (JSON)")
        ->type_name("FILE")
        ->check(notEmpty());
}

// Where a game starts: shared by `run` and `play`.
void addStartOptions(CLI::App& command, RunOptions& o, std::optional<std::string>& level,
                     const char* sceneHelp) {
    // Binds the scene and the flag directly but the level as text, since the two callers read it
    // in their own check step.
    auto* scene = command.add_option("--scene", o.scene, sceneHelp)->type_name("NAME");
    auto* fromStart =
        command.add_flag("--from-start", o.fromStart,
                         "Start at build position 0, the first screen, as the game does");
    // The exclusion works in both directions, whichever option comes first. It does not demand
    // that one of them is given: checkStart refuses a run with neither, while checkPlay then
    // starts at the first screen.
    scene->excludes(fromStart);
    command
        .add_option("--level", level,
                    "Level index set before the scene loads (each scene's levels: snowbound "
                    "scenes --levels)")
        ->type_name("N");
}

void addSeedOption(CLI::App& command, std::optional<std::string>& seed) {
    // The default shown in the help is taken from the engine's constant, so the two cannot drift
    // apart. The seed itself stays text until checkRun or checkPlay reads it as 64 bits.
    command
        .add_option("--seed", seed,
                    fmt::format("Seed of the engine's random source (default {}). It drives the "
                                "hunting levels (where creatures spawn and which, how they "
                                "wander, the slow-motion kill's chance, how bodies fly) and how a "
                                "downed plane's pieces spin; the snow levels never use it, so it "
                                "changes nothing there",
                                eng::Random::defaultSeed))
        ->type_name("N");
}

void addRunOptions(CLI::App& run, RawRun& raw) {
    RunOptions& o = raw.options;
    addStartOptions(run, o, raw.level,
                    "Scene to start in (snowbound scenes lists them); this or --from-start is "
                    "required");
    // One value per --pref: without allow_extra_args(false) CLI11 lets an option bound to a vector
    // go on taking the words after it as further values.
    run.add_option("--pref", raw.prefs, "Saved integer set before the start (repeatable)")
        ->type_name("KEY=INT")
        ->allow_extra_args(false);
    run.add_option("--prefs", o.prefsFile,
                   "Preferences store file, SQLite (default: a fresh one in memory)")
        ->type_name("FILE")
        ->check(notEmpty());
    run.add_option("--script", o.scriptFile,
                   "JSON script of timed steps, the player's inputs (docs/scripts.md)")
        ->type_name("FILE")
        ->check(notEmpty());
    auto* seconds = run.add_option("--seconds", raw.seconds,
                                   "Seconds of unscaled game time to run, the whole number of "
                                   "--dt frames nearest to it (default 5; at most 10^9 frames)")
                        ->type_name("S");
    auto* frames =
        run.add_option("--frames", raw.frames, "Frames to run, 0 to 10^9")->type_name("N");
    // Both set the length of the run, so giving the two together is refused rather than letting
    // one win. With neither, the defaults in RunOptions decide.
    seconds->excludes(frames);
    run.add_option("--dt", raw.dt,
                   "Unscaled seconds per frame, 0.0001 to 1 (default 1/60); a pause or slow "
                   "motion scales the game's time, not this")
        ->type_name("S");
    run.add_option("--events", o.eventsFile, "Append analytics events to this file")
        ->type_name("FILE")
        ->check(notEmpty());
    run.add_option("--heightmap", o.heightmapFile,
                   "Write the active terrain's heights at the end as a 16-bit grey PNG")
        ->type_name("FILE.png")
        ->check(notEmpty());
    run.add_option("--texture", raw.textures,
                   "Write the main texture of the renderer on the object at PATH at the end as "
                   "a PNG (repeatable)")
        ->type_name("PATH=FILE.png");
    run.add_option("--dump", o.dumpFile,
                   "Write the final state as JSON to this file (its keys: docs/dump.md)")
        ->type_name("FILE")
        ->check(notEmpty());
    run.add_flag("--heavy", o.heavy,
                 "Save the preferences store and read it back every 100 frames (a scratch file "
                 "without --prefs); the run must end as it does without");
    run.add_flag("--strict", o.strict,
                 "Refused presses (a hidden, disabled or locked button) end the run with exit 2");
    addSeedOption(run, raw.seed);
    run.add_option("--jitter", raw.jitter,
                   "Play the script with its times, axis values and drags perturbed from this "
                   "seed")
        ->type_name("SEED");
    addFolderOptions(run, o.folders);
    addPictureOptions(run, raw.pictures);
}

std::pair<std::string, int> parsePref(const std::string& text) {
    // Splits at the last '=', so a key may hold one itself: "a=b=3" gives the key "a=b" and the
    // value 3.
    const auto equals = text.rfind('=');
    // Throws on every call, so the code after a check that calls it runs on text that passed.
    const auto fail = [&] {
        throw BadValue(fmt::format("--pref \"{}\": expected KEY=INT, a key and a whole number",
                                   printable(text)));
    };
    // Position 0 would mean an empty key, as in "=3".
    if (equals == std::string::npos || equals == 0) {
        fail();
    }
    int value = 0;
    const char* first = text.data() + equals + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Three ways to fail: nothing after the '=', a number that is malformed or does not fit an
    // int, and text left over behind it. "Tank1=3x" reads 3 but stops at the x, so end is not
    // last. from_chars skips no blanks and takes no plus sign, so "Tank1= 3" and "Tank1=+3" are
    // refused as well.
    if (first == last || error != std::errc{} || end != last) {
        fail();
    }
    return {text.substr(0, equals), value};
}

// PATH=FILE: the object's path runs to the first '=', so a file name may hold one.
std::pair<std::string, std::string> parseTexture(const std::string& text) {
    const auto equals = text.find('=');
    // All three parts are needed: the '=', a path before it and a file name after it. "PATH="
    // fails on the last condition.
    if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
        throw BadValue(fmt::format("--texture \"{}\": expected PATH=FILE.png, an object's path "
                                   "and the PNG file to write its texture to",
                                   printable(text)));
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

void readTextures(const std::vector<std::string>& texts, RunOptions& o) {
    // Two naming one file are refused by the runner, which checks every file option together.
    for (const std::string& text : texts) {
        o.textureFiles.push_back(parseTexture(text));
    }
}

// `text` read as a T from `min` to `max`; anything else is refused with the range.
template <class T>
T parseNumber(std::string_view option, const std::string& text, std::string_view kind, T min, T max,
              std::string_view why = {}) {
    // T comes from the bounds, so the caller's choice of their type decides how the text is read,
    // and both have to be of the same type. With std::uint64_t bounds a seed may go up to 2^64 - 1
    // and a minus sign is refused as malformed; with double bounds fractions and exponents are
    // read.
    T value{};
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text has to be the number: "12abc" reads 12 but leaves end short of last. A value
    // too large for T sets error, so it is refused here instead of being wrapped into the range.
    const bool read = !text.empty() && error == std::errc{} && end == last;
    // The range test is a negated "inside" on purpose. from_chars reads "nan" as a floating-point
    // number, and every comparison with it is false, so this form refuses it where "below min or
    // above max" would let it through.
    if (!read || !(value >= min && value <= max)) {
        throw BadValue(fmt::format("{} must be {} from {} to {}{}, got \"{}\"", option, kind, min,
                                   max, why, printable(text)));
    }
    return value;
}

// Autoplay's options for many jittered campaigns; numbers kept as text.
struct RawFleet {
    // Text until readFleet reads it, and unset when not given; readFleet tells a single campaign
    // from many by whether seeds is set.
    std::optional<std::string> jitter;
    std::optional<std::string> seeds;
    std::optional<std::string> jobs;
};

void addFleetOptions(CLI::App& autoplay, AutoplayOptions& options, RawFleet& raw) {
    auto* jitter = autoplay
                       .add_option("--jitter", raw.jitter,
                                   "Play every recorded input perturbed from this seed (times, "
                                   "holds, drags, axis values)")
                       ->type_name("SEED");
    auto* seeds = autoplay
                      .add_option("--seeds", raw.seeds,
                                  "One jittered campaign per seed of A..B (or one seed), each in "
                                  "its own process and store; prints one table per mission")
                      ->type_name("A..B");
    autoplay
        .add_option("--jobs", raw.jobs,
                    "With --seeds: campaigns played at once (default: the core count)")
        ->type_name("N");
    // Bound straight into the campaign's options. With --seeds, readFleet copies the name into the
    // fleet's options, so the one file option serves both kinds of run.
    autoplay
        .add_option("--json", options.jsonFile,
                    "Write each jittered campaign as one JSON line to this file (for "
                    "fleet-report)")
        ->type_name("FILE")
        ->check(notEmpty());
    // Each campaign of --seeds is jittered by its own seed, which leaves no meaning for a separate
    // --jitter. The need of --jobs for --seeds, and of --json for either, is checked in readFleet.
    seeds->excludes(jitter);
}

// "A..B" or a single seed, B not below A.
std::pair<std::uint64_t, std::uint64_t> parseSeedRange(const std::string& text) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const auto dots = text.find("..");
    // A lone seed becomes a range with equal ends: "7" gives {7, 7}.
    if (dots == std::string::npos) {
        const std::uint64_t seed =
            parseNumber("--seeds", text, "a seed (A..B or one seed)", std::uint64_t{0}, top);
        return {seed, seed};
    }
    // Splits at the first "..". A missing end leaves an empty text, which parseNumber refuses, and
    // so is a second "..": in "1..2..3" the part for B is "2..3", which is not a whole number.
    const std::uint64_t first = parseNumber("--seeds", text.substr(0, dots),
                                            "a range A..B of seeds, A", std::uint64_t{0}, top);
    // A is passed as the lower bound for B, so "5..3" is refused by the ordinary range check, with
    // a message that gives 5 as the least value.
    const std::uint64_t last = parseNumber(
        "--seeds", text.substr(dots + 2), "a range A..B of seeds, B", first, top, " (not below A)");
    return {first, last};
}

// Writes the folders back as option and value pairs for the fleet's child campaigns. The option
// names have to stay the ones addFolderOptions declares.
std::vector<std::string> campaignArgs(const GameFolders& folders) {
    std::vector<std::string> args;
    const auto pass = [&](const char* option, const std::string& value) {
        // A folder that was not given is skipped: passed on as an empty value, it would be refused
        // by the notEmpty check on that option.
        if (!value.empty()) {
            args.insert(args.end(), {option, value});
        }
    };
    pass("--data", folders.dataDir);
    pass("--streaming", folders.streamingDir);
    pass("--config", folders.configFile);
    return args;
}

// Decides between one campaign and a fleet. Without --seeds it returns with parsed.fleet unset and
// at most options.jitter changed; with --seeds it fills parsed.fleet, and parse() then leaves
// parsed.autoplay out.
void readFleet(const RawFleet& raw, AutoplayOptions& options, const std::string& program,
               CommandLine::Parsed& parsed) {
    if (raw.jitter) {
        options.jitter = parseNumber("--jitter", *raw.jitter, "a whole number", std::uint64_t{0},
                                     std::numeric_limits<std::uint64_t>::max());
    }
    if (!raw.seeds) {
        // Options that would have no effect are refused instead of ignored: a job count with a
        // single campaign, or a JSON file with a campaign that is not jittered.
        if (raw.jobs) {
            throw BadValue("--jobs needs --seeds A..B");
        }
        if (!options.jsonFile.empty() && !options.jitter) {
            throw BadValue("--json needs --jitter SEED or --seeds A..B (a line per jittered "
                           "campaign)");
        }
        return;
    }
    // Reads options.killAt, so parse() has to set it before calling this function. Otherwise
    // --kill-at together with --seeds would go unnoticed.
    if (!options.prefsFile.empty() || !options.eventsFile.empty() || options.killAt) {
        throw BadValue("--seeds plays each campaign with a store of its own: leave out --prefs, "
                       "--events and --kill-at");
    }
    FleetOptions fleet;
    std::tie(fleet.firstSeed, fleet.lastSeed) = parseSeedRange(*raw.seeds);
    // hardware_concurrency() may return 0 when the count is not known; the maximum with 1 keeps at
    // least one campaign running.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The range 1 to 1024 applies to a count that was given; the core count is taken as it is. The
    // bounds are unsigned to match the type of cores.
    fleet.jobs = raw.jobs ? parseNumber("--jobs", *raw.jobs, "a whole number", 1u, 1024u) : cores;
    fleet.jsonFile = options.jsonFile;
    fleet.childArgs = campaignArgs(options.folders);
    fleet.folders = options.folders;
    fleet.executable = program; // the fleet prefers /proc/self/exe
    parsed.fleet = std::move(fleet);
}

PictureOptions readPictures(const RawPictureOptions& raw) {
    // The callers' checks run inside handlers that catch BadValue and nothing else, so a
    // PictureOptionError is turned into one here. Left as it is, it would escape from parse()
    // instead of ending in exit status 2 with a message.
    try {
        return readPictureOptions(raw);
    } catch (const PictureOptionError& error) {
        throw BadValue(error.what());
    }
}

void checkStart(const RunOptions& o) {
    // Both at once cannot get this far, since addStartOptions makes them exclude each other; what
    // is left to refuse is neither.
    if (o.scene.empty() && !o.fromStart) {
        throw BadValue("run needs --scene NAME or --from-start");
    }
}

void readLength(RawRun& raw) {
    RunOptions& o = raw.options;
    // The frame time has to be read first: the upper bound of --seconds below is worked out from
    // o.dt, be it the given value or the default.
    if (raw.dt) {
        o.dt = parseNumber("--dt", *raw.dt, "a number of seconds", minDt, maxDt);
    }
    if (raw.frames) {
        o.frames =
            parseNumber("--frames", *raw.frames, "a whole number", std::int64_t{0}, maxFrames);
    }
    if (raw.seconds) {
        // Whole seconds, so the bound the message gives is one that is taken.
        const double longest = std::floor(static_cast<double>(maxFrames) * o.dt);
        // The bound keeps a run within maxFrames whichever way its length is given. With --dt 0.5
        // the longest is 10^9 * 0.5 = 500000000 seconds, and the message for a larger value ends
        // its range with "(10^9 frames of 0.5 s)".
        o.seconds = parseNumber("--seconds", *raw.seconds, "a number of seconds", 0.0, longest,
                                fmt::format(" (10^9 frames of {:g} s)", o.dt));
    }
}

// Reads the text fields into raw.options and stops at the first one refused, so one run reports
// one bad value. parse() moves raw.options out afterwards; nothing may be read from the text after
// that.
void checkRun(RawRun& raw) {
    RunOptions& o = raw.options;
    checkStart(o);
    if (raw.level) {
        // Refuses negative and oversized numbers here; whether the scene has such a level is not
        // checked at this point.
        o.level = parseNumber("--level", *raw.level, "a whole number", 0,
                              std::numeric_limits<int>::max());
    }
    readLength(raw);
    if (raw.seed) {
        o.seed = parseNumber("--seed", *raw.seed, "a whole number", std::uint64_t{0},
                             std::numeric_limits<std::uint64_t>::max());
    }
    if (raw.jitter) {
        o.jitter = parseNumber("--jitter", *raw.jitter, "a whole number", std::uint64_t{0},
                               std::numeric_limits<std::uint64_t>::max());
    }
    for (const std::string& pref : raw.prefs) {
        // Appended in the order given, with a repeated key kept as a second entry.
        o.prefs.push_back(parsePref(pref));
    }
    readTextures(raw.textures, o);
    o.pictures = readPictures(raw.pictures);
}

// `play`'s options; numbers kept as text, as a run's are.
struct RawPlay {
    // Holds a whole RunOptions inside, so that play can share the start, seed and folder options
    // with run.
    PlayOptions options;
    std::optional<std::string> level;
    std::optional<std::string> seed;
    std::optional<std::string> width;
    std::optional<std::string> height;
    std::optional<std::string> frames;
    RawPictureOptions shots;
};

// The references taken here point into raw, the text fields into raw itself and the rest into
// raw.options.
void addPlayOptions(CLI::App& play, RawPlay& raw) {
    RunOptions& o = raw.options.run;
    addStartOptions(play, o, raw.level,
                    "Scene to start in (snowbound scenes lists them; default: --from-start)");
    play.add_option("--prefs", o.prefsFile,
                    "Preferences store file, SQLite (default: snowbound/prefs.db in the user's "
                    "data folder, $XDG_DATA_HOME or ~/.local/share)")
        ->type_name("FILE")
        ->check(notEmpty());
    addSeedOption(play, raw.seed);
    addFolderOptions(play, o.folders);
    play.add_option("--width", raw.width, "Window width in pixels (default 1280)")->type_name("W");
    play.add_option("--height", raw.height, "Window height in pixels (default 720)")
        ->type_name("H");
    play.add_flag("--fullscreen", raw.options.fullscreen,
                  "Fill the screen (the desktop's size) instead of a window");
    // For the window's tests: not listed in the help.
    play.add_option("--events-script", raw.options.eventsScript)->group("")->check(notEmpty());
    // Bound by itself instead of through addPictureOptions, so play accepts --screenshot but none
    // of the other picture options.
    play.add_option("--screenshot", raw.shots.screenshots)->group("");
    play.add_option("--dump", o.dumpFile)->group("")->check(notEmpty());
    play.add_option("--frames", raw.frames)->group("");
}

void checkPlay(RawPlay& raw) {
    PlayOptions& play = raw.options;
    RunOptions& o = play.run;
    // Sets the flag from the scene alone: no scene means the first screen. A --from-start on the
    // command line changes nothing, since it cannot be combined with --scene.
    o.fromStart = o.scene.empty();
    if (raw.level) {
        o.level = parseNumber("--level", *raw.level, "a whole number", 0,
                              std::numeric_limits<int>::max());
    }
    if (raw.seed) {
        o.seed = parseNumber("--seed", *raw.seed, "a whole number", std::uint64_t{0},
                             std::numeric_limits<std::uint64_t>::max());
    }
    // A size left out keeps the default in PlayOptions. 0 is refused along with negative sizes, as
    // the range starts at 1 pixel.
    if (raw.width) {
        play.width =
            parseNumber("--width", *raw.width, "a number of pixels", 1, PlayOptions::largestSide);
    }
    if (raw.height) {
        play.height =
            parseNumber("--height", *raw.height, "a number of pixels", 1, PlayOptions::largestSide);
    }
    // A window plays until it is closed.
    o.frames = raw.frames ? parseNumber("--frames", *raw.frames, "a whole number", std::int64_t{0},
                                        maxFrames)
                          : maxFrames;
    // Goes through the same reader as run's pictures for its checks, then keeps just the
    // screenshots, the one picture option play binds.
    play.windowShots = readPictures(raw.shots).screenshots;
}

// A result that asks for an exit instead of a command: it fills in the code and the text and
// touches no command's options. Used for status 0 as well, when --help or --version was asked for.
CommandLine::Parsed exitWith(int code, std::string message) {
    CommandLine::Parsed parsed;
    parsed.exitCode = code;
    parsed.message = std::move(message);
    return parsed;
}

// The project's version and, when the build was configured in a git
// checkout, the commit it was configured at.
std::string versionText() {
    constexpr std::string_view commit = SNOWBOUND_COMMIT;
    return commit.empty() ? fmt::format("snowbound {}", SNOWBOUND_VERSION)
                          : fmt::format("snowbound {} (commit {})", SNOWBOUND_VERSION, commit);
}

// The statuses listed here are told again in the footers of the single commands below, so a change
// to one of them has to be made in each place.
constexpr const char* programFooter =
    "snowbound COMMAND --help shows a command's options. A run starts in a scene\n"
    "(--scene NAME; snowbound scenes lists them, snowbound scenes --levels their\n"
    "levels) or at the first screen (--from-start); one of the two is required.\n"
    "Scripts are told in docs/scripts.md, the dump in docs/dump.md, the data files\n"
    "and the rest in README.md.\n"
    "\n"
    "Every command but play is headless (scripts/play.sh is the headless campaign,\n"
    "snowbound autoplay); snowbound play is the game in a desktop window.\n"
    "\n"
    "Exit status: 0 done (a run finished, a quit included; every mission won);\n"
    "2 bad arguments, a bad script or step, or a file that cannot be read or\n"
    "written; 3 autoplay or fleet-report: a mission lost or the pilot gave up;\n"
    "1 internal fault.";

constexpr const char* runFooter =
    "One of --scene NAME and --from-start is required. The script's \"at\" times are\n"
    "unscaled seconds, as --seconds and --dt are; the log's times are the game's\n"
    "scaled time. Scripts: docs/scripts.md; the dump: docs/dump.md.\n"
    "\n"
    "Exit status: 0 finished (a quit included); 2 bad arguments, a bad script or\n"
    "step, or a file that cannot be read or written; 1 internal fault.";

constexpr const char* playFooter =
    "Opens a window and plays the game in it at 60 frames a second, from the first\n"
    "screen unless --scene says otherwise; the player's keys, mouse and gamepad go\n"
    "through content/data/controls.json (F1 in the game shows the scene's table).\n"
    "Closing the window saves the preferences. The headless campaign is\n"
    "scripts/play.sh (snowbound autoplay); this is the one with a window.\n"
    "\n"
    "Exit status: 0 closed or quit; 2 no display, a build without a window, a bad\n"
    "controls table or argument, or a file that cannot be read or written; 1\n"
    "internal fault.";

constexpr const char* autoplayFooter =
    "Exit status: 0 every mission won (or won before); 3 a mission lost or the pilot\n"
    "gave up; 2 bad arguments or a file that cannot be read or written; 1 internal\n"
    "fault.";

constexpr const char* fleetReportFooter =
    "Exit status: 0 every campaign won every mission; 3 a campaign lost or missed a\n"
    "mission; 2 a file that cannot be read, a line it cannot read or a seed reported\n"
    "twice; 1 internal fault.";

// Placeholders, headings, --version and the footers, once every command is added.
void finishHelp(CLI::App& app) {
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.set_version_flag("--version", versionText(), "Print the version and exit");
    app.footer(programFooter);
    // The empty filter matters: get_subcommands({}) gives every command added, while the call
    // without an argument gives those found by a parse, of which there are none yet.
    for (CLI::App* command : app.get_subcommands({})) {
        command->group("Commands");
        // Matched by the names given to add_subcommand in parse(); a renamed command would lose
        // its footer without any error. scenes has none.
        if (command->get_name() == "run") {
            command->footer(runFooter);
        } else if (command->get_name() == "autoplay") {
            command->footer(autoplayFooter);
        } else if (command->get_name() == "play") {
            command->footer(playFooter);
        } else if (command->get_name() == "fleet-report") {
            command->footer(fleetReportFooter);
        }
    }
}

// A bare `snowbound` did nothing: the help for the reader, on stdout, and a
// failing status for the script that lost its command word.
CommandLine::Parsed noCommand(const CLI::App& app) {
    // The help goes into a field of its own, apart from the message, so the caller can send the
    // two to different streams.
    CommandLine::Parsed parsed =
        exitWith(badCommandLine, "snowbound: no command given; the commands are: run, scenes, "
                                 "autoplay, play, fleet-report\n");
    parsed.help = app.help();
    return parsed;
}

} // namespace

// Expects the program's name as the first argument, as main receives it. The steps are: declare
// every command, deal with a missing or unknown command word, let CLI11 parse, then check and hand
// over the options of the one command that was given.
CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& args) {
    CLI::App app{"Snowbound, headless: runs the game's scenes without a window (play: in one).",
                 "snowbound"};
    // At least one and at most one command, so a single branch after the parse applies and their
    // order does not matter.
    app.require_subcommand(1, 1);
    RawRun raw;
    CLI::App* run = app.add_subcommand(
        "run", "Run from one scene for a while, feed a script's steps at their times, print the "
               "log and write the final state");
    addRunOptions(*run, raw);
    CLI::App* scenes =
        app.add_subcommand("scenes", "Print the scenes in build order, one POSITION NAME a line");
    SceneListOptions sceneList;
    scenes->add_flag("--levels", sceneList.levels,
                     "Under each scene, the level indices it has content for");
    scenes->add_flag("--inputs", sceneList.inputs,
                     "Under each scene, the axes, buttons and keys it reads (each scene is built)");
    scenes
        ->add_option("--data", sceneList.folders.dataDir,
                     "Data folder the levels and scenes are read from (as for run)")
        ->type_name("DIR")
        ->check(notEmpty());
    AutoplayOptions autoplayOptions;
    RawFleet rawFleet;
    std::optional<std::string> killAt;
    CLI::App* autoplay = app.add_subcommand(
        "autoplay", "Play the snow missions in unlock order from the start screen with the "
                    "built-in pilot, resuming at the first one the store has not won; exit 0 "
                    "once all are won");
    autoplay
        ->add_option("--prefs", autoplayOptions.prefsFile,
                     "Keep the preferences in this SQLite file (default: a fresh store)")
        ->type_name("FILE")
        ->check(notEmpty());
    autoplay
        ->add_option("--events", autoplayOptions.eventsFile, "Append analytics events to this file")
        ->type_name("FILE")
        ->check(notEmpty());
    addFolderOptions(*autoplay, autoplayOptions.folders);
    addFleetOptions(*autoplay, autoplayOptions, rawFleet);
    RawPictureOptions autoplayPictures;
    addPictureOptions(*autoplay, autoplayPictures);
    // For the tests of a run killed part way: not listed in the help.
    autoplay->add_option("--kill-at", killAt)->group("");
    RawPlay rawPlay;
    CLI::App* playCommand = app.add_subcommand(
        "play", "Play the game in a desktop window with the keyboard, mouse or a gamepad (the "
                "headless campaign is autoplay)");
    addPlayOptions(*playCommand, rawPlay);
    // A positional list instead of a named option; required() makes CLI11 refuse the command when
    // no file follows it.
    std::vector<std::string> fleetReports;
    CLI::App* fleetReport = app.add_subcommand(
        "fleet-report", "Merge the JSON lines of jittered campaigns (autoplay --json) into one "
                        "table; exit 0 only if every campaign won every mission");
    fleetReport->add_option("FILE", fleetReports, "JSON-lines files, one campaign per line")
        ->type_name("FILE")
        ->required()
        ->check(notEmpty());

    finishHelp(app);
    // Covers an empty list as well as the program's name alone, so args[1] and args.front() exist
    // from here on.
    if (args.size() <= 1) {
        return noCommand(app);
    }
    // Caught ahead of CLI11 to name the commands in the message. A first word with a dash is left
    // to CLI11, or --help and --version would be refused as commands. A new command has to be
    // added to this condition, or it is turned away as unknown although it was declared above;
    // both lists of names in the messages need it too.
    if (!args[1].starts_with('-') && args[1] != "run" && args[1] != "scenes" &&
        args[1] != "autoplay" && args[1] != "play" && args[1] != "fleet-report") {
        return exitWith(badCommandLine,
                        fmt::format("snowbound: unknown command \"{}\"; the commands are: run, "
                                    "scenes, autoplay, play, fleet-report (see snowbound --help)\n",
                                    printable(args[1])));
    }
    // CLI11 takes the arguments last first, without the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) {
        // The program's name came first and is therefore last after the reversal: {"snowbound",
        // "run", "--dt", "0.1"} ends up as {"0.1", "--dt", "run"}.
        reversed.pop_back();
    }
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        // CLI11 reports --help and --version as a ParseError too, with code 0 and their text on
        // the first stream. Any other code is a real error; its text comes from the second stream
        // and its number gives way to badCommandLine.
        const int code = app.exit(error, out, err);
        return code == 0 ? exitWith(0, out.str()) : exitWith(badCommandLine, err.str());
    }
    if (fleetReport->parsed()) {
        Parsed parsed;
        parsed.fleetReports = std::move(fleetReports);
        return parsed;
    }
    if (autoplay->parsed()) {
        Parsed parsed;
        try {
            // Read before readFleet, which looks at it. The upper limit is the pilot's own bound
            // on a campaign.
            if (killAt) {
                autoplayOptions.killAt = parseNumber("--kill-at", *killAt, "a number of seconds",
                                                     0.0, Pilot::campaignBound);
            }
            readFleet(rawFleet, autoplayOptions, args.front(), parsed);
            autoplayOptions.pictures = readPictures(autoplayPictures);
            // Comes after both readers, since it needs the fleet from one and the pictures from
            // the other.
            if (parsed.fleet && (!autoplayOptions.pictures.screenshots.empty() ||
                                 autoplayOptions.pictures.movie.wanted())) {
                throw BadValue("--seeds plays many campaigns, each of which would write the same "
                               "pictures: leave out --screenshot and --movie");
            }
        } catch (const BadValue& error) {
            return exitWith(badCommandLine,
                            std::string("snowbound autoplay: ") + error.what() + "\n");
        }
        // A caller finds either fleet or autoplay set, not both, and can start whichever is there.
        if (!parsed.fleet) {
            parsed.autoplay = std::move(autoplayOptions);
        }
        return parsed;
    }
    if (playCommand->parsed()) {
        Parsed parsed;
        try {
            // Has to finish before the options are moved into parsed, as it completes them in
            // place.
            checkPlay(rawPlay);
        } catch (const BadValue& error) {
            return exitWith(badCommandLine, std::string("snowbound play: ") + error.what() + "\n");
        }
        parsed.play = std::move(rawPlay.options);
        return parsed;
    }
    if (scenes->parsed()) {
        Parsed parsed;
        // Nothing to check: scenes takes flags and a folder that CLI11 has already validated.
        parsed.scenes = sceneList;
        return parsed;
    }
    try {
        // The last command left is run, as exactly one was parsed and the other four have
        // returned. Its checks wait until here because raw is declared for every command line, and
        // checkStart would refuse the empty one of another command.
        checkRun(raw);
    } catch (const BadValue& error) {
        return exitWith(badCommandLine, std::string("snowbound run: ") + error.what() + "\n");
    }
    Parsed parsed;
    parsed.run = std::move(raw.options);
    return parsed;
}

} // namespace app
