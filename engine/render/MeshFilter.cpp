/*
 * Gives a filter its own mesh on first request, and clones that mesh when the filter is copied.
 */
#include "engine/render/MeshFilter.h"

namespace eng {

MeshFilter::MeshFilter(const MeshFilter& other)
    : ComponentOf<MeshFilter>(other), sharedMesh(other.sharedMesh) {
    if (other.hasOwnMesh()) {
        own_ = std::make_shared<Mesh>(*other.own_);
        sharedMesh = own_;
    }
}

Mesh& MeshFilter::mesh() {
    if (!hasOwnMesh()) {
        own_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        // Repointed so readers of sharedMesh see the edited copy.
        sharedMesh = own_;
    }
    return *own_;
}

} // namespace eng
