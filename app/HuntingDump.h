#pragma once
// The hunting mode's state for the runner's dump: bullets left, the kill
// flags, the bullet-follow camera, the physics step, the cameras shown, each
// creature's hit points, the spawners' and the pool's counts, and the
// objective's progress. Null in a scene without hunting.
#include <nlohmann/json.hpp>

namespace eng {
class Scene;
}

namespace app {

nlohmann::ordered_json huntingState(eng::Scene* scene);

} // namespace app
