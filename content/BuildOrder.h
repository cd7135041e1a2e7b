#pragma once
// The game's scenes in build order: 0 the start screen, 1 the main menu, then
// the level list directly before the gameplay scene.
#include "engine/scene/SceneRegistry.h"

namespace content {

eng::SceneRegistry buildOrder();

} // namespace content
