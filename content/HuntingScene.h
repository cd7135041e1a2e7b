#pragma once
// "GamePlay" for the hunting levels (level indices 10 to 14): a terrain with
// its navigation mesh, the player with rifle and touch controls, the bullet-
// follow camera, deer brought in one at a time from an object pool by the
// creature spawner, and the level flow (controller, dialogs, statement,
// timer, Kill objectives). Its numbers come from content/data/hunting.json.
namespace eng {
class Scene;
}

namespace content {

void buildHuntingScene(eng::Scene& scene);

} // namespace content
