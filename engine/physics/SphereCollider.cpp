/*
 * Gives the sphere's radius on all three axes, with its centre.
 */
#include "engine/physics/SphereCollider.h"

namespace eng {

ColliderShape SphereCollider::shape() const {
    return ColliderShape{ColliderShape::Kind::Sphere, Vec3(radius, radius, radius), center};
}

} // namespace eng
