/*
 * Runs a carousel of level cards whose choice leads to a vehicle line-up and then to a timed scene
 * load. Start settles the saved counter first, because that step can move the card position that
 * the first card is then taken from. The chosen index goes into GlobalScripts::CurrLevelIndex, and
 * Play loads the scene without passing a level, so the choice must come before it. The loading
 * runs as a routine across frames and exposes its operation through sceneLoad_.
 */
#include "game/menus/MissionOneSelection.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "game/flow/CustomAnalytics.h"
#include "game/menus/MenuScreen.h"
#include "game/state/GlobalScripts.h"
#include "game/state/MissionKinds.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"

#include <cmath>
#include <string>

namespace {
constexpr int MostOpenLevels = 10;
constexpr float BarFillPerSecond = 0.1f;
constexpr float LoadReadyProgress = 0.9f;

// "<size=35>{0}%</size>", {0} the whole percent, halves rounded away from zero.
std::string loadingCaption(float fraction) {
    // A fraction of 0.125 gives 12.5 and shows as 13%.
    const long percent = std::lround(static_cast<double>(fraction) * 100.0);
    return "<size=35>" + std::to_string(percent) + "%</size>";
}

// The vehicle line-up shown after choosing a level: that of the machine the
// level has the player work; -1 for none.
int vehicleSetFor(int level) {
    switch (MissionKinds::worked(level)) {
    case Machine::Loader:
        return 0;
    case Machine::Truck:
        return 1;
    case Machine::Excavator:
        return 2;
    case Machine::None:
        break;
    }
    return -1;
}
} // namespace

void MissionOneSelection::start() {
    // The gameplay scene may have left time frozen.
    eng::Time::setTimeScale(1.0f);
    openLevelCounter();
    reportBadCards(*this, levelsContent, true);
    showFirstCard();
}

void MissionOneSelection::openLevelCounter() {
    const int stored = eng::PlayerPrefs::getInt(SavedKeys::Tank1);
    // Zero or less becomes 1, and 1 to 9 stay as stored. 10 itself also takes the second branch,
    // so at the full count the carousel restarts at card 0.
    if (stored <= 0) {
        eng::PlayerPrefs::setInt(SavedKeys::Tank1, 1);
    } else if (stored > MostOpenLevels - 1) {
        eng::PlayerPrefs::setInt(SavedKeys::Tank1, MostOpenLevels);
        GlobalScripts::tweenCheck = 0;
    }
    levelOpen = eng::PlayerPrefs::getInt(SavedKeys::Tank1);
}

void MissionOneSelection::showFirstCard() {
    if (GlobalScripts::tweenCheck < 0 || GlobalScripts::tweenCheck >= cardCount()) {
        GlobalScripts::tweenCheck = 0;
    }
    index = GlobalScripts::tweenCheck;
    setCardShown(index, true);
}

void MissionOneSelection::update() {
    // Applied again each frame from the count read at start; a counter saved later is not picked
    // up here until start runs again.
    unlockCards(levelsContent, levelOpen);
}

void MissionOneSelection::setCardShown(int card, bool shown) {
    if (card >= 0 && card < cardCount()) {
        if (eng::GameObject* object = levelsContent[static_cast<std::size_t>(card)].get()) {
            object->setActive(shown);
        }
    }
}

bool MissionOneSelection::moveCarousel(int step) {
    // Also keeps the remainder below from dividing by zero.
    if (levelsContent.empty()) {
        reportScreenError(*this, "no level cards to show");
        return false;
    }
    setCardShown(index, false);
    // C++ remainders keep the sign, hence the added count: with 10 cards, stepping left from 0
    // gives -1, then 9, and stepping right from 9 gives 0.
    index = ((index + step) % cardCount() + cardCount()) % cardCount();
    setCardShown(index, true);
    // Remembered outside the screen, so the next start opens on this card unless the counter step
    // resets it.
    GlobalScripts::tweenCheck = index;
    return true;
}

void MissionOneSelection::ClickLeft() {
    playClick(*this, buttonSound);
    if (moveCarousel(-1)) {
        eng::Debug::log("value" + std::to_string(GlobalScripts::tweenCheck));
    }
}

void MissionOneSelection::ClickRight() {
    playClick(*this, buttonSound);
    moveCarousel(+1);
}

void MissionOneSelection::levels(int n) {
    playClick(*this, buttonSound);
    GlobalScripts::CurrLevelIndex = n;
    CustomAnalytics::logLevelStarted("Level", std::to_string(n));
    VehicleSelection->setActive(true);
    LevelSelection->setActive(false);
    eng::Debug::log("num " + std::to_string(n));
    // A level with no machine yields -1: the vehicle screen still opens, but no line-up is
    // switched on here.
    if (const int set = vehicleSetFor(n); set >= 0) {
        showVehicleSet(set);
    }
}

void MissionOneSelection::showVehicleSet(int set) {
    if (set >= static_cast<int>(VehicleSets.size()) ||
        !VehicleSets[static_cast<std::size_t>(set)]) {
        reportScreenError(*this, "vehicle line-up " + std::to_string(set) + " is not set");
        return;
    }
    VehicleSets[static_cast<std::size_t>(set)]->setActive(true);
}

void MissionOneSelection::Play() {
    playClick(*this, buttonSound);
    startRoutine(loadGameplay());
}

// Loads the gameplay scene with its activation held back, while the bar fills
// at 0.1 a second of game time; the scene switches once the load is ready and
// the bar is full, whichever comes last.
eng::Routine MissionOneSelection::loadGameplay() {
    button_back->setActive(false);
    loading->setActive(true);
    back->setActive(false);
    co_await eng::NextFrame{};

    eng::AsyncOperation& load = eng::SceneManager::loadSceneAsync(SceneNames::SnowGameplay);
    // Set before the loop first yields, so the scene cannot switch while the bar is still filling.
    load.allowSceneActivation = false;
    sceneLoad_ = &load;
    while (!load.isDone()) {
        eng::Slider& bar = *loadingslider;
        // At a frame of 0.02 s the bar gains 0.002; with frozen time it would gain nothing and the
        // load would not be released.
        bar.setValue(bar.value() + BarFillPerSecond * eng::Time::deltaTime());
        loadingtext->text = loadingCaption(bar.value());
        if (load.progress() >= LoadReadyProgress && bar.value() == 1.0f) {
            load.allowSceneActivation = true;
        }
        co_await eng::NextFrame{};
    }
    // Cleared so that sceneLoad() reports no load once the loop ends.
    sceneLoad_ = nullptr;
}

void MissionOneSelection::OnBtnBack() {
    CustomAnalytics::logLevelStarted("Select", "Back");
    playClick(*this, buttonSound);
    loadSceneBeside(*this, -1);
}

const eng::Operations& MissionOneSelection::operations() const {
    using Self = MissionOneSelection;
    static const eng::Operations table{
        eng::operation<&Self::ClickLeft>(), eng::operation<&Self::ClickRight>(),
        eng::operation<&Self::levels>(),    eng::operation<&Self::Play>(),
        eng::operation<&Self::OnBtnBack>(), eng::operation<&Self::VehicleSelectionFun>(),
    };
    return table;
}
