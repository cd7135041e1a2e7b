/*
 * Builds each screen as a bare camera and canvas, with a caption as the only thing telling them
 * apart.
 */
#include "content/PlaceholderScenes.h"

#include "content/SceneKit.h"

namespace content {

void buildStartScene(eng::Scene& scene) {
    addCaptionedCamera(scene, "Start");
}
void buildMainMenuScene(eng::Scene& scene) {
    addCaptionedCamera(scene, "Main menu");
}
void buildLevelListScene(eng::Scene& scene) {
    addCaptionedCamera(scene, "Level list");
}

} // namespace content
