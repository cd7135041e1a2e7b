#include "content/BuildOrder.h"

#include "content/PlaceholderScenes.h"
#include "content/SnowGameplayScene.h"

#include <string>

namespace content {

eng::SceneRegistry buildOrder() {
    eng::SceneRegistry scenes;
    scenes.add(std::string(StartScene), buildStartScene);
    scenes.add(std::string(MainMenuScene), buildMainMenuScene);
    scenes.add(std::string(LevelListScene), buildLevelListScene);
    scenes.add(std::string(GameplayScene), buildSnowGameplayScene);
    return scenes;
}

} // namespace content
