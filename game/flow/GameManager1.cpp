/*
 * Runs a level from its frozen start to its outcome, using GameDialogs for the visible part.
 * start() waits half a second, shows the Play button and stops time; StartGame() releases it.
 * Success and failure can be scheduled with invoke and end in the dialogs' latch, so of a pending
 * success and a pending failure the first to run decides. GameDialogs::instance is used without a
 * test, so the scene needs a GameDialogs whose awake() has already run.
 */
#include "game/flow/GameManager1.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/OwnSound.h"
#include "game/state/Activation.h"
#include "game/state/Counting.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"

namespace {
constexpr float OutcomeDelay = 5.0f;
constexpr float RatePromptDelay = 5.0f;
constexpr float FreezeAfter = 0.5f;
} // namespace

void GameManager1::awake() {
    addcall = 0;
    restart = false;
    instance = this;
    take(*this);
}

void GameManager1::start() {
    startRoutine(levelStart());
}

eng::Routine GameManager1::levelStart() {
    co_await eng::WaitForSeconds{FreezeAfter};
    StratGameAfterIntro();
}

void GameManager1::onApplicationQuit() {
    // The value 1 is written only on quitting; success, time-up and a restart write 0 over it.
    eng::PlayerPrefs::setInt(SavedKeys::InventoryStoredToLoad, 1);
}

void GameManager1::playSound(const eng::AudioClip& clip) {
    playOnOwnSource(*this, clip);
}

void GameManager1::StartGame() {
    playSound(buttonSound);
    StartTheGamePlay();
    GameDialogs::instance->DrivoCanvas->setActive(true);
}

void GameManager1::StartTheGamePlay() {
    eng::Time::setTimeScale(1.0f);
    GameDialogs::instance->ShowUI();
    GamePlayed = true;
}

void GameManager1::StratGameAfterIntro() {
    GameDialogs& dialogs = *GameDialogs::instance;
    dialogs.DrivoCanvas->setActive(false);
    PlayButton->setActive(true);
    dialogs.PauseBtn->setActive(true);
    // Play stands still from here until StartTheGamePlay sets the scale back to 1.
    eng::Time::setTimeScale(0.0f);
}

void GameManager1::HideAttempts() {
    AttemptImage->setActive(false);
}

void GameManager1::closeCAdds() {
    GameDialogs& dialogs = *GameDialogs::instance;
    if (obj1->activeInHierarchy() && dialogs.mobileControls) {
        dialogs.mobileControls->setActive(true);
    }
    CAdd->setActive(false);
    dialogs.PauseBtn->setActive(true);
    eng::Time::setTimeScale(1.0f);
}

void GameManager1::ShowAltAdds() {
    addcall = countOneMore(addcall);
}

void GameManager1::ShowAltAddsAfter() {
    GameDialogs& dialogs = *GameDialogs::instance;
    setActiveIfAssigned(dialogs.mobileControls, false);
    dialogs.PauseBtn->setActive(false);

    const int rateSeen = eng::PlayerPrefs::getInt(SavedKeys::RateSeen, 0);
    const int rated = eng::PlayerPrefs::getInt(SavedKeys::Rated, 0);
    // Both conditions allow fewer than two postponements. With addcall 2 and RateSeen 1, an
    // unrated player gets OnSuccessRate and a rated one ShowAltAdds; with RateSeen 2 neither
    // condition holds and the last branch schedules ShowAltAdds. Missing keys read as 0, meaning
    // not rated and not postponed.
    if (addcall == 2 && rateSeen < 2) {
        if (rated == 1) {
            invoke<&GameManager1::ShowAltAdds>(RatePromptDelay);
        } else {
            eng::Debug::log("rateShow");
            invoke<&GameManager1::OnSuccessRate>(RatePromptDelay);
        }
    } else if (addcall == 5 && rateSeen <= 1 && rated != 1) {
        invoke<&GameManager1::OnSuccessRate>(RatePromptDelay);
    } else {
        invoke<&GameManager1::ShowAltAdds>(RatePromptDelay);
    }
}

void GameManager1::OnRated() {
    // The flag lasts until the next commercial break clears it, while the saved Rated value keeps
    // OnSuccessRate from being scheduled from then on.
    GameDialogs::rateUsFlag = true;
    eng::PlayerPrefs::setInt(SavedKeys::Rated, 1);
}

void GameManager1::OnLater() {
    eng::PlayerPrefs::setInt(SavedKeys::RateSeen,
                             countOneMore(eng::PlayerPrefs::getInt(SavedKeys::RateSeen, 0)));
}

void GameManager1::OnSuccess() {
    GameDialogs::instance->Dia_Success();
}

void GameManager1::OnSuccessAfter() {
    // Hidden at once, because the dialog follows only five seconds later and the pause button
    // would otherwise stay usable until then.
    GameDialogs::instance->PauseBtn->setActive(false);
    invoke<&GameManager1::OnSuccess>(OutcomeDelay);
}

void GameManager1::OnSuccessAfter(bool NoNext) {
    // False leaves the button as it is; it does not bring back one hidden earlier.
    if (NoNext) {
        ContinueBtn->setActive(false);
    }
    GameDialogs& dialogs = *GameDialogs::instance;
    setActiveIfAssigned(dialogs.mobileControls, false);
    dialogs.PauseBtn->setActive(false);
    invoke<&GameManager1::OnSuccess>(OutcomeDelay);
}

void GameManager1::OnFail() {
    GameDialogs::instance->Dia_Failed();
}

void GameManager1::OnFailAfter(float delay) {
    invoke<&GameManager1::OnFail>(delay);
}

void GameManager1::OnTapPause() {
    GameDialogs& dialogs = *GameDialogs::instance;
    dialogs.ClearUI();
    eng::Time::setTimeScale(0.0f);
    dialogs.Dia_Paused();
}

void GameManager1::OnTapResume() {
    // Needed here because Dia_Resume does not touch the time scale.
    eng::Time::setTimeScale(1.0f);
    GameDialogs::instance->Dia_Resume();
}

void GameManager1::OnTapRestart() {
    // The asynchronous load leaves this scene running for a while, so a second tap could start
    // another load; awake() clears the latch.
    if (restart) {
        return;
    }
    restart = true;
    eng::Time::setTimeScale(1.0f);
    GameDialogs::instance->Btn_Restart();
    eng::SceneManager::loadSceneAsync(eng::SceneManager::getActiveScene().name);
    GameDialogs::reportLevelEvent("GamePlay_Restart");
}

void GameManager1::OnTapMain() {
    GameDialogs::reportLevelEvent("GamePlay_Home");
    GameDialogs::instance->Btn_Main();
    eng::SceneManager::loadScene(SceneNames::MainMenu);
}

void GameManager1::OnTapNext() {
    // Has to precede Btn_Next, which moves the level index that the report reads.
    GameDialogs::reportLevelEvent("GamePlay_Next");
    GameDialogs::instance->Btn_Next();
    // The success dialog left the scale at 0 and Btn_Next does not restore it.
    eng::Time::setTimeScale(1.0f);
}

const eng::Operations& GameManager1::operations() const {
    using Self = GameManager1;
    // OnSuccessAfter has two overloads, so its address is ambiguous until a cast picks one.
    static const eng::Operations table{
        eng::operation<&Self::StartGame>(),
        eng::operation<&Self::StratGameAfterIntro>(),
        eng::operation<&Self::HideAttempts>(),
        eng::operation<&Self::closeCAdds>(),
        eng::operation<&Self::ShowAltAdds>(),
        eng::operation<&Self::ShowAltAddsAfter>(),
        eng::operation<&Self::OnSuccessRate>(),
        eng::operation<&Self::OnRated>(),
        eng::operation<&Self::OnLater>(),
        eng::operation<&Self::OnSuccess>(),
        eng::operation<static_cast<void (Self::*)()>(&Self::OnSuccessAfter)>(),
        eng::operation<static_cast<void (Self::*)(bool)>(&Self::OnSuccessAfter)>(),
        eng::operation<&Self::OnFail>(),
        eng::operation<&Self::OnFailAfter>(),
        eng::operation<&Self::OnTapPause>(),
        eng::operation<&Self::OnTapResume>(),
        eng::operation<&Self::OnTapRestart>(),
        eng::operation<&Self::OnTapMain>(),
        eng::operation<&Self::OnTapNext>(),
        eng::operation<&Self::firsttime>(),
    };
    return table;
}
