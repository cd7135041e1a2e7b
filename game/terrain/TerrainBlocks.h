#pragma once
// The block arithmetic the terrain deformers share: truncating conversions,
// clipping a block to the map, the graded lowering and the circle painting.
// The engine refuses blocks that reach past the map's edge, so every block is
// clipped to the map here before it is read or written; the part outside the
// map is dropped. The caller's buffer is reused, so a dig allocates nothing
// once the buffer has grown to the largest block.
#include "engine/core/Math.h"
#include "engine/terrain/TerrainData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace terrain_blocks {

// int(value): truncates toward zero; values beyond the int range are held at
// its ends. Not a number gives nothing.
std::optional<int> truncate(float value);

// A block of `width` x `height` cells at (x, z), in 64 bits so that no origin
// plus extent can overflow.
struct Block {
    std::int64_t x = 0;
    std::int64_t z = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The block of (smooth + 1 + lenx) x (smooth + 1 + lenz) samples centred on
// the sample under the terrain-relative `point` (int(point.x / size.x *
// xResolution), likewise z), its origin held within 0 .. resolution. Nothing
// when the point is not a number.
std::optional<Block> blockAround(eng::Vec3 point, eng::Vec3 size, int xResolution, int zResolution,
                                 int lenx, int lenz, int smooth);

// The part of `block` inside a `resolution`-square map (empty when none).
eng::TerrainRect clip(const Block& block, int resolution);

// Sets `block` to its centre sample plus `incdec`, graded over `smooth` rings
// toward the rim: pass m = 1 .. smooth + 1 writes the nested square from
// int(m * 0.5) while below extent - m * 0.5 with clamp(target * m / (smooth +
// 1), 0, 1). A centre outside the map reads the nearest sample. A negative
// `smooth` writes the block back unchanged.
void lowerBlock(eng::TerrainData& data, const Block& block, int smooth, float incdec,
                std::vector<float>& buffer);

// Sets every cell of `block` to `value`.
void flattenBlock(eng::TerrainData& data, const Block& block, float value,
                  std::vector<float>& buffer);

// In the alphamap block, every cell closer than `radius` metres to the
// block's cell (width div 2, height div 2), at `perMetreX` and `perMetreZ`
// cells per metre, gets weight 1 on `layer` and 0 on the others.
void paintCircle(eng::TerrainData& data, const Block& block, float perMetreX, float perMetreZ,
                 float radius, int layer, std::vector<float>& buffer);

// (d.x / size.x, d.y / size.y, d.z / size.z) with d = pos - terrainPosition.
eng::Vec3 normalizedPosition(eng::Vec3 pos, eng::Vec3 terrainPosition, eng::Vec3 size);

// Paints `layer` in a circle of `craterSizeInMeters` diameter around `rel`,
// given in alphamap cells. Returns what was wrong with the input when
// nothing could be painted, else nothing.
std::optional<std::string> paintCrater(eng::TerrainData& data, eng::Vec3 rel,
                                       float craterSizeInMeters, int layer,
                                       std::vector<float>& buffer);

} // namespace terrain_blocks
