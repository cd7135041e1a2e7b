#include "engine/render/gl/TerrainMesh.h"

#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

// A chunk whose centre is nearer than this many of its sides is drawn whole;
// each step further away halves the samples.
constexpr float fullDetailSides = 2.0f;

// Outside when all eight corners lie beyond one side of the clip volume.
bool outsideView(Vec3 low, Vec3 high, const glm::mat4& viewProjection) {
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                          (i & 4) ? high.z : low.z);
        corners[i] = viewProjection * glm::vec4(corner, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            bool allBeyond = true;
            for (const glm::vec4& c : corners) {
                allBeyond = allBeyond && side * c[axis] > c.w;
            }
            if (allBeyond) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TerrainMesh::TerrainMesh(const GlFunctions& gl, const TerrainData& data)
    : resolution_(data.heightmapResolution()), size_(data.size()),
      heights_(data.allHeights().begin(), data.allHeights().end()), changes_(data.changeCount()) {
    const float cells = static_cast<float>(std::max(1, resolution_ - 1));
    cell_ = Vec2(size_.x / cells, size_.z / cells);
    measureHeights();
    mesh_ = std::make_unique<GpuMesh>(gl, build());
    lastUpdate_.rowBytes = static_cast<std::uint64_t>(resolution_) * sizeof(Vertex);
}

void TerrainMesh::measureHeights() {
    const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
    lowest_ = heights_.empty() ? 0.0f : *low * size_.y;
    highest_ = heights_.empty() ? 0.0f : *high * size_.y;
}

Vertex TerrainMesh::vertexAt(int x, int z) const {
    const auto height = [&](int sx, int sz) {
        sx = std::clamp(sx, 0, resolution_ - 1);
        sz = std::clamp(sz, 0, resolution_ - 1);
        return heights_[static_cast<std::size_t>(sz) * static_cast<std::size_t>(resolution_) +
                        static_cast<std::size_t>(sx)] *
               size_.y;
    };
    const float slopeX = (height(x + 1, z) - height(x - 1, z)) / (2.0f * cell_.x);
    const float slopeZ = (height(x, z + 1) - height(x, z - 1)) / (2.0f * cell_.y);
    const float cells = static_cast<float>(std::max(1, resolution_ - 1));
    return Vertex{
        Vec3(static_cast<float>(x) * cell_.x, height(x, z), static_cast<float>(z) * cell_.y),
        glm::normalize(Vec3(-slopeX, 1.0f, -slopeZ)),
        Vec2(static_cast<float>(x) / cells, static_cast<float>(z) / cells)};
}

void TerrainMesh::buildRows(int firstRow, int lastRow, std::vector<Vertex>& out) const {
    out.clear();
    for (int z = firstRow; z <= lastRow; ++z) {
        for (int x = 0; x < resolution_; ++x) {
            out.push_back(vertexAt(x, z));
        }
    }
}

// Stride `stride` only where it divides the chunk's cells, so every chunk's
// coarse grid ends on its edge.
MeshData TerrainMesh::build() {
    MeshData data;
    buildRows(0, resolution_ - 1, data.vertices);
    const int cells = resolution_ - 1;
    const auto index = [&](int x, int z) {
        return static_cast<std::uint32_t>(z * resolution_ + x);
    };
    for (int z0 = 0; z0 < cells; z0 += chunkCells) {
        for (int x0 = 0; x0 < cells; x0 += chunkCells) {
            const int width = std::min(chunkCells, cells - x0);
            const int depth = std::min(chunkCells, cells - z0);
            Chunk chunk;
            chunk.low =
                Vec3(static_cast<float>(x0) * cell_.x, 0.0f, static_cast<float>(z0) * cell_.y);
            chunk.high = Vec3(static_cast<float>(x0 + width) * cell_.x, 0.0f,
                              static_cast<float>(z0 + depth) * cell_.y);
            chunk.side = static_cast<float>(std::max(width, depth)) * std::max(cell_.x, cell_.y);
            chunk.centre =
                Vec3((static_cast<float>(x0) + 0.5f * static_cast<float>(width)) * cell_.x,
                     0.5f * (lowest_ + highest_),
                     (static_cast<float>(z0) + 0.5f * static_cast<float>(depth)) * cell_.y);
            for (int level = 0; level < levels; ++level) {
                int stride = 1 << level;
                while (stride > 1 && (width % stride != 0 || depth % stride != 0)) {
                    stride /= 2;
                }
                chunk.levels[level].first = data.indices.size();
                for (int z = z0; z < z0 + depth; z += stride) {
                    for (int x = x0; x < x0 + width; x += stride) {
                        const std::uint32_t a = index(x, z);
                        const std::uint32_t b = index(x + stride, z);
                        const std::uint32_t c = index(x, z + stride);
                        const std::uint32_t d = index(x + stride, z + stride);
                        data.indices.insert(data.indices.end(), {a, c, b, b, c, d});
                    }
                }
                chunk.levels[level].count = data.indices.size() - chunk.levels[level].first;
            }
            chunks_.push_back(chunk);
        }
    }
    return data;
}

void TerrainMesh::update(const TerrainData& data) {
    lastUpdate_.rows = 0;
    lastUpdate_.bytesSent = 0;
    if (data.changeCount() == changes_) {
        return;
    }
    changes_ = data.changeCount();
    const std::span<const float> now = data.allHeights();
    if (data.heightmapResolution() != resolution_ || now.size() != heights_.size()) {
        return; // a terrain given another map gets a mesh of its own (SceneDrawer)
    }
    const auto row = static_cast<std::size_t>(resolution_);
    int first = resolution_;
    int last = -1;
    for (int z = 0; z < resolution_; ++z) {
        const auto begin = static_cast<std::size_t>(z) * row;
        if (!std::equal(now.begin() + static_cast<std::ptrdiff_t>(begin),
                        now.begin() + static_cast<std::ptrdiff_t>(begin + row),
                        heights_.begin() + static_cast<std::ptrdiff_t>(begin))) {
            first = std::min(first, z);
            last = z;
        }
    }
    if (last < 0) {
        return;
    }
    std::copy(now.begin(), now.end(), heights_.begin());
    measureHeights();
    // A changed height moves its neighbours' normals too.
    first = std::max(0, first - 1);
    last = std::min(resolution_ - 1, last + 1);
    std::vector<Vertex> rows;
    buildRows(first, last, rows);
    const std::uint64_t before = mesh_->bytesUploaded();
    mesh_->replaceVertices(static_cast<std::size_t>(first) * row, rows);
    lastUpdate_.rows = last - first + 1;
    lastUpdate_.bytesSent = mesh_->bytesUploaded() - before;
}

int TerrainMesh::levelFor(const Chunk& chunk, Vec3 eye) const {
    const float sides = glm::length(eye - chunk.centre) / std::max(chunk.side, 1e-6f);
    int level = 0;
    for (float reach = fullDetailSides; level < levels - 1 && sides > reach; reach *= 2.0f) {
        ++level;
    }
    return level;
}

void TerrainMesh::visibleRanges(Vec3 eye, const glm::mat4& viewProjection,
                                std::vector<Range>& out) const {
    out.clear();
    for (const Chunk& chunk : chunks_) {
        const Vec3 low(chunk.low.x, lowest_, chunk.low.z);
        const Vec3 high(chunk.high.x, highest_, chunk.high.z);
        if (!outsideView(low, high, viewProjection)) {
            out.push_back(chunk.levels[levelFor(chunk, eye)]);
        }
    }
}

} // namespace eng::gl
