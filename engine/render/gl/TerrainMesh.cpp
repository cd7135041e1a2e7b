/*
 * Turns a terrain's heights and paint into one GPU mesh, cut into chunks that are culled and drawn
 * at a detail set by distance. The vertex buffer holds the whole grid twice, first the ground and
 * then the same vertices lowered by skirtDepth_, which the skirts reach down to. Indices and
 * chunks are made once by build; update compares new data with the kept copies and resends only
 * the rows that differ. visibleRanges then picks, for each picture, the index ranges to draw.
 */
#include "engine/render/gl/TerrainMesh.h"

#include "engine/render/gl/TerrainPaint.h"
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace eng::gl {
namespace {

// No slit is deeper than the terrain's relief; a skirt hangs twice that
// (so most digs leave it deep enough), at least a fifth of the terrain's
// height range. Shallow skirts cost little to draw behind the ground.
float skirtFor(float relief, float heightRange) {
    // A relief of 30 in a height range of 100 gives max(1, 20, 60) = 60; a flat terrain with that
    // range still gets 20.
    return std::max({1.0f, 0.2f * heightRange, 2.0f * relief});
}

// A chunk whose centre is nearer than this many of its sides is drawn whole;
// each step further away halves the samples.
constexpr float fullDetailSides = 2.0f;

// Outside when all eight corners lie beyond one side of the clip volume.
bool outsideView(Vec3 low, Vec3 high, const glm::mat4& viewProjection) {
    // Errs towards drawing: a box can miss the view without all its corners being beyond the same
    // side, and then counts as visible.
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 is high x, low y, high z.
        const Vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                          (i & 4) ? high.z : low.z);
        corners[i] = viewProjection * glm::vec4(corner, 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            bool allBeyond = true;
            for (const glm::vec4& c : corners) {
                // Compared with w instead of dividing by it, so corners behind the eye, where w is
                // negative, are judged rightly too.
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
      heights_(data.allHeights().begin(), data.allHeights().end()),
      paintResolution_(data.alphamapResolution()), paintLayers_(data.alphamapLayers()),
      paint_(data.allAlphamaps().begin(), data.allAlphamaps().end()), changes_(data.changeCount()) {
    // At least 1, so a map of a single sample does not divide by zero.
    const float cells = static_cast<float>(std::max(1, resolution_ - 1));
    cell_ = Vec2(size_.x / cells, size_.z / cells);
    // The order matters: the skirt depth needs the measured relief, and build bakes both the depth
    // and the middle height into vertices and chunks.
    measureHeights();
    skirtDepth_ = skirtFor(highest_ - lowest_, size_.y);
    mesh_ = std::make_unique<GpuMesh>(gl, build());
    // Twice, since a row is sent as ground and again as its lowered copy.
    lastUpdate_.rowBytes = 2u * static_cast<std::uint64_t>(resolution_) * sizeof(Vertex);
}

void TerrainMesh::measureHeights() {
    const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
    lowest_ = heights_.empty() ? 0.0f : *low * size_.y;
    highest_ = heights_.empty() ? 0.0f : *high * size_.y;
}

Vertex TerrainMesh::vertexAt(int x, int z) const {
    const auto height = [&](int sx, int sz) {
        // Past the rim the rim's own sample is repeated, which keeps the slopes there from reading
        // outside the map.
        sx = std::clamp(sx, 0, resolution_ - 1);
        sz = std::clamp(sz, 0, resolution_ - 1);
        return heights_[static_cast<std::size_t>(sz) * static_cast<std::size_t>(resolution_) +
                        static_cast<std::size_t>(sx)] *
               size_.y;
    };
    // Slopes come from the samples on either side, and (-slopeX, 1, -slopeZ) is upright to the
    // surface: heights 2 and 4 with a spacing of 1 give slope 1 and a normal leaning towards -x.
    const float slopeX = (height(x + 1, z) - height(x - 1, z)) / (2.0f * cell_.x);
    const float slopeZ = (height(x, z + 1) - height(x, z - 1)) / (2.0f * cell_.y);
    const int cells = std::max(1, resolution_ - 1);
    // The alphamap cells within half a vertex spacing of the vertex.
    const auto span = [&](int at) {
        // With 256 paint cells over 512 vertex spacings, vertex 6 covers 2.75 to 3.25, so cells 2
        // to 3. At vertex 0 the span starts below 0, and at the far rim it ends past the last
        // cell.
        const float scale = static_cast<float>(paintResolution_) / static_cast<float>(cells);
        return std::pair{static_cast<int>(std::floor((static_cast<float>(at) - 0.5f) * scale)),
                         static_cast<int>(std::floor((static_cast<float>(at) + 0.5f) * scale))};
    };
    const auto [x0, x1] = span(x);
    const auto [z0, z1] = span(z);
    const Alphamap map{paint_, paintResolution_, paintLayers_};
    return Vertex{
        Vec3(static_cast<float>(x) * cell_.x, height(x, z), static_cast<float>(z) * cell_.y),
        glm::normalize(Vec3(-slopeX, 1.0f, -slopeZ)),
        Vec2(static_cast<float>(x) / static_cast<float>(cells),
             static_cast<float>(z) / static_cast<float>(cells)),
        paintOver(map, x0, z0, x1, z1)};
}

// Fills `out` with whole rows in grid order; with `dropped` the lowered copies follow in the same
// order, so the two halves are equal in length and update can send each on its own.
void TerrainMesh::buildRows(int firstRow, int lastRow, bool dropped,
                            std::vector<Vertex>& out) const {
    out.clear();
    for (int z = firstRow; z <= lastRow; ++z) {
        for (int x = 0; x < resolution_; ++x) {
            out.push_back(vertexAt(x, z));
        }
    }
    if (!dropped) {
        return;
    }
    // Fixed before the loop, because `out` grows while it runs.
    const std::size_t top = out.size();
    for (std::size_t i = 0; i < top; ++i) {
        // A copy, not a reference: push_back may move the vector's storage.
        Vertex skirt = out[i];
        skirt.position.y -= skirtDepth_;
        out.push_back(skirt);
    }
}

// The reverse of the span in vertexAt, with a spare row at each end because a vertex also takes
// paint from half a spacing away. With 513 rows on 256 paint cells, cell 3 covers rows 6 to 8 and
// gives 5 to 9.
std::pair<int, int> TerrainMesh::rowsOnPaint(int first, int last) const {
    const float rowsPerCell =
        static_cast<float>(std::max(1, resolution_ - 1)) / static_cast<float>(paintResolution_);
    const int from = static_cast<int>(std::floor(static_cast<float>(first) * rowsPerCell)) - 1;
    const int to = static_cast<int>(std::ceil(static_cast<float>(last + 1) * rowsPerCell)) + 1;
    return {std::clamp(from, 0, resolution_ - 1), std::clamp(to, 0, resolution_ - 1)};
}

MeshData TerrainMesh::build() {
    MeshData data;
    buildRows(0, resolution_ - 1, true, data.vertices);
    const int cells = resolution_ - 1;
    // Chunks are stored along x first, then z, and visibleRanges finds neighbours by that order.
    // The last chunk of a row or column takes what cells are left.
    for (int z0 = 0; z0 < cells; z0 += chunkCells) {
        for (int x0 = 0; x0 < cells; x0 += chunkCells) {
            addChunk(x0, z0, std::min(chunkCells, cells - x0), std::min(chunkCells, cells - z0),
                     data.indices);
        }
    }
    return data;
}

// Stride `stride` only where it divides the chunk's cells, so every chunk's
// coarse grid ends on its edge. The terrain's own rim has no neighbour to
// meet and hangs no skirt.
void TerrainMesh::addChunk(int x0, int z0, int width, int depth,
                           std::vector<std::uint32_t>& indices) {
    const int cells = resolution_ - 1;
    const auto index = [&](int x, int z) {
        return static_cast<std::uint32_t>(z * resolution_ + x);
    };
    // The distance from a ground vertex to its lowered copy.
    const auto dropped = static_cast<std::uint32_t>(resolution_ * resolution_);
    Chunk chunk;
    // Heights stay 0 here: they change with digging, so visibleRanges puts in the current ones.
    chunk.low = Vec3(static_cast<float>(x0) * cell_.x, 0.0f, static_cast<float>(z0) * cell_.y);
    chunk.high = Vec3(static_cast<float>(x0 + width) * cell_.x, 0.0f,
                      static_cast<float>(z0 + depth) * cell_.y);
    chunk.side = static_cast<float>(std::max(width, depth)) * std::max(cell_.x, cell_.y);
    chunk.centre = Vec3((static_cast<float>(x0) + 0.5f * static_cast<float>(width)) * cell_.x,
                        0.5f * (lowest_ + highest_),
                        (static_cast<float>(z0) + 0.5f * static_cast<float>(depth)) * cell_.y);
    for (int level = 0; level < levels; ++level) {
        int stride = 1 << level;
        // A chunk 6 cells wide and 4 deep cannot take stride 4 and falls back to 2; stride 1 fits
        // any chunk.
        while (stride > 1 && (width % stride != 0 || depth % stride != 0)) {
            stride /= 2;
        }
        chunk.levels[level].first = indices.size();
        for (int z = z0; z < z0 + depth; z += stride) {
            for (int x = x0; x < x0 + width; x += stride) {
                const std::uint32_t a = index(x, z);
                const std::uint32_t b = index(x + stride, z);
                const std::uint32_t c = index(x, z + stride);
                const std::uint32_t d = index(x + stride, z + stride);
                // Both triangles wind the same way, facing up.
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        chunk.levels[level].count = indices.size() - chunk.levels[level].first;
        // One skirt an edge (south, north, west, east), each along the
        // chunk's own samples there; none on the terrain's rim.
        const auto skirt = [&](Edge edge, bool inner, int fromX, int fromZ, int stepX, int stepZ,
                               int steps) {
            // A rim edge keeps an empty range, which visibleRanges skips by its count.
            Range& range = chunk.skirts[level][static_cast<int>(edge)];
            range.first = indices.size();
            for (int step = 0; inner && step < steps; ++step) {
                const std::uint32_t a = index(fromX + step * stepX, fromZ + step * stepZ);
                const std::uint32_t b =
                    index(fromX + (step + 1) * stepX, fromZ + (step + 1) * stepZ);
                // On a 10 by 10 grid, a = 10 and b = 14 give the triangles 10, 14, 110 and 14,
                // 114, 110: a wall from the edge down to its lowered copy.
                indices.insert(indices.end(), {a, b, a + dropped, b, b + dropped, a + dropped});
            }
            range.count = indices.size() - range.first;
        };
        skirt(Edge::South, z0 > 0, x0, z0, stride, 0, width / stride);
        skirt(Edge::North, z0 + depth < cells, x0, z0 + depth, stride, 0, width / stride);
        skirt(Edge::West, x0 > 0, x0, z0, 0, stride, depth / stride);
        skirt(Edge::East, x0 + width < cells, x0 + width, z0, 0, stride, depth / stride);
    }
    chunks_.push_back(chunk);
}

namespace {

// The first and last of `count` rows of `width` values that differ
// between `now` and `was` (last below first when none does).
std::pair<int, int> changedRows(std::span<const float> now, std::span<const float> was, int count,
                                std::size_t width) {
    // Starting from `count` and -1 lets update merge an unchanged map's result by min and max
    // without a special case.
    int first = count;
    int last = -1;
    for (int row = 0; row < count; ++row) {
        const auto begin = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
        const auto end = begin + static_cast<std::ptrdiff_t>(width);
        if (!std::equal(now.begin() + begin, now.begin() + end, was.begin() + begin)) {
            first = std::min(first, row);
            last = row;
        }
    }
    return {first, last};
}

} // namespace

// Brings the mesh up to `data`, leaving indices and chunk layout as they are. The kept heights and
// paint must be overwritten before buildRows, since vertexAt reads those and not `data`.
void TerrainMesh::update(const TerrainData& data) {
    lastUpdate_.rows = 0;
    lastUpdate_.bytesSent = 0;
    if (data.changeCount() == changes_) {
        return;
    }
    changes_ = data.changeCount();
    const std::span<const float> heights = data.allHeights();
    const std::span<const float> paint = data.allAlphamaps();
    if (data.heightmapResolution() != resolution_ || heights.size() != heights_.size() ||
        paint.size() != paint_.size()) {
        return; // a terrain given another map gets a mesh of its own (SceneDrawer)
    }
    const auto row = static_cast<std::size_t>(resolution_);
    auto [first, last] = changedRows(heights, heights_, resolution_, row);
    if (last >= 0) {
        // A changed height moves its neighbours' normals too.
        first = std::max(0, first - 1);
        last = std::min(resolution_ - 1, last + 1);
        std::copy(heights.begin(), heights.end(), heights_.begin());
        measureHeights();
        // The depth was at least twice the relief it was made for, so small digs pass without a
        // full resend: a depth of 20 holds until the relief exceeds 20. It grows but never
        // shrinks.
        if (highest_ - lowest_ > skirtDepth_) {
            // Slits may now be deeper than the skirts: all of them hang lower.
            skirtDepth_ = skirtFor(highest_ - lowest_, size_.y);
            // Every lowered vertex has the old depth baked in, so all rows go again.
            first = 0;
            last = resolution_ - 1;
        }
    }
    const auto [paintFirst, paintLast] = changedRows(paint, paint_, paintResolution_,
                                                     static_cast<std::size_t>(paintResolution_) *
                                                         static_cast<std::size_t>(paintLayers_));
    if (paintLast >= 0) {
        const auto [from, to] = rowsOnPaint(paintFirst, paintLast);
        // One unbroken span is sent: heights changed in rows 2 to 4 and paint in rows 200 to 202
        // resend 2 to 202.
        first = std::min(first, from);
        last = std::max(last, to);
        std::copy(paint.begin(), paint.end(), paint_.begin());
    }
    if (last < 0) {
        return;
    }
    std::vector<Vertex> rows;
    buildRows(first, last, true, rows);
    const std::size_t count = static_cast<std::size_t>(last - first + 1) * row;
    const std::uint64_t before = mesh_->bytesUploaded();
    const std::span<const Vertex> sent(rows);
    // The same rows go to both halves of the buffer. At resolution 513, rows 9 to 13 are 2565
    // vertices, written at 4617 for the ground and at 263169 + 4617 = 267786 for the lowered copy.
    mesh_->replaceVertices(static_cast<std::size_t>(first) * row, sent.first(count));
    mesh_->replaceVertices(row * row + static_cast<std::size_t>(first) * row, sent.last(count));
    lastUpdate_.rows = last - first + 1;
    lastUpdate_.bytesSent = mesh_->bytesUploaded() - before;
}

int TerrainMesh::levelFor(const Chunk& chunk, Vec3 eye) const {
    const float sides = glm::length(eye - chunk.centre) / std::max(chunk.side, 1e-6f);
    int level = 0;
    // The reach doubles with each level: a chunk 5 sides away passes 2 and 4 but not 8, so it gets
    // level 2 if there are that many, else the coarsest.
    for (float reach = fullDetailSides; level < levels - 1 && sides > reach; reach *= 2.0f) {
        ++level;
    }
    return level;
}

// Replaces `out` with the ranges to draw. The eye and the matrix must be in the terrain's own
// space, whose corner is the origin, as the chunks' bounds are.
void TerrainMesh::visibleRanges(Vec3 eye, const glm::mat4& viewProjection,
                                std::vector<Range>& out) {
    out.clear();
    chunkLevels_.resize(chunks_.size());
    // Levels are set for all chunks before any is culled, because a visible chunk compares its
    // level with neighbours that may be out of view.
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        chunkLevels_[i] = levelFor(chunks_[i], eye);
    }
    skirtRanges_.clear();
    // Chunks in a row, rounded up: 100 cells in chunks of 32 would make 4.
    const int across = (resolution_ - 1 + chunkCells - 1) / chunkCells;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const Chunk& chunk = chunks_[i];
        // The box reaches down to the skirts' lower edge, so a chunk whose skirt alone is in view
        // is still drawn.
        const Vec3 low(chunk.low.x, lowest_ - skirtDepth_, chunk.low.z);
        const Vec3 high(chunk.high.x, highest_, chunk.high.z);
        if (outsideView(low, high, viewProjection)) {
            continue;
        }
        const int level = chunkLevels_[i];
        out.push_back(chunk.levels[level]);
        // A skirt only where the neighbour is drawn at another level: the
        // slits are there alone.
        const int at = static_cast<int>(i);
        const int column = at % across;
        // Listed in the order of Edge's values, which index the skirts. The column tests stop a
        // step west or east from wrapping into another row: with 4 across, chunk 4 has no west
        // neighbour, though chunk 3 exists. Steps off the south or north end are caught by the
        // range test below.
        const int neighbours[] = {at - across, at + across, column > 0 ? at - 1 : -1,
                                  column + 1 < across ? at + 1 : -1};
        for (int edge = 0; edge < 4; ++edge) {
            const int next = neighbours[edge];
            const Range& skirt = chunk.skirts[level][edge];
            if (skirt.count > 0 && next >= 0 && next < static_cast<int>(chunks_.size()) &&
                chunkLevels_[static_cast<std::size_t>(next)] != level) {
                skirtRanges_.push_back(skirt);
            }
        }
    }
    // The skirts after all the ground: hidden behind it but in the slits,
    // they cost no shading there.
    out.insert(out.end(), skirtRanges_.begin(), skirtRanges_.end());
}

} // namespace eng::gl
