/*
 * Reaches the object through Collider, which the header only forward declares.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace eng {

GameObject& Collision::gameObject() const {
    return other_->gameObject();
}

} // namespace eng
