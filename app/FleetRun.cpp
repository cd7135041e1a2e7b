/*
 * Plays a range of seeds as child processes and gathers their results in one FleetReport, or
 * builds the same table from files written earlier. run checks the folders and opens the JSON file
 * first, then alternates between filling free places through startCampaign and waiting for a child
 * to end. outcome turns an ended child into a campaign from the files it left in the scratch
 * folder, so that folder has to last until the children are done. Failures are written to the
 * error stream and become an exit status.
 */
#include "app/FleetRun.h"

#include "app/FleetReport.h"
#include "app/OutputPath.h"
#include "app/Printable.h"
#include "app/ScratchFolder.h"

#include "content/DataFolder.h"
#include "content/LevelScripts.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int badInput = 2;
constexpr int notAllWon = 3;

// A type of its own, so that run can catch a failed start alone while campaigns are still going
// and let other errors through.
class CannotStart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The link names the running binary itself. posix_spawn does not search PATH, so a bare argv[0]
// would be looked up in the current folder.
std::string thisProgram(const std::string& fallback) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fallback : self.string();
}

// One campaign process: its output goes to a log beside its report.
pid_t startCampaign(const FleetOptions& options, const std::string& program,
                    const ScratchFolder& scratch, std::uint64_t seed) {
    // The seed names the files, so campaigns running side by side do not share preferences,
    // reports or logs.
    std::vector<std::string> args = {
        program,    "autoplay",
        "--jitter", std::to_string(seed),
        "--prefs",  scratch.file(fmt::format("{}.db", seed)).string(),
        "--json",   scratch.file(fmt::format("{}.jsonl", seed)).string()};
    args.insert(args.end(), options.childArgs.begin(), options.childArgs.end());
    // The pointers lead into the strings of args, which must therefore not change until the spawn;
    // the closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string log = scratch.file(fmt::format("{}.log", seed)).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added. stdout must already lead to the log here, or stderr
    // would go to the parent's stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // The error number is returned, not left in errno. actions is destroyed before the test so
    // that a failed start frees it too.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw CannotStart(fmt::format("cannot start a campaign ({}): {}", printable(program),
                                      std::generic_category().message(error)));
    }
    return pid;
}

// Gives an empty text when the file is missing or has no text, and passes over blank lines at the
// end.
std::string lastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
}

// What the campaign reported, or, when it could not report, what became of it.
FleetCampaign outcome(const ScratchFolder& scratch, std::uint64_t seed, int status) {
    std::ifstream report(scratch.file(fmt::format("{}.jsonl", seed)));
    std::string line;
    if (std::getline(report, line)) {
        try {
            return FleetReport::parseLine(line,
                                          scratch.file(fmt::format("{}.jsonl", seed)).string(), 1);
        } catch (const FleetReport::BadLine&) {
            // Reported as a campaign that could not report, below.
        }
    }
    // Its list of missions stays empty, so the table shows this seed as not having reached any of
    // them.
    FleetCampaign failed;
    failed.seed = seed;
    // waitpid is called without options, so a child it reports has either exited or been killed. A
    // kill is coded as shells do: signal 9 gives 137.
    failed.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string how = WIFEXITED(status)
                                ? fmt::format("exited with status {}", WEXITSTATUS(status))
                                : fmt::format("killed by signal {}", WTERMSIG(status));
    failed.problem = fmt::format("{} without a report; its last line: {}", how,
                                 lastLine(scratch.file(fmt::format("{}.log", seed))));
    return failed;
}

} // namespace

// firstSeed must not be above lastSeed, as starting ends when next equals lastSeed, and jobs must
// be at least 1, as 0 starts nothing.
int FleetRun::run(const FleetOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    const std::string program = thisProgram(options.executable);
    int missions = 0;
    try {
        // Checked here once, so a bad folder is reported before a campaign starts. The levels are
        // counted after the data folder is set, since they are read from there.
        checkGameFolders(options.folders);
        content::DataFolder::use(options.folders.dataDir);
        missions = static_cast<int>(content::snowCampaignLevels().size());
    } catch (const std::exception& error) {
        err_ << "snowbound autoplay: " << error.what() << '\n';
        return badInput;
    }
    std::ofstream json;
    if (!options.jsonFile.empty()) {
        if (const std::string problem = OutputPath::problem(options.jsonFile); !problem.empty()) {
            err_ << fmt::format("snowbound autoplay: --json: cannot write the fleet report to "
                                "\"{}\": {}\n",
                                printable(options.jsonFile), problem);
            return badInput;
        }
        json.open(options.jsonFile, std::ios::trunc);
        if (!json) {
            err_ << fmt::format("snowbound autoplay: cannot write the fleet report to \"{}\"\n",
                                printable(options.jsonFile));
            return badInput;
        }
    }
    FleetReport report;
    try {
        ScratchFolder scratch("snowbound-fleet");
        std::map<pid_t, std::uint64_t> running;
        std::uint64_t next = options.firstSeed;
        bool allStarted = false;
        std::string cannotStart;
        // With seeds 1 to 5 and 2 jobs, 1 and 2 start at once; whichever ends first makes room for
        // 3, and so on. After the last start the loop goes on until running is empty.
        while (!allStarted || !running.empty()) {
            while (!allStarted && running.size() < options.jobs) {
                try {
                    running.emplace(startCampaign(options, program, scratch, next), next);
                } catch (const CannotStart& error) {
                    // The campaigns already started finish before the folder goes.
                    cannotStart = error.what();
                    allStarted = true;
                    break;
                }
                // Compared before the increment, so a range that ends at the largest 64-bit seed
                // stops there although next wraps to 0.
                allStarted = next == options.lastSeed;
                ++next;
            }
            if (running.empty()) {
                break;
            }
            int status = 0;
            const pid_t ended = waitpid(-1, &status, 0);
            if (ended < 0 && errno == EINTR) {
                continue;
            }
            if (ended < 0) {
                throw CannotStart(fmt::format("waiting for the campaigns: {}",
                                              std::generic_category().message(errno)));
            }
            const auto found = running.find(ended);
            if (found == running.end()) {
                continue;
            }
            const std::uint64_t seed = found->second;
            // The child has been collected, so the system may give its pid to a later campaign;
            // emplace would not replace an entry left behind.
            running.erase(found);
            FleetCampaign campaign = outcome(scratch, seed, status);
            if (json.is_open()) {
                // Lines follow the order in which campaigns end, not seed order. This must come
                // before add, which takes the campaign over.
                json << FleetReport::jsonLine(campaign) << '\n';
            }
            report.add(std::move(campaign), fmt::format("seed {}", seed));
        }
        if (!cannotStart.empty()) {
            throw CannotStart(cannotStart);
        }
    } catch (const std::runtime_error& error) {
        err_ << "snowbound autoplay: " << error.what() << '\n';
        return badInput;
    }
    if (json.is_open()) {
        // A write error may show only once the buffer is flushed, and the stream keeps earlier
        // errors, so one test here covers the lines of the whole run.
        json.flush();
        if (!json) {
            err_ << fmt::format(
                "snowbound autoplay: the fleet report \"{}\" was not written whole\n",
                printable(options.jsonFile));
            return badInput;
        }
    }
    report.print(out_, missions);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    out_ << fmt::format("-- {} campaigns in {:.2f} s of real time, {} at once on {} cores\n",
                        report.campaigns(), wall, options.jobs,
                        std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)))
         << std::flush;
    return report.everyMissionWon(missions) ? 0 : notAllWon;
}

// One report takes in all the files, so a seed found in two of them is refused. The table is
// printed after the last file has been read; a bad line means no table at all.
int reportFleet(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    FleetReport report;
    int missions = 0;
    try {
        content::DataFolder::use({});
        missions = static_cast<int>(content::snowCampaignLevels().size());
        for (const std::string& file : files) {
            std::ifstream in(file);
            if (!in) {
                throw FleetReport::BadLine(fmt::format("cannot read \"{}\": {}", printable(file),
                                                       std::generic_category().message(errno)));
            }
            report.read(in, file);
        }
    } catch (const std::exception& error) {
        err << "snowbound fleet-report: " << error.what() << '\n';
        return badInput;
    }
    report.print(out, missions);
    return report.everyMissionWon(missions) ? 0 : notAllWon;
}

} // namespace app
