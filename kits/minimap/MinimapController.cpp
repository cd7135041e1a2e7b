/*
 * Carries its object along with a followed transform in the horizontal plane, running in the late
 * update so that it sees this frame's movement.
 */
#include "kits/minimap/MinimapController.h"

namespace kits::minimap {

void MinimapController::setPlayer(eng::Transform& followed) {
    player = followed;
}

void MinimapController::lateUpdate() {
    const eng::Transform* followed = player.get();
    if (followed == nullptr) {
        return;
    }
    const eng::Vec3 over = followed->position();
    eng::Transform& own = transform();
    own.setPosition(eng::Vec3(over.x, own.position().y, over.z));
}

} // namespace kits::minimap
