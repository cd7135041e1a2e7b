#pragma once
// A box, `size` across, centred at `center` in its object's local space.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};

    ColliderShape shape() const override;
};

} // namespace eng
