#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

Mesh::Mesh(std::string name) : name(std::move(name)), subMeshes_(1) {}

std::string Mesh::where() const {
    return "Mesh '" + name + "'";
}

void Mesh::setVertices(std::vector<Vec3> vertices) {
    const auto count = static_cast<int>(vertices.size());
    for (int s = 0; s < subMeshCount(); ++s) {
        const std::vector<int>& list = subMeshes_[static_cast<std::size_t>(s)];
        if (!list.empty() && *std::max_element(list.begin(), list.end()) >= count) {
            throw std::invalid_argument(where() + ": sub-mesh " + std::to_string(s) +
                                        " refers to vertices past the new " +
                                        std::to_string(count));
        }
    }
    vertices_ = std::move(vertices);
    ++changes_;
}

void Mesh::setNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size()) {
        throw std::invalid_argument(where() + ": " + std::to_string(normals.size()) +
                                    " normals for " + std::to_string(vertices_.size()) +
                                    " vertices");
    }
    normals_ = std::move(normals);
    ++changes_;
}

void Mesh::setUV(std::vector<Vec2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        throw std::invalid_argument(where() + ": " + std::to_string(uv.size()) +
                                    " texture coordinates for " + std::to_string(vertices_.size()) +
                                    " vertices");
    }
    uv_ = std::move(uv);
    ++changes_;
}

void Mesh::setSubMeshCount(int count) {
    if (count < 0) {
        throw std::invalid_argument(where() + ": sub-mesh count " + std::to_string(count) +
                                    " is negative");
    }
    subMeshes_.resize(static_cast<std::size_t>(count));
    ++changes_;
}

const std::vector<int>& Mesh::triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        throw std::out_of_range(where() + ": sub-mesh " + std::to_string(subMesh) + " of " +
                                std::to_string(subMeshCount()));
    }
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::setTriangles(std::vector<int> indices, int subMesh) {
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
    if (subMesh >= subMeshCount()) {
        subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++changes_;
}

int Mesh::triangleCount() const {
    std::size_t indices = 0;
    for (const std::vector<int>& list : subMeshes_) {
        indices += list.size();
    }
    return static_cast<int>(indices / 3);
}

Bounds Mesh::bounds() const {
    if (vertices_.empty()) {
        return Bounds{};
    }
    Vec3 low = vertices_.front();
    Vec3 high = low;
    for (const Vec3& v : vertices_) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    return Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace eng
