#pragma once
// Where a run's pictures are seen from: the view the player has now.
//   - hunting: the shown view (the hunter's, or the bullet-follow camera's
//     while it flies);
//   - snow levels: the driving camera rig, which the vehicle camera (or the
//     showcase camera in its place) puts by the machine; a chase view whose
//     machine another solid body hides is moved in front of that body;
//   - otherwise (the air battle, the menus): the engine's active camera.
// The lens is the eng::Camera on the view's object, else the main camera's,
// else a plain 60-degree one. The snow levels' floor under the terrains is
// the backdrop: it shows round the terrains and under what drives off them,
// and the terrains' pits show through it.
#include "engine/render/gl/SceneView.h"

namespace eng {
class Engine;
}

namespace app {

eng::gl::ViewSource screenshotView(eng::Engine& engine);

} // namespace app
