/*
 * Builds the snow gameplay scene by joining the camera, the level flow, the environments and the
 * machines. The level flow supplies the canvases that the machines' controls are placed on, and
 * the machines' manager is then handed back to the flow's dialogs.
 */
#include "content/SnowGameplayScene.h"

#include "content/LevelFlow.h"
#include "content/SceneKit.h"
#include "content/SnowMachines.h"
#include "content/SnowMissions.h"
#include "engine/audio/AudioSource.h"
#include "game/menus/ChangeEnviroment.h"
#include "kits/envswitch/EnvironmentSwitcher.h"

#include <array>
#include <string_view>

namespace content {
namespace {

// Both the level list and the level flow read this one file, so the levels reported are those the
// scene is built from.
constexpr std::string_view levelData = "snow_gameplay.json";

constexpr std::array environments{"SpaceScene1", "SpaceScene2", "SpaceScene3", "SpaceScene4"};

// The environment objects, one of which the saved "Enviroment" switches on.
void addEnvironment(eng::Scene& scene) {
    eng::GameObject& holder = scene.createObject("Environment");
    auto& switcher = holder.addComponent<kits::envswitch::EnvironmentSwitcher>();
    for (const char* name : environments) {
        // Each environment starts hidden, so none shows until one is switched on.
        switcher.environments.push_back(&addPanel(scene, &holder, name, false));
    }
    holder.addComponent<ChangeEnviroment>();
}

} // namespace

std::vector<int> snowGameplayLevels() {
    return levelIndices(levelData);
}

// The level kinds come first: the machines, sites and roads are built for them.
void buildSnowGameplayScene(eng::Scene& scene) {
    loadSnowMissions();
    eng::GameObject& camera = addMainCamera(scene);
    auto& music = *camera.getComponent<eng::AudioSource>();
    music.clip = eng::AudioClip{"GameplayMusic"};
    music.loop = true;
    music.playOnAwake = true;
    const LevelFlow flow = addLevelFlow(scene, camera, levelData);
    addEnvironment(scene);
    // This must follow addLevelFlow, which provides both canvases and the dialogs that receive the
    // manager.
    flow.dialogs.ExcavatorManager = &addSnowMachines(scene, flow.canvas, *flow.dialogs.DrivoCanvas);
}

} // namespace content
