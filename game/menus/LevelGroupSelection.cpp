/*
 * Runs a level list from one LevelGroup row. At start the saved counter is clamped into levelOpen,
 * and update keeps that many cards unlocked. A level button stores the global level index and
 * raises the loading overlay, whose delayed call loads the gameplay scene.
 */
#include "game/menus/LevelGroupSelection.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/menus/MenuScreen.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"

#include <string>

namespace {
constexpr std::string_view GameplayScene = SceneNames::GroupGameplay;
constexpr float LoadingWait = 10.0f;
} // namespace

void LevelGroupSelection::start() {
    openLevelCounter();
    reportBadCards(*this, levelsContent, true);
}

// Keeps the counter within 1..mostOpen and logs it as it was before the correction. With mostOpen
// 5, a stored 0 becomes 1, 7 becomes 5 and 3 stays.
void LevelGroupSelection::openLevelCounter() {
    const int stored = eng::PlayerPrefs::getInt(group_->savedKey);
    eng::Debug::log(std::string(group_->openLine) + std::to_string(stored));
    if (stored <= 0) {
        eng::PlayerPrefs::setInt(group_->savedKey, 1);
    }
    if (stored >= group_->mostOpen) {
        eng::PlayerPrefs::setInt(group_->savedKey, group_->mostOpen);
    }
    levelOpen = eng::PlayerPrefs::getInt(group_->savedKey);
}

void LevelGroupSelection::update() {
    unlockCards(levelsContent, levelOpen);
}

void LevelGroupSelection::chooseLevel(int button) {
    playClick(*this, buttonSound);
    OnLoading();
    // Buttons count from 1, so button 3 of a group starting at 10 gives 10 + 3 - 1 = 12. Setting
    // this after OnLoading still works because the scene load is only scheduled there.
    GlobalScripts::CurrLevelIndex = group_->firstLevelIndex + button - 1;
}

// Also listed as an operation; called that way, it leaves CurrLevelIndex as it was.
void LevelGroupSelection::OnLoading() {
    backBtn->setActive(false);
    back->setActive(false);
    loading->setActive(true);
    invoke<&LevelGroupSelection::NextScene>(LoadingWait);
}

void LevelGroupSelection::NextScene() {
    loadSceneNamed(*this, GameplayScene);
}

void LevelGroupSelection::OnBtnBack() {
    playClick(*this, buttonSound);
    loadSceneBeside(*this, -1);
}

const eng::Operations& LevelGroupSelection::operations() const {
    using Self = LevelGroupSelection;
    static const eng::Operations table{
        eng::operation<&Self::OnBtnLevel1>(), eng::operation<&Self::OnBtnLevel2>(),
        eng::operation<&Self::OnBtnLevel3>(), eng::operation<&Self::OnBtnLevel4>(),
        eng::operation<&Self::OnBtnLevel5>(), eng::operation<&Self::OnBtnLevel6>(),
        eng::operation<&Self::OnBtnLevel7>(), eng::operation<&Self::OnBtnLevel8>(),
        eng::operation<&Self::OnBtnLevel9>(), eng::operation<&Self::OnBtnLevel10>(),
        eng::operation<&Self::OnLoading>(),   eng::operation<&Self::NextScene>(),
        eng::operation<&Self::OnBtnBack>(),
    };
    return table;
}
