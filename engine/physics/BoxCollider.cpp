#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace eng {

ColliderShape BoxCollider::shape() const {
    return ColliderShape{ColliderShape::Kind::Box, size, center};
}

bool BoxCollider::fitToMesh() {
    const MeshFilter* filter = gameObject().getComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh || filter->sharedMesh->vertices().empty()) {
        return false;
    }
    const Bounds bounds = filter->sharedMesh->bounds();
    center = bounds.center;
    size = glm::max(bounds.size(), Vec3(minFittedThickness));
    return true;
}

void BoxCollider::awake() {
    // A scene builder's objects come to life after it has run: a size it
    // gave the box stands.
    const bool untouched = size == Vec3(1) && center == Vec3(0);
    if (fitWhenAdded_ && untouched) {
        fitToMesh();
    }
    fitWhenAdded_ = false;
}

} // namespace eng
