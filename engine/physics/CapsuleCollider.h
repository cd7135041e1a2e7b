#pragma once
// A capsule along its object's local y axis: `height` from end to end (caps
// included), `radius` around the axis, centred at `center`.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
};

} // namespace eng
