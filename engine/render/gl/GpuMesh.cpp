/*
 * Uploads a mesh's vertices and indices into GL buffers, records their layout in a vertex array
 * and draws index ranges from it. Vertices can be overwritten later; the index buffer is filled
 * once.
 */
#include "engine/render/gl/GpuMesh.h"

#include <algorithm>
#include <cstddef>

namespace eng::gl {
namespace {

// With a buffer bound, GL takes these pointer arguments as byte offsets into it, so the address is
// never dereferenced.
const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

GpuMesh::GpuMesh(const GlFunctions& gl, const MeshData& data)
    : gl_(gl), data_(data), indexCount_(data.indices.size()) {
    gl_.glGenVertexArrays(1, &vertexArray_);
    // Bound before the rest, because the vertex array records the index buffer and the attribute
    // layout set below; draw() then binds only this.
    gl_.glBindVertexArray(vertexArray_);
    gl_.glGenBuffers(1, &vertexBuffer_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto vertexBytes = static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex));
    gl_.glBufferData(GL_ARRAY_BUFFER, vertexBytes, data.vertices.data(), GL_DYNAMIC_DRAW);
    gl_.glGenBuffers(1, &indexBuffer_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto indexBytes = static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t));
    gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, data.indices.data(), GL_STATIC_DRAW);
    bytesUploaded_ = static_cast<std::uint64_t>(vertexBytes + indexBytes);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              offsetOf(offsetof(Vertex, position)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, normal)));
    gl_.glEnableVertexAttribArray(2);
    gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, uv)));
    gl_.glEnableVertexAttribArray(3);
    gl_.glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(Vertex, tint)));
    // Unbound so that a later index buffer binding elsewhere doesn't replace the one recorded
    // here.
    gl_.glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    gl_.glDeleteBuffers(1, &indexBuffer_);
    gl_.glDeleteBuffers(1, &vertexBuffer_);
    gl_.glDeleteVertexArrays(1, &vertexArray_);
}

// Writes the same range to data_ and to the buffer, keeping both equal. The range must lie within
// the existing vertices, as neither copy grows.
void GpuMesh::replaceVertices(std::size_t first, std::span<const Vertex> vertices) {
    std::copy(vertices.begin(), vertices.end(),
              data_.vertices.begin() + static_cast<std::ptrdiff_t>(first));
    const auto bytes = static_cast<GLsizeiptr>(vertices.size_bytes());
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)), bytes,
                        vertices.data());
    bytesUploaded_ += static_cast<std::uint64_t>(bytes);
}

void GpuMesh::draw() const {
    draw(0, indexCount_);
}

// Both numbers count indices, not triangles: first 6, count 3 draws the third triangle, starting
// at byte 24.
void GpuMesh::draw(std::size_t first, std::size_t count) const {
    gl_.glBindVertexArray(vertexArray_);
    gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       offsetOf(first * sizeof(std::uint32_t)));
}

} // namespace eng::gl
