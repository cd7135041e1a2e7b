#pragma once
// The action-camera package's bullet: the copy the bullet-follow camera
// rides behind carries one, with the point light that glows on it until
// impact.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kits::actioncam {

class ActionCamBullet : public eng::BehaviourOf<ActionCamBullet> {
public:
    // The light's object, usually a child of the bullet; may be unset.
    eng::Ref<eng::GameObject> pointLight;

    // Deactivates the light's object; nothing without one.
    void switchOffLight();
    bool lightOn() const;

    const eng::Operations& operations() const override;
};

} // namespace kits::actioncam
