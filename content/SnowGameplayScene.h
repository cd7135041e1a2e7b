#pragma once
// "Snow_GP": the gameplay scene of the snow missions.
namespace eng {
class Scene;
}

namespace content {

void buildSnowGameplayScene(eng::Scene& scene);

} // namespace content
