#pragma once
// A sphere of `radius`, centred at `center` in its object's local space.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
};

} // namespace eng
