#pragma once
// The menu scenes: the main menu, the mode list with the level-group lists on its panels, and
// the snow level list. Their numbers come from content/data/menus.json.
namespace eng {
class Scene;
}

namespace content {

void buildMainMenuScene(eng::Scene& scene);
void buildModeListScene(eng::Scene& scene);
void buildLevelListScene(eng::Scene& scene);

} // namespace content
