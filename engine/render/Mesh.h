#pragma once
// Triangles to draw and to collide with: vertices, with a normal and a
// texture coordinate each, and sub-meshes, each a list of vertex indices
// taken three at a time (one sub-mesh per material of the renderer).
//
// A mesh asset is shared (std::shared_ptr) by the filters that show it; a
// filter's own instance (MeshFilter::mesh()) changes that object alone.
// Every change bumps changeCount(), which colliders built from the mesh
// follow.
//
// A mesh of one triangle (the pieces a break makes, thousands at once)
// keeps its lists inside the object itself: filled from spans, it costs no
// allocation beyond the mesh.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Mesh {
public:
    explicit Mesh(std::string name = {});

    std::string name;

    std::span<const Vec3> vertices() const { return vertices_.view(); }
    std::span<const Vec3> normals() const { return normals_.view(); }
    std::span<const Vec2> uv() const { return uv_.view(); }

    // Throws std::invalid_argument, changing nothing, when a sub-mesh
    // refers to a vertex past the new list.
    void setVertices(std::vector<Vec3> vertices);
    void setVertices(std::span<const Vec3> vertices);
    // Empty, or one per vertex; any other count throws std::invalid_argument.
    void setNormals(std::vector<Vec3> normals);
    void setNormals(std::span<const Vec3> normals);
    void setUV(std::vector<Vec2> uv);
    void setUV(std::span<const Vec2> uv);

    int subMeshCount() const { return subMeshCount_; }
    // Fewer drops the last sub-meshes; more adds empty ones. A negative
    // count throws std::invalid_argument.
    void setSubMeshCount(int count);
    // The index list of one sub-mesh; throws std::out_of_range past the count.
    std::span<const int> triangles(int subMesh = 0) const;
    // Replaces one sub-mesh's indices (the count grows to hold it). Throws
    // std::invalid_argument, changing nothing, unless the list is whole
    // triangles of vertices the mesh has, or for a negative sub-mesh.
    void setTriangles(std::vector<int> indices, int subMesh = 0);
    void setTriangles(std::span<const int> indices, int subMesh = 0);
    // Triangles over every sub-mesh, in order.
    int triangleCount() const;

    // The box in the mesh's own space around every vertex (empty at the
    // origin for a mesh without vertices).
    Bounds bounds() const;

    std::uint64_t changeCount() const { return changes_; }

private:
    // One list: up to N values in place, more on the heap.
    template <class T, std::size_t N> class List {
    public:
        std::span<const T> view() const {
            return inPlace_ ? std::span<const T>(local_.data(), localCount_)
                            : std::span<const T>(heap_);
        }
        std::size_t size() const { return inPlace_ ? localCount_ : heap_.size(); }
        void take(std::vector<T>&& values) {
            heap_ = std::move(values);
            inPlace_ = false;
        }
        void copy(std::span<const T> values) {
            if (values.size() <= N) {
                // Element by element: a few values, cheaper than a call to copy them.
                for (std::size_t i = 0; i < values.size(); ++i) {
                    local_[i] = values[i];
                }
                localCount_ = static_cast<std::uint32_t>(values.size());
                inPlace_ = true;
                if (!heap_.empty()) {
                    heap_.clear();
                }
            } else {
                heap_.assign(values.begin(), values.end());
                inPlace_ = false;
            }
        }

    private:
        std::vector<T> heap_;
        std::array<T, N> local_{};
        std::uint32_t localCount_ = 0;
        bool inPlace_ = true;
    };
    // A two-faced triangle: three corners, six indices.
    static constexpr std::size_t cornersInPlace = 3;
    static constexpr std::size_t indicesInPlace = 6;
    using Indices = List<int, indicesInPlace>;

    std::string where() const;
    void checkVertexCount(std::size_t count) const;
    void checkPerVertex(std::size_t count, std::string_view what) const;
    void checkIndices(std::span<const int> indices, int subMesh) const;
    Indices& subMesh(int index);
    const Indices& subMesh(int index) const;
    Indices& growTo(int subMesh);

    List<Vec3, cornersInPlace> vertices_;
    List<Vec3, cornersInPlace> normals_;
    List<Vec2, cornersInPlace> uv_;
    // Sub-mesh 0 in place; the rest, when there are more, on the heap.
    Indices first_;
    std::vector<Indices> more_;
    int subMeshCount_ = 1;
    std::uint64_t changes_ = 0;
};

} // namespace eng
