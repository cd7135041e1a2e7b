#pragma once
// "Snow_GP": the gameplay scene of the snow missions.
#include <vector>

namespace eng {
class Scene;
}

namespace content {

void buildSnowGameplayScene(eng::Scene& scene);
// The level indices the scene has content for: one a level of its data file,
// the missions, free roam and free battle.
std::vector<int> snowGameplayLevels();

} // namespace content
