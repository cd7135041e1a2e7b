#pragma once
// Triangles ready for the GPU, built without any GL call: interleaved
// position, normal, texture coordinate and tint (a terrain's paint; white
// elsewhere) per vertex, indices three a triangle.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng::gl {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Vec3 tint{1};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace eng::gl
