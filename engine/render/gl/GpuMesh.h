#pragma once
// Triangles held by the GPU: a vertex array, its vertex buffer (Vertex,
// interleaved) and its index buffer. Parts of the vertex buffer can be
// replaced in place, and every byte sent is counted.
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/MeshData.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace eng::gl {

class GpuMesh {
public:
    GpuMesh(const GlFunctions& gl, const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces vertices from `first` on; the count stays.
    void replaceVertices(std::size_t first, std::span<const Vertex> vertices);
    // Draws `count` indices from `first` (all by default).
    void draw() const;
    void draw(std::size_t first, std::size_t count) const;

    std::size_t indexCount() const { return indexCount_; }
    // What the GPU holds, kept for measuring a frame against its floor.
    const MeshData& data() const { return data_; }
    std::uint64_t bytesUploaded() const { return bytesUploaded_; }

private:
    const GlFunctions& gl_;
    MeshData data_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t indexCount_ = 0;
    std::uint64_t bytesUploaded_ = 0;
};

} // namespace eng::gl
