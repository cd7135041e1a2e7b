#pragma once
// Which mesh its object shows. `sharedMesh` is the asset, shared with every
// object that shows it; mesh() is this object's own instance, copied from
// the asset on first access and from then on also its sharedMesh, so that
// edits through it change this object alone. A copied filter (a template
// instance) shares the asset and gets a copy of its own instance, if any.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace eng {

class MeshFilter final : public ComponentOf<MeshFilter> {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);
    MeshFilter& operator=(const MeshFilter&) = delete;

    std::shared_ptr<Mesh> sharedMesh;

    // This object's own mesh (an empty one when there is no asset). Made
    // again from the asset should sharedMesh be replaced later.
    Mesh& mesh();
    bool hasOwnMesh() const { return own_ != nullptr && own_ == sharedMesh; }

private:
    std::shared_ptr<Mesh> own_;
};

} // namespace eng
