#pragma once
// A terrain asset: a square height map and a texture weight map (alphamap),
// shared by std::shared_ptr between the assets table and the terrains that
// show it.
//
// Heights are normalised 0..1 (world height = value * size().y), stored
// row-major [z][x]. Alphamap weights are stored [z][x][layer]. Blocks are
// read and written whole; a block reaching outside the map, with a negative
// size or with a span of the wrong length throws TerrainBlockError and
// changes nothing, so callers clip. Reads and writes never allocate.
#include "engine/core/Math.h"
#include "engine/terrain/TerrainBlockError.h"

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// A rectangle of height samples, in heightmap cells.
struct TerrainRect {
    int x = 0;
    int z = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const TerrainRect&, const TerrainRect&) = default;
};

class TerrainData {
public:
    // Throws std::invalid_argument for a resolution below 2, a negative layer
    // count or a size that is not finite and positive in x and z.
    TerrainData(int heightmapResolution, Vec3 size, int alphamapResolution, int alphamapLayers);

    int heightmapResolution() const { return heightmapResolution_; }
    Vec3 size() const { return size_; }
    int alphamapResolution() const { return alphamapResolution_; }
    int alphamapLayers() const { return alphamapLayers_; }

    // Height blocks: `width` x `height` samples from (xBase, zBase), [z][x].
    void getHeights(int xBase, int zBase, int width, int height, std::span<float> out) const;
    void setHeights(int xBase, int zBase, int width, int height, std::span<const float> values);
    // One sample; throws TerrainBlockError outside the map.
    float height(int x, int z) const;

    // Alphamap blocks: `width` x `height` cells, each alphamapLayers() weights.
    void getAlphamaps(int xBase, int zBase, int width, int height, std::span<float> out) const;
    void setAlphamaps(int xBase, int zBase, int width, int height, std::span<const float> values);

    // Bumped by every write (heights or alphamaps).
    std::uint64_t changeCount() const { return changeCount_; }
    // Bumped by every height write only; the collider follows this one.
    std::uint64_t heightChangeCount() const { return heightChangeCount_; }
    // The last height rectangle written (empty before the first write).
    TerrainRect lastHeightWrite() const { return lastWrite_; }

    // The whole maps, for backups and hashes.
    std::span<const float> allHeights() const { return heights_; }
    std::span<const float> allAlphamaps() const { return alphamaps_; }

    // A copy of both maps taken by a map itself. Its values came out of a
    // map, so they are known to be numbers in range: writing it back skips
    // the per-value checks a block from outside gets.
    class Snapshot {
    public:
        bool empty() const { return heightmapResolution_ == 0; }
        std::span<const float> heights() const { return heights_; }
        std::span<const float> alphamaps() const { return alphamaps_; }

    private:
        friend class TerrainData;
        int heightmapResolution_ = 0;
        int alphamapResolution_ = 0;
        int alphamapLayers_ = 0;
        std::vector<float> heights_;
        std::vector<float> alphamaps_;
    };
    // Copies both maps into `into`, reusing its storage.
    void takeSnapshot(Snapshot& into) const;
    // Writes a snapshot back over both maps, counted as one whole-map write
    // of each, as setHeights and setAlphamaps would count it. Throws
    // TerrainBlockError, changing nothing, for an empty snapshot or one of
    // maps of other sizes.
    void restoreSnapshot(const Snapshot& from);

private:
    int heightmapResolution_;
    Vec3 size_;
    int alphamapResolution_;
    int alphamapLayers_;
    std::vector<float> heights_;
    std::vector<float> alphamaps_;
    std::uint64_t changeCount_ = 0;
    std::uint64_t heightChangeCount_ = 0;
    TerrainRect lastWrite_{};
};

} // namespace eng
