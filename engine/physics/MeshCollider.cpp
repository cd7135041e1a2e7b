/*
 * Describes the object's current mesh as a shape, looked up afresh on each call.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace eng {

std::shared_ptr<const Mesh> MeshCollider::mesh() const {
    const MeshFilter* filter = gameObject().getComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh : nullptr;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape out;
    out.mesh = mesh();
    if (!out.mesh) {
        // Nothing to collide with: an empty mesh stands in.
        static const auto none = std::make_shared<const Mesh>();
        // Leaving the mesh null would make this read as the default unit box.
        out.mesh = none;
    }
    // Editing a mesh keeps its pointer, so this count is what makes the descriptions differ.
    out.meshChanges = out.mesh->changeCount();
    return out;
}

} // namespace eng
