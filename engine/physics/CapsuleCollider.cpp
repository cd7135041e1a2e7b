/*
 * Describes the capsule as a ColliderShape: radius in x, full height in y.
 */
#include "engine/physics/CapsuleCollider.h"

namespace eng {

ColliderShape CapsuleCollider::shape() const {
    return ColliderShape{ColliderShape::Kind::Capsule, Vec3(radius, height, radius), center};
}

} // namespace eng
