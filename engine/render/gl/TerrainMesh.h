#pragma once
// A terrain's heights as a lit mesh on the GPU, in the terrain object's
// space, tinted by its alphamap's paint (TerrainPaint.h). The vertices are
// the whole height grid, then the same grid dropped below any slit (twice
// the terrain's relief) for the skirts; the triangles come in square chunks, each with coarser
// levels of detail (every 2nd, 4th, 8th sample) for chunks far from the
// camera. Where two chunks at different levels meet, the coarse edge leaves
// slits; there both chunks' edges hang a skirt down to the dropped grid,
// which fills them. When the heights or the paint change, only the rows
// whose vertices changed (the changed heights and their neighbours, whose
// normals follow; the rows standing on changed alphamap cells) are sent
// again, with their skirt rows.
#include "engine/core/Math.h"
#include "engine/render/gl/GpuMesh.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class TerrainData;
}

namespace eng::gl {

class TerrainMesh {
public:
    static constexpr int chunkCells = 32;
    static constexpr int levels = 4; // strides 1, 2, 4, 8

    TerrainMesh(const GlFunctions& gl, const TerrainData& data);

    // Follows the data's heights: re-sends the changed rows, if any;
    // lastUpdate() then says what this call sent.
    void update(const TerrainData& data);
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // The index ranges to draw: every chunk inside the view (`viewProjection`
    // from the terrain's space) at the level its distance from `eye` (in the
    // terrain's space) calls for, then those chunks' skirts.
    void visibleRanges(Vec3 eye, const glm::mat4& viewProjection, std::vector<Range>& out);
    const GpuMesh& mesh() const { return *mesh_; }

    // The lowest and highest height in metres, for shading by height.
    float lowest() const { return lowest_; }
    float highest() const { return highest_; }

    struct Update {
        int rows = 0;                // rows of vertices sent by the last update
        std::uint64_t bytesSent = 0; // what the last update sent
        std::uint64_t rowBytes = 0;  // one row of vertices, with its skirt row
    };
    const Update& lastUpdate() const { return lastUpdate_; }
    std::uint64_t bytesUploaded() const { return mesh_->bytesUploaded(); }
    std::uint64_t changes() const { return changes_; }

private:
    enum class Edge { South, North, West, East };
    struct Chunk {
        Vec3 low{0}; // the corners of its box (heights: the whole map's range)
        Vec3 high{0};
        Vec3 centre{0};
        float side = 0.0f;
        Range levels[TerrainMesh::levels];
        Range skirts[TerrainMesh::levels][4]; // by level and Edge
    };

    Vertex vertexAt(int x, int z) const;
    // The rows' vertices, then (`dropped`) their skirt copies.
    void buildRows(int firstRow, int lastRow, bool dropped, std::vector<Vertex>& out) const;
    MeshData build();
    void addChunk(int x0, int z0, int width, int depth, std::vector<std::uint32_t>& indices);
    // The vertex rows standing on alphamap rows `first` to `last`.
    std::pair<int, int> rowsOnPaint(int first, int last) const;
    int levelFor(const Chunk& chunk, Vec3 eye) const;
    void measureHeights();

    int resolution_;
    Vec3 size_;
    Vec2 cell_;
    std::vector<float> heights_; // normalised, as last sent
    int paintResolution_;
    int paintLayers_;
    std::vector<float> paint_; // the alphamap, as last sent
    float skirtDepth_ = 1.0f;
    std::vector<Chunk> chunks_;
    std::unique_ptr<GpuMesh> mesh_;
    std::uint64_t changes_;
    float lowest_ = 0.0f;
    float highest_ = 0.0f;
    Update lastUpdate_;
    std::vector<int> chunkLevels_;   // visibleRanges' scratch
    std::vector<Range> skirtRanges_; // visibleRanges' scratch
};

} // namespace eng::gl
