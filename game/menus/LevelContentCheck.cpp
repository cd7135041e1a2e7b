/*
 * Tests the current level index against the content list at wake-up and, when no content root is
 * set for it, diverts the player instead of letting the scene run. A missing list, an index
 * outside it and an unset entry all count as no content. The diversion reports first, then
 * deactivates the other roots, files the request and loads the mode list.
 */
#include "game/menus/LevelContentCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/menus/GroupListReopen.h"
#include "game/menus/MenuScreen.h"
#include "game/state/GlobalScripts.h"
#include "game/state/SceneNames.h"

#include <string>
#include <vector>

void LevelContentCheck::awake() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (hasContent(level)) {
        return;
    }
    const LevelManger* content = levels.get();
    reportScreenError(*this, "level index " + std::to_string(level) + " has no content in \"" +
                                 gameObject().scene().name() + "\"" +
                                 (content == nullptr ? " (levels is not set)" : "") +
                                 "; back to the level list");
    standSceneDown();
    // Filed before the load, so the request is already waiting when the mode list starts.
    GroupListReopen::request(level);
    loadSceneNamed(*this, SceneNames::ModeList);
}

bool LevelContentCheck::hasContent(int level) const {
    const LevelManger* content = levels.get();
    if (content == nullptr || level < 0 ||
        static_cast<std::size_t>(level) >= content->ActiveLevels.size()) {
        return false;
    }
    return static_cast<bool>(content->ActiveLevels[static_cast<std::size_t>(level)]);
}

// Every other object tree of the scene goes inactive before it wakes.
void LevelContentCheck::standSceneDown() {
    const eng::GameObject& own = gameObject().root();
    const std::vector<eng::GameObject*> roots = gameObject().scene().roots();
    for (eng::GameObject* root : roots) {
        if (root != &own) {
            root->setActive(false);
        }
    }
}
