#pragma once
// `snowbound scenes`: the build order, one "POSITION NAME" a line. With
// levels, each scene is followed by the level indices it has content for
// (from the data folder); with inputs, by the axes, buttons and keys it reads
// (SceneInputs), from each scene built in turn. Lines under a scene are
// indented by four spaces:
//
//   4 Snow_GP
//       levels 0 to 10
//       axes (device): "Drive Brake", "Drive Steer", "Drive Throttle"
//
// Returns 0, or 2 (the message on `err`) when the data folder cannot be used
// or a scene's data fails its build.
#include "app/GameFolders.h"

#include "engine/scene/SceneRegistry.h"

#include <ostream>

namespace app {

struct SceneListOptions {
    bool levels = false;
    bool inputs = false;
    GameFolders folders; // the data folder's only
};

int listScenes(const eng::SceneRegistry& scenes, const SceneListOptions& options, std::ostream& out,
               std::ostream& err);

} // namespace app
