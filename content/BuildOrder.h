#pragma once
// The game's scenes in build order. Several buttons move by position, so the
// order is part of the game:
//   0 the start screen, which hands over to position 1;
//   1 the main menu, whose Play and Continue load position 2;
//   2 the mode list, whose Back loads the main menu; the level-group lists
//     are panels of this screen, so their Back loads the main menu too;
//   3 the snow level list, whose Back loads the mode list;
//   4 the snow gameplay scene, whose Next loads the level list (one back);
//   5 the level groups' gameplay scene, loaded by name.
#include "engine/scene/SceneRegistry.h"

namespace content {

eng::SceneRegistry buildOrder();

} // namespace content
