#include "app/Autoplay.h"

#include "app/FileOptions.h"
#include "app/FleetReport.h"
#include "app/LostEvents.h"
#include "app/Pilot.h"
#include "app/Printable.h"
#include "app/Screenshots.h"

#include "content/DataFolder.h"
#include "content/LevelScripts.h"
#include "engine/app/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/state/SavedKeys.h"
#include "kits/analytics_sdk/Analytics.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace app {
namespace {

constexpr int badInput = 2;
constexpr int notAllWon = 3;

// A store whose damaged rows were dropped, or one moved aside whole, is
// played on with a warning, as `run` does: the file as found is kept.
std::unique_ptr<eng::Preferences> openStore(const AutoplayOptions& options, std::ostream& err) {
    if (options.prefsFile.empty()) {
        return std::make_unique<eng::Preferences>();
    }
    eng::Preferences::Opened opened = eng::Preferences::openFile(options.prefsFile);
    if (!opened.problem.empty()) {
        err << "warning: " << opened.problem << '\n';
    }
    return std::move(opened.prefs);
}

// The level of each card, in unlock order, from the run's data folder.
std::vector<int> campaignCards(const GameFolders& folders) {
    content::DataFolder::use(folders.dataDir);
    return content::snowCampaignLevels();
}

// The campaign as the store has it: the mission to play first, from 1 (the
// level list raises a "Tank1" of 0 or less to 1, and has opened the cards up
// to "Tank1").
struct Progress {
    int tank1 = 0;
    int firstMission = 1;
};

Progress progressIn(const eng::Preferences& prefs) {
    const int tank1 = prefs.getInt(SavedKeys::Tank1);
    return Progress{tank1, std::max(1, tank1)};
}

// The pilot's reason for stopping short, with the last lines the game logged
// in that scene; or a quit that came before the campaign ended.
void reportStop(const Pilot& pilot, bool engineRunning, std::ostream& err) {
    if (!pilot.gaveUp().empty()) {
        err << "snowbound autoplay: gave up: " << pilot.gaveUp() << '\n';
        if (!pilot.lastLogLines().empty()) {
            err << "snowbound autoplay: the last lines the game logged in that scene:\n";
        }
        for (const std::string& line : pilot.lastLogLines()) {
            err << "  " << line << '\n';
        }
    } else if (!engineRunning && !pilot.over()) {
        err << "snowbound autoplay: the game quit before the campaign ended\n";
    }
    err << std::flush;
}

void printTable(const std::vector<PlayedMission>& missions, const Progress& progress,
                std::size_t cards, double simulated, double real, std::ostream& out) {
    out << "-- campaign: " << missions.size() << " of " << cards << " missions played";
    if (progress.firstMission > 1) {
        out << ", resumed at mission " << progress.firstMission;
    }
    out << "\n-- mission  level  outcome  seconds  Tank1\n";
    for (const PlayedMission& m : missions) {
        out << fmt::format("-- {:>7}  {:>5}  {:>7}  {:>7.1f}  {:>5}\n", m.number, m.level,
                           m.won ? "won" : "lost", m.seconds, m.tank1);
    }
    out << fmt::format("-- {:.1f} simulated seconds in {:.2f} s of real time ({:.0f}x)\n",
                       simulated, real, real > 0.0 ? simulated / real : 0.0)
        << std::flush;
}

// A scene the campaign came to could not be built (its data is wrong): the
// campaign stops there rather than play a half-built scene.
std::string failedBuildMessage(const eng::FailedBuild& failed, double at) {
    return fmt::format("scene \"{}\" failed to build: {}; the campaign stopped as it loaded, at "
                       "{:.3f} s",
                       failed.scene, failed.problem, at);
}

// The test hook: the process ends at once, with nothing written or flushed,
// as it would under kill -9.
void killWhenDue(const std::optional<double>& killAt, double now) {
    if (killAt && now >= *killAt) {
        std::raise(SIGKILL);
    }
}

// Whether the store's campaign is won already; says so when it is.
bool alreadyWon(const Progress& progress, const std::vector<int>& cards, std::ostream& out) {
    if (progress.firstMission <= static_cast<int>(cards.size())) {
        return false;
    }
    out << fmt::format("the snow campaign is already won: all {} missions (\"Tank1\" = {}); "
                       "nothing is left to play\n",
                       cards.size(), progress.tank1)
        << std::flush;
    return true;
}

void announceResume(const Progress& progress, const std::vector<int>& cards, std::ostream& out) {
    if (progress.firstMission == 1) {
        return;
    }
    out << fmt::format("resuming at mission {} of {} (level {}, \"Tank1\" = {})\n",
                       progress.firstMission, cards.size(),
                       cards[static_cast<std::size_t>(progress.firstMission - 1)], progress.tank1)
        << std::flush;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

FleetCampaign campaignLine(const AutoplayOptions& options,
                           const std::vector<PlayedMission>& missions, double simulated,
                           double wall, int exitCode, std::string problem) {
    FleetCampaign campaign;
    campaign.seed = options.jitter.value_or(0);
    for (const PlayedMission& m : missions) {
        campaign.missions.push_back({m.level, m.won, m.seconds, m.wall});
    }
    campaign.simulated = simulated;
    campaign.wall = wall;
    campaign.cpu = cpuSeconds();
    campaign.exitCode = exitCode;
    campaign.problem = std::move(problem);
    return campaign;
}

// The campaign as one JSON line, for the fleet's table; false when the file
// did not take it.
bool writeCampaignLine(const std::string& file, const FleetCampaign& campaign) {
    std::ofstream out(file, std::ios::trunc);
    out << FleetReport::jsonLine(campaign) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

Autoplay::Autoplay(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
                   StartupBuilder startup)
    : scenes_(std::move(scenes)), startup_(std::move(startup)), out_(out), err_(err) {}

struct Autoplay::Played {
    std::vector<PlayedMission> missions;
    bool wonCampaign = false;
    double simulated = 0.0;
    std::string problem;      // why the campaign stopped short, when it did
    bool failedBuild = false; // a scene's data could not be built: bad input
};

Autoplay::Played Autoplay::playCampaign(eng::Preferences& prefs, const AutoplayOptions& options,
                                        const std::vector<int>& cards, Screenshots& shots) {
    eng::EngineSettings settings;
    settings.stopOnFailedBuild = true;
    eng::Engine engine(scenes_, settings, &prefs);
    applyGameFolders(options.folders, engine.application());
    if (startup_) {
        engine.onStartup(startup_);
    }
    Pilot pilot(engine, cards, out_, err_, options.jitter);
    engine.loadScene(0);
    engine.frame();
    shots.takeDue(engine);
    std::string problem;
    try {
        // The pilot records a mission's outcome as it looks at the next frame.
        std::size_t missionsOver = 0;
        const auto noteMissions = [&] {
            if (pilot.missions().size() > missionsOver) {
                missionsOver = pilot.missions().size();
                shots.milestone(fmt::format("mission {} of {} over", pilot.missions().back().number,
                                            cards.size()));
            }
        };
        while (pilot.before(engine.time().unscaledTime) && engine.running()) {
            noteMissions();
            killWhenDue(options.killAt, engine.time().unscaledTime);
            engine.frame();
            shots.takeDue(engine);
        }
        noteMissions();
        if (const std::optional<eng::FailedBuild>& failed = engine.failedBuild()) {
            problem = failedBuildMessage(*failed, engine.time().unscaledTime);
            err_ << "snowbound autoplay: " << problem << '\n' << std::flush;
        } else {
            reportStop(pilot, engine.running(), err_);
            problem = pilot.gaveUp();
        }
    } catch (const std::exception& error) {
        err_ << "snowbound autoplay: " << error.what() << '\n';
        problem = error.what();
    }
    return Played{pilot.missions(), pilot.wonCampaign(), engine.time().unscaledTime,
                  std::move(problem), engine.failedBuild().has_value()};
}

int Autoplay::run(const AutoplayOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<eng::Preferences> prefs;
    std::vector<int> cards;
    std::unique_ptr<Screenshots> shots;
    try {
        checkGameFolders(options.folders);
        FileOptions::check(FileOptions::of(options));
        prefs = openStore(options, err_);
        cards = campaignCards(options.folders);
        shots = std::make_unique<Screenshots>(options.pictures, &err_);
    } catch (const std::exception& error) {
        err_ << "snowbound autoplay: " << error.what() << '\n';
        return badInput;
    }
    const Progress progress = progressIn(*prefs);
    if (alreadyWon(progress, cards, out_)) {
        return 0;
    }
    announceResume(progress, cards, out_);
    if (!options.eventsFile.empty()) {
        kits::analytics_sdk::Analytics::setEventsFile(options.eventsFile);
    }
    const Played played = playCampaign(*prefs, options, cards, *shots);
    const std::vector<std::string> pictureProblems = shots->finish(played.simulated);
    const std::optional<std::string> unsaved = prefs->close();
    if (unsaved) {
        err_ << "snowbound autoplay: " << *unsaved << '\n';
    }
    const std::optional<std::string> lostEvents = lostEventsMessage(options.eventsFile);
    if (!options.eventsFile.empty()) {
        kits::analytics_sdk::Analytics::setEventsFile("");
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    printTable(played.missions, progress, cards.size(), played.simulated, real, out_);
    if (lostEvents) {
        err_ << "snowbound autoplay: " << *lostEvents << '\n';
    }
    for (const std::string& problem : pictureProblems) {
        err_ << "snowbound autoplay: " << problem << '\n';
    }
    const bool badFiles = unsaved || lostEvents || played.failedBuild || !pictureProblems.empty();
    const int exitCode = badFiles ? badInput : played.wonCampaign ? 0 : notAllWon;
    if (!options.jsonFile.empty() &&
        !writeCampaignLine(options.jsonFile,
                           campaignLine(options, played.missions, played.simulated, real, exitCode,
                                        played.problem))) {
        err_ << fmt::format("snowbound autoplay: the campaign's line was not written to \"{}\"\n",
                            printable(options.jsonFile));
        return badInput;
    }
    return exitCode;
}

} // namespace app
