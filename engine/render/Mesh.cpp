/*
 * Checks and stores a mesh's vertex, normal, texture coordinate and index lists. Each setter runs
 * its check first, which throws before anything is touched, then stores the list by moving a
 * vector (take) or copying a span (copy), and lastly bumps changes_. Indices, normals and texture
 * coordinates are checked against the vertices already stored, so set vertices first; before
 * shortening the vertex list, replace the indices that need its tail.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

Mesh::Mesh(std::string name) : name(std::move(name)) {}

std::string Mesh::where() const {
    return "Mesh '" + name + "'";
}

// Looks only at the largest index of each list, since checkIndices has already refused negative
// ones. With indices 0, 1, 2 a count of 3 passes (2 < 3) and a count of 2 throws. Empty lists are
// skipped because max_element would return their end, which must not be dereferenced.
void Mesh::checkVertexCount(std::size_t count) const {
    const auto vertices = static_cast<int>(count);
    for (int s = 0; s < subMeshCount(); ++s) {
        const std::span<const int> list = subMesh(s).view();
        if (!list.empty() && *std::max_element(list.begin(), list.end()) >= vertices) {
            throw std::invalid_argument(where() + ": sub-mesh " + std::to_string(s) +
                                        " refers to vertices past the new " +
                                        std::to_string(vertices));
        }
    }
}

void Mesh::checkPerVertex(std::size_t count, std::string_view what) const {
    if (count != 0 && count != vertices_.size()) {
        throw std::invalid_argument(where() + ": " + std::to_string(count) + " " +
                                    std::string(what) + " for " + std::to_string(vertices_.size()) +
                                    " vertices");
    }
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    checkVertexCount(vertices.size());
    vertices_.take(std::move(vertices));
    ++changes_;
}

void Mesh::setVertices(std::span<const Vec3> vertices) {
    checkVertexCount(vertices.size());
    vertices_.copy(vertices);
    ++changes_;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    checkPerVertex(normals.size(), "normals");
    normals_.take(std::move(normals));
    ++changes_;
}

void Mesh::setNormals(std::span<const Vec3> normals) {
    checkPerVertex(normals.size(), "normals");
    normals_.copy(normals);
    ++changes_;
}

void Mesh::setUV(std::vector<Vec2> uv) {
    checkPerVertex(uv.size(), "texture coordinates");
    uv_.take(std::move(uv));
    ++changes_;
}

void Mesh::setUV(std::span<const Vec2> uv) {
    checkPerVertex(uv.size(), "texture coordinates");
    uv_.copy(uv);
    ++changes_;
}

// Index 0 is first_ and index n is more_[n - 1], so sub-mesh 3 is more_[2]. The range is not
// checked here: callers stay below subMeshCount() or go through growTo.
Mesh::Indices& Mesh::subMesh(int index) {
    return index == 0 ? first_ : more_[static_cast<std::size_t>(index) - 1];
}

const Mesh::Indices& Mesh::subMesh(int index) const {
    return index == 0 ? first_ : more_[static_cast<std::size_t>(index) - 1];
}

void Mesh::setSubMeshCount(int count) {
    if (count < 0) {
        throw std::invalid_argument(where() + ": sub-mesh count " + std::to_string(count) +
                                    " is negative");
    }
    // first_ lies outside more_, so the resize below can't drop it; without this reset its old
    // triangles would come back when the count grows again.
    if (count == 0) {
        first_ = Indices{};
    }
    // Four sub-meshes need three entries here. For a count of 0 the max turns -1 into 0, which
    // would otherwise wrap to a huge size in the cast.
    more_.resize(static_cast<std::size_t>(std::max(count - 1, 0)));
    subMeshCount_ = count;
    ++changes_;
}

std::span<const int> Mesh::triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        throw std::out_of_range(where() + ": sub-mesh " + std::to_string(subMesh) + " of " +
                                std::to_string(subMeshCount()));
    }
    // The parameter hides the method of the same name, hence this->.
    return this->subMesh(subMesh).view();
}

// An empty list passes, which is how a sub-mesh is cleared. A sub-mesh past the count passes too,
// as growTo then makes room for it.
void Mesh::checkIndices(std::span<const int> indices, int subMesh) const {
    // The message's start is built only when a list is refused.
    const auto which = [&] {
        return where() + ", sub-mesh " + std::to_string(subMesh);
    };
    if (subMesh < 0) {
        throw std::invalid_argument(which() + ": no such sub-mesh");
    }
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(which() + ": " + std::to_string(indices.size()) +
                                    " indices are no whole triangles");
    }
    const auto count = static_cast<int>(vertices_.size());
    const auto outside = std::find_if(indices.begin(), indices.end(),
                                      [count](int index) { return index < 0 || index >= count; });
    if (outside != indices.end()) {
        throw std::invalid_argument(which() + ": index " + std::to_string(*outside) +
                                    " is outside the " + std::to_string(count) + " vertices");
    }
}

// Asking for sub-mesh 2 of a one-entry mesh resizes more_ to 2 and sets the count to 3, leaving
// sub-mesh 1 empty. The resize may move the lists, so spans taken earlier from triangles() can
// dangle. Call it after checkIndices, which keeps negative numbers from the cast.
Mesh::Indices& Mesh::growTo(int subMesh) {
    if (subMesh >= subMeshCount()) {
        more_.resize(static_cast<std::size_t>(subMesh));
        subMeshCount_ = subMesh + 1;
    }
    return this->subMesh(subMesh);
}

void Mesh::setTriangles(std::vector<int> indices, int subMesh) {
    checkIndices(indices, subMesh);
    growTo(subMesh).take(std::move(indices));
    ++changes_;
}

void Mesh::setTriangles(std::span<const int> indices, int subMesh) {
    checkIndices(indices, subMesh);
    growTo(subMesh).copy(indices);
    ++changes_;
}

int Mesh::triangleCount() const {
    std::size_t indices = 0;
    for (int s = 0; s < subMeshCount(); ++s) {
        indices += subMesh(s).size();
    }
    return static_cast<int>(indices / 3);
}

Bounds Mesh::bounds() const {
    const std::span<const Vec3> vertices = vertices_.view();
    if (vertices.empty()) {
        return Bounds{};
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vec3 low = vertices.front();
    Vec3 high = low;
    for (const Vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // Centre and half size: corners (0, 0, 0) and (2, 4, 0) give (1, 2, 0) for both.
    return Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace eng
