#include "engine/physics/BoxCollider.h"

namespace eng {

ColliderShape BoxCollider::shape() const {
    return ColliderShape{ColliderShape::Kind::Box, size, center};
}

} // namespace eng
