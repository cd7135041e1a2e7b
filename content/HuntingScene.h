#pragma once
// "GamePlay" for the hunting levels: a terrain with its navigation mesh, the
// player with rifle and touch controls, the bullet-follow camera, deer
// brought in from an object pool by the creature spawner, and the level flow
// (controller, dialogs, statement, timer, Kill objectives). Levels 10 to 14
// are listed one by one in content/data/hunting.json; levels 20 to 39 are
// made there by one rule (content/HuntingLevelRule.h), each with deer
// spawners and area spawners of ground deer of its own under its content
// root, in place of the scene's spawner. A level
// index with no content is refused and the player sent back to the level
// list (LevelContentCheck, the scene's first object).
#include <vector>

namespace eng {
class Scene;
}

namespace content {

void buildHuntingScene(eng::Scene& scene);
// The level indices the scene has content for: the listed ones and the rule's.
std::vector<int> huntingSceneLevels();

} // namespace content
