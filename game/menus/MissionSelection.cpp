/*
 * Drives the mode list from the saved count of open entries and prepares the gameplay scene
 * through shared state. Awake settles the count, and update reapplies it to the buttons. Free
 * battle writes mode, level index and environment, then shows the overlay and schedules NextScene,
 * which carries only a scene name. Weather choices are saved without loading anything, while
 * ChangeScene and the back button request their load at once.
 */
#include "game/menus/MissionSelection.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "game/menus/MenuScreen.h"
#include "game/state/Activation.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"

namespace {
// The variable serves only its initialiser, which registers the reset of statics that no single
// screen instance owns.
const bool registered = eng::Statics::registerReset([] {
    MissionSelection::levelLoaded.clear();
    MissionSelection::levelloadedNo = 0;
    MissionSelection::exitClass = false;
    MissionSelection::exitClassObject = nullptr;
});

constexpr int MissionsMode = 0;
constexpr int FreeBattleMode = 2;
constexpr int FreeBattleLevel = 10;
constexpr int FreeBattleEnvironment = 3;
constexpr float LoadingWait = 10.0f;
constexpr int MostOpenEntries = 3;

void logStored(std::string_view key) {
    eng::Debug::log(std::to_string(eng::PlayerPrefs::getInt(key)));
}
} // namespace

void MissionSelection::awake() {
    const int stored = eng::PlayerPrefs::getInt(SavedKeys::LevelOpen);
    eng::Debug::log("Levlssss" + std::to_string(stored));
    if (stored <= 0) {
        eng::PlayerPrefs::setInt(SavedKeys::LevelOpen, 1);
    }
    // Both tests use the value read first, so at most one write happens: 0 becomes 1, 2 stays, and
    // 3 or 7 ends as 3.
    if (stored > MostOpenEntries - 1) {
        eng::PlayerPrefs::setInt(SavedKeys::LevelOpen, MostOpenEntries);
    }
    levelOpen = eng::PlayerPrefs::getInt(SavedKeys::LevelOpen);
    eng::Debug::log(std::to_string(levelOpen));
}

void MissionSelection::start() {
    eng::Time::setTimeScale(1.0f);
    // Puts the mode back to 0 each time the list starts, so an earlier free battle's 2 does not
    // carry over.
    eng::PlayerPrefs::setInt(SavedKeys::Mode, MissionsMode);
    reportBadCards(*this, levelsContent, false);
}

void MissionSelection::update() {
    enableButtons(levelsContent, levelOpen);
}

void MissionSelection::Missions() {
    playClick(*this, buttonSound);
    scroll->setActive(true);
    missions->setActive(false);
    freebattle->setActive(false);
}

void MissionSelection::FreeBattle() {
    playClick(*this, buttonSound);
    eng::PlayerPrefs::setInt(SavedKeys::Mode, FreeBattleMode);
    GlobalScripts::CurrLevelIndex = FreeBattleLevel;
    eng::PlayerPrefs::setInt(SavedKeys::Enviroment, FreeBattleEnvironment);
    OnLoading1();
    logStored(SavedKeys::Mode);
}

void MissionSelection::OnLoading1() {
    missions->setActive(false);
    freebattle->setActive(false);
    bg->setActive(false);
    scroll->setActive(false);
    btns->setActive(false);
    // The one optional entry; the references switched directly above must be set.
    setActiveIfAssigned(aircombat, false);
    loading->setActive(true);
    // Returns at once; the load follows when the wait has run out.
    invoke<&MissionSelection::NextScene>(LoadingWait);
}

void MissionSelection::NextScene() {
    loadSceneNamed(*this, SceneNames::SnowGameplay);
}

void MissionSelection::SelectWeather(int sneneNumber) {
    playClick(*this, buttonSound);
    eng::PlayerPrefs::setInt(SavedKeys::Enviroment, sneneNumber);
    logStored(SavedKeys::Enviroment);
}

void MissionSelection::ChangeScene(std::string_view sceneName) {
    playClick(*this, buttonSound);
    // Copied into an owned string, since a view does not keep its characters alive. The name is
    // recorded before the load is tried, so it stays even if the build order lacks the scene.
    levelLoaded = std::string(sceneName);
    loadSceneNamed(*this, sceneName);
}

void MissionSelection::OnBtnBack() {
    playClick(*this, buttonSound);
    loadSceneBeside(*this, -1);
}

const eng::Operations& MissionSelection::operations() const {
    using Self = MissionSelection;
    static const eng::Operations table{
        eng::operation<&Self::Missions>(),      eng::operation<&Self::FreeBattle>(),
        eng::operation<&Self::OnLoading1>(),    eng::operation<&Self::NextScene>(),
        eng::operation<&Self::SelectWeather>(), eng::operation<&Self::ChangeScene>(),
        eng::operation<&Self::OnBtnBack>(),
    };
    return table;
}
