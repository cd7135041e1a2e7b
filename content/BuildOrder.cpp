/*
 * Pairs scene names with the functions that build them; no builder runs here, and the order of the
 * add calls fixes each scene's position, so inserting one in the middle shifts those after it.
 */
#include "content/BuildOrder.h"

#include "content/AirCombatScene.h"
#include "content/ConsentScene.h"
#include "content/HuntingScene.h"
#include "content/MenuScenes.h"
#include "content/SnowGameplayScene.h"
#include "game/state/SceneNames.h"

#include <string>

namespace content {

eng::SceneRegistry buildOrder() {
    eng::SceneRegistry scenes;
    scenes.add(std::string(SceneNames::Start), buildConsentScene);
    scenes.add(std::string(SceneNames::MainMenu), buildMainMenuScene);
    scenes.add(std::string(SceneNames::ModeList), buildModeListScene);
    scenes.add(std::string(SceneNames::LevelList), buildLevelListScene);
    scenes.add(std::string(SceneNames::SnowGameplay), buildSnowGameplayScene);
    scenes.add(std::string(SceneNames::GroupGameplay), buildHuntingScene);
    // The seventh add, so this scene gets position 6.
    scenes.add(std::string(SceneNames::AirCombat), buildAirCombatScene);
    return scenes;
}

} // namespace content
