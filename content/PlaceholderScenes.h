#pragma once
// Scenes whose screens come later: each holds a camera and a caption so a run
// through them shows where it is.
namespace eng {
class Scene;
}

namespace content {

void buildStartScene(eng::Scene& scene);
void buildMainMenuScene(eng::Scene& scene);
void buildLevelListScene(eng::Scene& scene);

} // namespace content
