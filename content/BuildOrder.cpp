/*
 * Registers the game's scenes in a fixed order, wrapping each builder so that UI placement follows
 * it and finds the objects already made.
 */
#include "content/BuildOrder.h"

#include "content/AirCombatScene.h"
#include "content/ConsentScene.h"
#include "content/HuntingScene.h"
#include "content/MenuScenes.h"
#include "content/SnowGameplayScene.h"
#include "content/UiPlacement.h"
#include "game/state/SceneNames.h"

#include <string>

namespace content {
namespace {

// A scene's builder, then its UI's placement.
void add(eng::SceneRegistry& scenes, std::string_view name, void (*build)(eng::Scene&)) {
    // The lambda runs later and keeps `name` as a view, so the text behind it must outlive the
    // registry; the SceneNames entries are passed for that.
    scenes.add(std::string(name), [name, build](eng::Scene& scene) {
        build(scene);
        placeUi(scene, name);
    });
}

} // namespace

eng::SceneRegistry buildOrder() {
    eng::SceneRegistry scenes;
    add(scenes, SceneNames::Start, buildConsentScene);
    add(scenes, SceneNames::MainMenu, buildMainMenuScene);
    add(scenes, SceneNames::ModeList, buildModeListScene);
    add(scenes, SceneNames::LevelList, buildLevelListScene);
    add(scenes, SceneNames::SnowGameplay, buildSnowGameplayScene);
    add(scenes, SceneNames::GroupGameplay, buildHuntingScene);
    add(scenes, SceneNames::AirCombat, buildAirCombatScene);
    return scenes;
}

} // namespace content
