#pragma once
// Slides its panel in each time it is shown: from where it stands (x = 90
// after a hide) to local x = 0 in 0.5 s with an elastic ease-out.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Tweening : public eng::BehaviourOf<Tweening> {
public:
    static constexpr float SlideTime = 0.5f;
    static constexpr int ElasticEaseOut = 30; // the tween package's ease type number
    static inline const eng::Vec3 HiddenAt{90.0f, 0.0f, 0.0f};

    void onEnable() override;
    void onDisable() override;
};
