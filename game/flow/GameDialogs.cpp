/*
 * Turns the end or interruption of a level into panels, sounds, analytics and saved counters, and
 * freezes play through the global time scale. GameManager1 drives it: its outcome calls end in
 * Dia_Success or Dia_Failed, which share the latch diaCalled so that the first of them wins, and
 * its tap handlers combine the pause, resume, restart, home and next steps here with time scale
 * changes or scene loads. start() reopens the latch, and other code reaches the object through the
 * static instance set in awake().
 */
#include "game/flow/GameDialogs.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/flow/CustomAnalytics.h"
#include "game/flow/OwnSound.h"
#include "game/state/Activation.h"
#include "game/state/Counting.h"
#include "game/state/GlobalScripts.h"
#include "game/state/LevelParts.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/TerrainReset.h"
#include "kits/fpskit/Crosshair.h"

#include <string>

namespace {
// The constant exists only for its initializer, which registers the reset while static objects are
// being set up. These flags are static and outlast a GameDialogs object; start() clears the other
// two for a new level but leaves ads alone.
const bool registered = eng::Statics::registerReset([] {
    GameDialogs::rateUsFlag = false;
    GameDialogs::isGameOver = false;
    GameDialogs::ads = false;
});

constexpr std::string_view MainCameraTag = "MainCamera";
constexpr int LastSnowLevel = 8;

eng::AudioSource* mainCameraSource() {
    eng::GameObject* camera = eng::GameObject::findWithTag(MainCameraTag);
    return camera != nullptr ? camera->getComponent<eng::AudioSource>() : nullptr;
}
} // namespace

void GameDialogs::awake() {
    instance = this;
}

void GameDialogs::start() {
    isGameOver = false;
    diaCalled = false;
    levelStart = false;
    rateUsFlag = false;
}

// Reads the level index at the moment of the call, so a caller that also changes the index must
// report first. GameManager1::OnTapNext does: leaving level 3 is logged as "3", whereas after
// Btn_Next it would be "4".
void GameDialogs::reportLevelEvent(std::string_view name) {
    CustomAnalytics::logLevelStarted(name, std::to_string(GlobalScripts::CurrLevelIndex));
}

void GameDialogs::playSound(const eng::AudioClip& clip) {
    playOnOwnSource(*this, clip);
}

// A scene without a holder is a valid setup and returns quietly; a holder without TerrainReset is
// a wiring mistake and is logged.
void GameDialogs::resetTerrain() {
    eng::GameObject* holder = ExcavatorManager.get();
    if (holder == nullptr) {
        return;
    }
    if (auto* deformer = holder->getComponent<TerrainReset>()) {
        deformer->ResetTerrain();
        return;
    }
    eng::Debug::logError("GameDialogs: '" + holder->path() + "' carries no terrain deformer");
}

void GameDialogs::ClearUI() {
    if (kits::fpskit::Crosshair::drawCrosshair) {
        kits::fpskit::Crosshair::drawCrosshair = false;
    }
    PauseBtn->setActive(false);
    setActiveIfAssigned(GameControls, false);
}

void GameDialogs::ShowUI() {
    if (!kits::fpskit::Crosshair::drawCrosshair) {
        kits::fpskit::Crosshair::drawCrosshair = true;
    }
    setActiveIfAssigned(PauseBtn, true);
}

void GameDialogs::Dia_Success() {
    // Cleared ahead of the latch, so the saved value is 0 even when the dialog itself is skipped
    // as a repeat.
    eng::PlayerPrefs::setInt(SavedKeys::InventoryStoredToLoad, 0);
    if (diaCalled) {
        return;
    }
    // Shared with Dia_Failed: a failure arriving after a success finds it true and opens no second
    // panel.
    diaCalled = true;
    isGameOver = true;
    ClearUI();
    playSound(lvlComplete);
    reportLevelEvent("GamePlay_Success");
    successPanel->setActive(true);
    const int level = GlobalScripts::CurrLevelIndex;
    if (level >= 10 && level <= 19) {
        eng::Debug::log("inCurrLevelIndex" + std::to_string(level));
    }
    // Runs behind the latch, so repeated success requests advance the saved counters only once
    // until start() clears it.
    SavedKeys::advanceLevelCounters(level);
    PauseBtn->setActive(false);
    resetTerrain();
    eng::Time::setTimeScale(0.0f);
}

void GameDialogs::Dia_Failed() {
    // Stands outside the latch, as does the terrain reset at the end: a repeated failure, or one
    // after a success, still stops the camera's music and resets the terrain.
    if (eng::AudioSource* music = mainCameraSource()) {
        music->stop();
    }
    if (!diaCalled) {
        diaCalled = true;
        isGameOver = true;
        playSound(lvlFail);
        setActiveIfAssigned(GameControls, false);
        ClearUI();
        reportLevelEvent("GamePlay_Fail");
        failedPanel->setActive(true);
        updateFailureCounter();
        PauseBtn->setActive(false);
        eng::Time::setTimeScale(0.0f);
    }
    resetTerrain();
}

// Cycles 0, 1, 2, 3, 4, 0, ... one step per failure dialog.
void GameDialogs::updateFailureCounter() {
    const int failures = eng::PlayerPrefs::getInt(SavedKeys::onfail, 0);
    // A missing key reads as 0, so the first failure stores 1; a stored 4 or more goes back to 0.
    eng::PlayerPrefs::setInt(SavedKeys::onfail, failures >= 4 ? 0 : failures + 1);
}

void GameDialogs::Dia_TimesUp() {
    eng::PlayerPrefs::setInt(SavedKeys::InventoryStoredToLoad, 0);
    reportLevelEvent("GamePlay_TimeUp");
    stopAllRoutines();
    eng::Time::setTimeScale(0.0f);
    setActiveIfAssigned(GameControls, false);
    PauseBtn->setActive(false);
    ClearUI();
    failedPanel->setActive(true);
}

void GameDialogs::Dia_Paused() {
    playSound(buttonSound);
    eng::Time::setTimeScale(0.0f);
    setActiveIfAssigned(GameControls, false);
    pausedPanel->setActive(true);
    reportLevelEvent("GamePlay_Pause");
    ClearUI();
}

// Leaves the time scale alone: GameManager1::OnTapResume sets it to 1 before calling.
void GameDialogs::Dia_Resume() {
    playSound(buttonSound);
    ShowUI();
    PauseBtn->setActive(true);
    if (GameControls) {
        pausedPanel->setActive(false);
    }
}

void GameDialogs::Dia_CommercialBreak() {
    ClearUI();
    commercialpanel->setActive(true);
    if (rateUsFlag) {
        rateUsFlag = false;
    }
}

void GameDialogs::Btn_Main() {
    resetTerrain();
    playSound(buttonSound);
}

void GameDialogs::Btn_Restart() {
    eng::PlayerPrefs::setInt(SavedKeys::InventoryStoredToLoad, 0);
    resetTerrain();
    playSound(buttonSound);
    eng::Time::setTimeScale(1.0f);
}

void GameDialogs::Btn_Next() {
    playSound(buttonSound);
    // One further, back to 0 once past the last snow mission (index 8), for
    // any index the level was started with.
    const int level = GlobalScripts::CurrLevelIndex;
    // Index 7 leads to 8, while 8 and 12 both lead to 0.
    GlobalScripts::CurrLevelIndex = level >= LastSnowLevel ? 0 : level + 1;
    GlobalScripts::tweenCheck = countOneMore(GlobalScripts::tweenCheck);
    // The level list stands directly before the gameplay scene.
    eng::SceneManager::loadScene(eng::SceneManager::getActiveScene().buildIndex - 1);
}

void GameDialogs::Btn_Resume() {
    eng::Debug::log("btn_resue");
    playSound(buttonSound);
    PauseBtn->setActive(true);
    eng::Time::setTimeScale(1.0f);
    if (eng::AudioSource* music = mainCameraSource()) {
        music->play();
    }
}

void GameDialogs::resetLevel() {
    eng::Debug::log("Restet");
    eng::SceneManager::loadScene(SceneNames::SnowGameplay);
    LevelOutcome::require("level controller").StartGame();
}

const eng::Operations& GameDialogs::operations() const {
    // Built on the first call and shared by all instances afterwards; a new method has to be added
    // to this list to appear in the table.
    static const eng::Operations table{
        eng::operation<&GameDialogs::ClearUI>(),
        eng::operation<&GameDialogs::ShowUI>(),
        eng::operation<&GameDialogs::Dia_Success>(),
        eng::operation<&GameDialogs::Dia_Failed>(),
        eng::operation<&GameDialogs::Dia_TimesUp>(),
        eng::operation<&GameDialogs::Dia_Paused>(),
        eng::operation<&GameDialogs::Dia_Resume>(),
        eng::operation<&GameDialogs::Dia_CommercialBreak>(),
        eng::operation<&GameDialogs::Btn_Main>(),
        eng::operation<&GameDialogs::Btn_Restart>(),
        eng::operation<&GameDialogs::Btn_Next>(),
        eng::operation<&GameDialogs::Btn_Resume>(),
        eng::operation<&GameDialogs::resetLevel>(),
        eng::operation<&GameDialogs::PlayGame>(),
        eng::operation<&GameDialogs::HideBanner>(),
        eng::operation<&GameDialogs::ShowAdd>(),
    };
    return table;
}
