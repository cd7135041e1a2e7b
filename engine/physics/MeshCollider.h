#pragma once
// A solid made of the triangles of its object's mesh: the MeshFilter's own
// instance when it has one, else its shared mesh (every sub-mesh). Both faces
// of each triangle collide. It follows the mesh: an edit is taken at the
// next physics step. Meant for static and kinematic objects: on a dynamic
// body it does not join the body's shape and follows its transform instead.
//
// Rays that hit it report the triangle and the texture coordinate at the
// hit (RaycastHit::triangleIndex, textureCoord). A triangle mesh has no
// inside, so a ray starting within the mesh still hits it.
#include "engine/physics/Collider.h"

#include <memory>

namespace eng {

class Mesh;

class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
    ColliderShape shape() const override;

    // The mesh it is built from, or nullptr without a MeshFilter with a mesh.
    std::shared_ptr<const Mesh> mesh() const;
};

} // namespace eng
