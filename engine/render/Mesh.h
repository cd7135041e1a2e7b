#pragma once
// Triangles to draw and to collide with: vertices, with a normal and a
// texture coordinate each, and sub-meshes, each a list of vertex indices
// taken three at a time (one sub-mesh per material of the renderer).
//
// A mesh asset is shared (std::shared_ptr) by the filters that show it; a
// filter's own instance (MeshFilter::mesh()) changes that object alone.
// Every change bumps changeCount(), which colliders built from the mesh
// follow.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Mesh {
public:
    explicit Mesh(std::string name = {});

    std::string name;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }

    // Throws std::invalid_argument, changing nothing, when a sub-mesh
    // refers to a vertex past the new list.
    void setVertices(std::vector<Vec3> vertices);
    // Empty, or one per vertex; any other count throws std::invalid_argument.
    void setNormals(std::vector<Vec3> normals);
    void setUV(std::vector<Vec2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Fewer drops the last sub-meshes; more adds empty ones. A negative
    // count throws std::invalid_argument.
    void setSubMeshCount(int count);
    // The index list of one sub-mesh; throws std::out_of_range past the count.
    const std::vector<int>& triangles(int subMesh = 0) const;
    // Replaces one sub-mesh's indices (the count grows to hold it). Throws
    // std::invalid_argument, changing nothing, unless the list is whole
    // triangles of vertices the mesh has, or for a negative sub-mesh.
    void setTriangles(std::vector<int> indices, int subMesh = 0);
    // Triangles over every sub-mesh, in order.
    int triangleCount() const;

    // The box in the mesh's own space around every vertex (empty at the
    // origin for a mesh without vertices).
    Bounds bounds() const;

    std::uint64_t changeCount() const { return changes_; }

private:
    std::string where() const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<std::vector<int>> subMeshes_;
    std::uint64_t changes_ = 0;
};

} // namespace eng
