/*
 * Switches the bullet's light off and reports whether it is lit, treating an unset light as off.
 */
#include "kits/actioncam/ActionCamBullet.h"

namespace kits::actioncam {

void ActionCamBullet::switchOffLight() {
    if (eng::GameObject* light = pointLight.get()) {
        light->setActive(false);
    }
}

bool ActionCamBullet::lightOn() const {
    const eng::GameObject* light = pointLight.get();
    // A light under an inactive parent counts as off, even if it is active itself.
    return light != nullptr && light->activeInHierarchy();
}

const eng::Operations& ActionCamBullet::operations() const {
    static const eng::Operations table{
        eng::operation<&ActionCamBullet::switchOffLight>(),
    };
    return table;
}

} // namespace kits::actioncam
