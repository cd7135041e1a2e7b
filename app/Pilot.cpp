#include "app/Pilot.h"

#include "app/AxisRouting.h"
#include "app/Jitter.h"
#include "app/LogPrinter.h"
#include "app/Printable.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"

#include "content/LevelScripts.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionOneSelection.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

namespace app {
namespace {

// Each mission gets a hand of its own, so two missions of one campaign are
// not played with the same perturbation.
std::uint64_t missionSeed(std::uint64_t seed, int level) {
    return seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(level + 1));
}

constexpr int lineUps = 3;
constexpr double pause = 0.5;             // seconds between two presses, as a player would
constexpr double successDialogWait = 1.0; // seconds the success dialog shows before Next
constexpr std::size_t logLinesKept = 5;   // log lines reported with a scene given up on

} // namespace

Pilot::Pilot(eng::Engine& engine, std::vector<int> cardLevels, std::ostream& out,
             std::ostream& warnings, std::optional<std::uint64_t> jitter)
    : engine_(engine), cardLevels_(std::move(cardLevels)), out_(out), warnings_(warnings),
      jitter_(jitter) {}

Pilot::~Pilot() = default;

bool Pilot::before(double now) {
    now_ = now;
    const eng::Scene* scene = engine_.activeScene();
    if (scene == nullptr) {
        giveUp("no scene is loaded");
        return false;
    }
    enter(*scene);
    act(scene->name());
    checkBounds();
    logSeen_ = eng::Debug::sink().entries().size();
    return !over_;
}

bool Pilot::wonCampaign() const {
    return !missions_.empty() && missions_.back().number == cardCount() &&
           std::all_of(missions_.begin(), missions_.end(),
                       [](const PlayedMission& m) { return m.won; });
}

// A new scene (or a new load of one) starts a new visit, and its bound. Its
// log starts with the frame it loaded in.
void Pilot::enter(const eng::Scene& scene) {
    if (&scene == visit_.scene && scene.name() == visit_.name) {
        return;
    }
    visit_ = Visit{&scene, scene.name(), now_, logSeen_, ""};
}

void Pilot::act(const std::string& scene) {
    if (scene == SceneNames::Start) {
        agreeToAds();
    } else if (scene == SceneNames::MainMenu) {
        waitFor("the main menu's Play button to open the mode list");
        press("Canvas/PlayBtn");
    } else if (scene == SceneNames::ModeList) {
        waitFor("the mode list's snow missions entry to open the level list");
        press(active("Canvas/scroll") ? "Canvas/scroll/Entry0" : "Canvas/missions");
    } else if (scene == SceneNames::LevelList) {
        chooseMission();
    } else if (scene == SceneNames::SnowGameplay) {
        playMission();
    } else {
        waitFor("a scene of no snow mission to move on");
    }
}

void Pilot::checkBounds() {
    if (over_) {
        return;
    }
    if (now_ > campaignBound) {
        giveUp(fmt::format("the campaign did not end within {:.0f} simulated seconds; in scene "
                           "\"{}\" the pilot was waiting for {}",
                           campaignBound, visit_.name, visit_.waitingFor));
        return;
    }
    const double bound = visit_.name == SceneNames::SnowGameplay ? missionBound : menuBound;
    if (now_ - visit_.since > bound) {
        giveUp(fmt::format("scene \"{}\" did not move on within {:.0f} simulated seconds; the "
                           "pilot was waiting for {}",
                           visit_.name, bound, visit_.waitingFor));
    }
}

// Keeps the reason and the last lines the game logged in the scene.
void Pilot::giveUp(std::string reason) {
    over_ = true;
    gaveUp_ = std::move(reason);
    const std::vector<eng::LogEntry>& log = eng::Debug::sink().entries();
    const std::size_t inScene = log.size() - std::min(visit_.logFrom, log.size());
    for (std::size_t i = log.size() - std::min(inScene, logLinesKept); i < log.size(); ++i) {
        lastLogLines_.push_back(LogPrinter::format(log[i]));
    }
}

eng::GameObject* Pilot::find(const std::string& path) const {
    return engine_.activeScene()->findByPath(path);
}

bool Pilot::active(const std::string& path) const {
    const eng::GameObject* o = find(path);
    return o != nullptr && o->activeInHierarchy();
}

// Presses a button once the last press is `pause` seconds old; true when
// it took the press.
bool Pilot::press(const std::string& path) {
    if (now_ < nextPressAt_) {
        return false;
    }
    eng::GameObject* o = find(path);
    eng::Button* button = o != nullptr ? o->getComponent<eng::Button>() : nullptr;
    if (button == nullptr || !button->click()) {
        return false;
    }
    nextPressAt_ = now_ + pause;
    return true;
}

// On a first run the consent panel shows once its picture has loaded: tick,
// then OK; the splash and the main menu follow by themselves.
void Pilot::agreeToAds() {
    if (active("Canvas/consenttad_tickpanel")) {
        waitFor("the consent panel to take OK");
        press("Canvas/consenttad_tickpanel/OkBtn");
    } else if (active("Canvas/consentad_untickpanel")) {
        waitFor("the consent panel to take the tick");
        press("Canvas/consentad_untickpanel/TickBtn");
    } else if (active("Canvas/UserSplash")) {
        waitFor("the main menu to follow the splash");
    } else {
        waitFor("the consent panel to show (it shows once its picture has loaded from the "
                "streaming-assets folder)");
    }
}

// The newest unlocked card: the carousel turned right to it, chosen, and its
// line-up's Play pressed.
void Pilot::chooseMission() {
    player_.reset();
    if (active("Canvas/loading")) {
        waitFor("the loading bar to fill and \"Snow_GP\" to load");
        return;
    }
    for (int i = 0; i < lineUps; ++i) {
        const std::string play = fmt::format("Canvas/VehicleSelection/VehicleSet{}/PlayBtn", i);
        if (active(play)) {
            waitFor(fmt::format("the line-up's Play button to start {}", missionName(chosenCard_)));
            press(play);
            return;
        }
    }
    chooseNewestCard();
}

// The newest card is the one after the last won; a run with none left to
// choose, or whose last win opened nothing, gives up.
void Pilot::chooseNewestCard() {
    const int tank1 = eng::PlayerPrefs::getInt(SavedKeys::Tank1);
    const int newest = std::max(1, tank1) - 1;
    if (newest >= cardCount()) {
        giveUp(fmt::format("the level list has every card open (\"Tank1\" = {}): no mission is "
                           "left to play",
                           tank1));
        return;
    }
    if (newest <= lastWonCard_) {
        giveUp(fmt::format("{} was won but the level list opened no further card (\"Tank1\" = {})",
                           missionName(lastWonCard_), tank1));
        return;
    }
    const eng::GameObject* holder = find("LevelList");
    const auto* list = holder != nullptr ? holder->getComponent<MissionOneSelection>() : nullptr;
    if (list == nullptr) {
        waitFor("the level list's carousel (LevelList) to appear");
        return;
    }
    if (list->shownCard() != newest) {
        waitFor(fmt::format("the level list to show the card of {}", missionName(newest)));
        press("Canvas/LevelSelection/RightBtn");
        return;
    }
    waitFor(fmt::format("the card of {} to open its line-up", missionName(newest)));
    if (press(fmt::format("Canvas/LevelSelection/Card{}", newest))) {
        chosenCard_ = newest;
        startedAt_ = now_;
        startedWall_ = std::chrono::steady_clock::now();
    }
}

std::string Pilot::missionName(int card) const {
    if (card < 0 || card >= cardCount()) {
        return "the chosen mission";
    }
    return fmt::format("mission {} (level {})", card + 1,
                       cardLevels_[static_cast<std::size_t>(card)]);
}

void Pilot::playMission() {
    if (!player_) {
        arrive();
    }
    if (active("Canvas/successPanel")) {
        finish(true);
        waitFor("the success dialog's Next to return to the level list");
        if (now_ >= endedAt_ + successDialogWait) {
            press("Canvas/successPanel/ContinueBtn");
        }
        return;
    }
    if (active("Canvas/failedPanel")) {
        finish(false);
        return;
    }
    waitFor(fmt::format("{} to end in its success or failure dialog", missionName(chosenCard_)));
    player_->applyDue(now_);
}

// The mission's recorded inputs, timed from its arrival in the scene.
void Pilot::arrive() {
    const int level = GlobalScripts::CurrLevelIndex;
    recording_ = Script::load(content::levelScriptPath(level)).steps();
    if (jitter_) {
        recording_ = jittered(std::move(recording_), missionSeed(*jitter_, level));
    }
    std::vector<ScriptStep> steps = recording_;
    for (ScriptStep& step : steps) {
        step.at += now_;
    }
    player_ = std::make_unique<ScriptPlayer>(std::move(steps), engine_, warnings_);
    finished_ = false;
    mission_ = PlayedMission{};
    mission_.number = chosenCard_ + 1;
    mission_.level = level;
}

void Pilot::finish(bool won) {
    if (finished_) {
        return;
    }
    finished_ = true;
    endedAt_ = now_;
    player_->reportUnreadAxes(now_);
    letGoOfInputs();
    if (const eng::GameObject* line = find("Canvas/Statement")) {
        mission_.statement = line->getComponent<eng::Text>()->text;
    }
    mission_.won = won;
    mission_.seconds = now_ - startedAt_;
    mission_.wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startedWall_).count();
    mission_.tank1 = eng::PlayerPrefs::getInt(SavedKeys::Tank1);
    missions_.push_back(mission_);
    out_ << fmt::format("mission {}: level {} \"{}\": {} after {:.1f} s, Tank1 = {}\n",
                        mission_.number, mission_.level, printable(mission_.statement),
                        won ? "won" : "lost", mission_.seconds, mission_.tank1)
         << std::flush;
    if (won) {
        lastWonCard_ = chosenCard_;
    }
    over_ = !won || mission_.number == cardCount();
}

// A player's hands leave the controls when the dialog shows: every axis the
// recording held goes back to rest and every key and button it held is let
// go, so nothing of this mission drives the next one.
void Pilot::letGoOfInputs() {
    AxisRouting axes(engine_.input());
    for (const ScriptStep& step : recording_) {
        if (const auto* axis = std::get_if<AxisAction>(&step.action)) {
            axes.hold(AxisAction{axis->axis, 0.0f, axis->source, std::nullopt});
        } else if (const auto* key = std::get_if<KeyAction>(&step.action)) {
            engine_.input().releaseKey(key->key);
        } else if (const auto* button = std::get_if<ButtonAction>(&step.action)) {
            engine_.input().releaseButton(button->button);
        }
    }
}

} // namespace app
