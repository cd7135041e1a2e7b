#include "app/Autoplay.h"

#include "app/LostEvents.h"
#include "app/OutputPath.h"
#include "app/Printable.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"

#include "content/LevelScripts.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionOneSelection.h"
#include "game/state/GlobalScripts.h"
#include "kits/analytics_sdk/Analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace app {
namespace {

constexpr int snowMissions = 9;
constexpr int lineUps = 3;
constexpr double pause = 0.5;             // seconds between two presses, as a player would
constexpr double campaignLimit = 3600.0;  // simulated seconds before the pilot gives up
constexpr double successDialogWait = 1.0; // seconds the success dialog shows before Next
constexpr int badInput = 2;
constexpr int notAllWon = 3;

class BadFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flies the menus and replays each mission's recorded inputs, frame by frame.
class Pilot {
public:
    Pilot(eng::Engine& engine, std::ostream& out, std::ostream& warnings)
        : engine_(engine), out_(out), warnings_(warnings) {}

    // Acts before a frame at `now` (unscaled seconds); false once the campaign is over.
    bool before(double now) {
        now_ = now;
        const eng::Scene* scene = engine_.activeScene();
        if (scene == nullptr || now_ > campaignLimit) {
            return scene != nullptr;
        }
        const std::string& name = scene->name();
        if (name == "Splash") {
            agreeToAds();
        } else if (name == "MainMenu_Snow") {
            press("Canvas/PlayBtn");
        } else if (name == "ModeSelection") {
            press(active("Canvas/scroll") ? "Canvas/scroll/Entry0" : "Canvas/missions");
        } else if (name == "LevelSelection") {
            chooseMission();
        } else if (name == "Snow_GP") {
            playMission();
        }
        return !over_;
    }

    const std::vector<Autoplay::Mission>& missions() const { return missions_; }

private:
    eng::GameObject* find(const std::string& path) const {
        return engine_.activeScene()->findByPath(path);
    }
    bool active(const std::string& path) const {
        const eng::GameObject* o = find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // On a first run the consent panel shows once its picture has loaded:
    // tick, then OK; the splash and the main menu follow by themselves.
    void agreeToAds() {
        if (active("Canvas/consenttad_tickpanel")) {
            press("Canvas/consenttad_tickpanel/OkBtn");
        } else if (active("Canvas/consentad_untickpanel")) {
            press("Canvas/consentad_untickpanel/TickBtn");
        }
    }
    // Presses a button once the last press is `pause` seconds old.
    void press(const std::string& path) {
        if (now_ < nextPressAt_) {
            return;
        }
        eng::GameObject* o = find(path);
        eng::Button* button = o != nullptr ? o->getComponent<eng::Button>() : nullptr;
        if (button != nullptr && button->click()) {
            nextPressAt_ = now_ + pause;
        }
    }

    // The newest unlocked card: the carousel turned right to it, chosen, and
    // its line-up's Play pressed.
    void chooseMission() {
        player_.reset();
        if (active("Canvas/loading")) {
            return;
        }
        for (int i = 0; i < lineUps; ++i) {
            const std::string play = fmt::format("Canvas/VehicleSelection/VehicleSet{}/PlayBtn", i);
            if (active(play)) {
                press(play);
                return;
            }
        }
        const auto* list = find("LevelList")->getComponent<MissionOneSelection>();
        const int newest = std::max(1, eng::PlayerPrefs::getInt("Tank1")) - 1;
        if (list->shownCard() != newest) {
            press("Canvas/LevelSelection/RightBtn");
            return;
        }
        startedAt_ = now_;
        press(fmt::format("Canvas/LevelSelection/Card{}", newest));
    }

    void playMission() {
        if (!player_) {
            arrive();
        }
        if (active("Canvas/successPanel")) {
            finish(true);
            if (now_ >= wonAt_ + successDialogWait) {
                press("Canvas/successPanel/ContinueBtn");
            }
            return;
        }
        if (active("Canvas/failedPanel")) {
            finish(false);
            over_ = true;
            return;
        }
        player_->applyDue(now_);
    }

    // The mission's recorded inputs, timed from its arrival in the scene.
    void arrive() {
        const int level = GlobalScripts::CurrLevelIndex;
        std::vector<ScriptStep> steps = Script::load(content::levelScriptPath(level)).steps();
        for (ScriptStep& step : steps) {
            step.at += now_;
        }
        player_ = std::make_unique<ScriptPlayer>(std::move(steps), engine_, warnings_);
        finished_ = false;
        mission_ = Autoplay::Mission{};
        mission_.level = level;
    }

    void finish(bool won) {
        if (finished_) {
            return;
        }
        finished_ = true;
        wonAt_ = now_;
        if (const eng::GameObject* line = find("Canvas/Statement")) {
            mission_.statement = line->getComponent<eng::Text>()->text;
        }
        mission_.won = won;
        mission_.seconds = now_ - startedAt_;
        mission_.tank1 = eng::PlayerPrefs::getInt("Tank1");
        missions_.push_back(mission_);
        out_ << fmt::format("mission {}: level {} \"{}\": {} after {:.1f} s, Tank1 = {}\n",
                            missions_.size(), mission_.level, printable(mission_.statement),
                            won ? "won" : "lost", mission_.seconds, mission_.tank1)
             << std::flush;
        over_ = !won || missions_.size() == snowMissions;
    }

    eng::Engine& engine_;
    std::ostream& out_;
    std::ostream& warnings_;
    double now_ = 0.0;
    double nextPressAt_ = 0.0;
    double startedAt_ = 0.0;
    double wonAt_ = 0.0;
    bool finished_ = false;
    bool over_ = false;
    std::unique_ptr<ScriptPlayer> player_;
    Autoplay::Mission mission_;
    std::vector<Autoplay::Mission> missions_;
};

std::unique_ptr<eng::Preferences> openStore(const AutoplayOptions& options) {
    if (options.prefsFile.empty()) {
        return std::make_unique<eng::Preferences>();
    }
    if (const std::string problem = OutputPath::problem(options.prefsFile); !problem.empty()) {
        throw BadFile(fmt::format("cannot open the preferences store \"{}\": {}",
                                  printable(options.prefsFile), problem));
    }
    eng::Preferences::Opened opened = eng::Preferences::openFile(options.prefsFile);
    if (!opened.problem.empty()) {
        throw BadFile(opened.problem);
    }
    return std::move(opened.prefs);
}

void printTable(const std::vector<Autoplay::Mission>& missions, double simulated, double real,
                std::ostream& out) {
    out << "-- campaign: " << missions.size() << " of " << snowMissions << " missions played\n";
    out << "-- mission  level  outcome  seconds  Tank1\n";
    for (std::size_t i = 0; i < missions.size(); ++i) {
        const Autoplay::Mission& m = missions[i];
        out << fmt::format("-- {:>7}  {:>5}  {:>7}  {:>7.1f}  {:>5}\n", i + 1, m.level,
                           m.won ? "won" : "lost", m.seconds, m.tank1);
    }
    out << fmt::format("-- {:.1f} simulated seconds in {:.2f} s of real time ({:.0f}x)\n",
                       simulated, real, real > 0.0 ? simulated / real : 0.0)
        << std::flush;
}

} // namespace

Autoplay::Autoplay(eng::SceneRegistry scenes, std::ostream& out, std::ostream& err,
                   StartupBuilder startup)
    : scenes_(std::move(scenes)), startup_(std::move(startup)), out_(out), err_(err) {}

int Autoplay::run(const AutoplayOptions& options) {
    const auto began = std::chrono::steady_clock::now();
    std::unique_ptr<eng::Preferences> prefs;
    try {
        checkGameFolders(options.folders);
        prefs = openStore(options);
        if (!options.eventsFile.empty()) {
            if (const std::string problem = OutputPath::problem(options.eventsFile);
                !problem.empty()) {
                throw BadFile(fmt::format("cannot write the analytics events to \"{}\": {}",
                                          printable(options.eventsFile), problem));
            }
            kits::analytics_sdk::Analytics::setEventsFile(options.eventsFile);
        }
    } catch (const std::exception& error) {
        err_ << "snowbound autoplay: " << error.what() << '\n';
        return badInput;
    }
    std::vector<Mission> played;
    double simulated = 0.0;
    {
        eng::Engine engine(scenes_, {}, prefs.get());
        applyGameFolders(options.folders, engine.application());
        if (startup_) {
            engine.onStartup(startup_);
        }
        Pilot pilot(engine, out_, err_);
        engine.loadScene(0);
        engine.frame();
        try {
            while (pilot.before(engine.time().unscaledTime) && engine.running()) {
                engine.frame();
            }
        } catch (const std::exception& error) {
            err_ << "snowbound autoplay: " << error.what() << '\n';
        }
        played = pilot.missions();
        simulated = engine.time().unscaledTime;
    }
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
    printTable(played, simulated, real, out_);
    if (lostEvents) {
        err_ << "snowbound autoplay: " << *lostEvents << '\n';
    }
    if (unsaved || lostEvents) {
        return badInput;
    }
    const bool allWon =
        played.size() == snowMissions &&
        std::all_of(played.begin(), played.end(), [](const Mission& m) { return m.won; });
    return allWon ? 0 : notAllWon;
}

} // namespace app
