/*
 * Edits rectangular blocks of a terrain's heights and texture weights. A Block is given in map
 * samples and may reach past the map; clip() cuts it to a TerrainRect, whose samples are prepared
 * in a buffer lent by the caller and written back in one call. The loops count in block-local
 * indices, so clipping removes samples without shifting the shape. blockAround() and paintCrater()
 * derive blocks from positions and rely on truncate() to keep float conversions defined.
 */
#include "game/terrain/TerrainBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace terrain_blocks {
namespace {

// std::clamp needs one common type; this wrapper lets int and 64-bit arguments mix by converting
// them all.
std::int64_t clampTo(std::int64_t value, std::int64_t low, std::int64_t high) {
    return std::clamp(value, low, high);
}

// The range [first, end) of block-local indices that a pass writes along one
// axis, cut to the part of the block inside the map (`inFirst`, `inEnd`).
struct Span {
    std::int64_t first;
    std::int64_t end;
    bool empty() const { return first >= end; }
};

// Indices from int(m * 0.5) while index < extent - m * 0.5, compared as floats.
Span passSpan(float m, std::int64_t extent, std::int64_t inFirst, std::int64_t inEnd) {
    // For a block 5 wide and wholly in the map, m = 1 gives limit 4.5 and indices 0..4, m = 2
    // gives 1..3, m = 3 again 1..3, and m = 4 only index 2. The square thus loses a ring on every
    // second pass.
    const auto k = static_cast<std::int64_t>(m * 0.5f);
    const float limit = static_cast<float>(extent) - m * 0.5f;
    // The first whole number not below the limit is the first index left out.
    const auto end = std::min(inEnd, static_cast<std::int64_t>(std::ceil(limit)));
    return Span{std::max(k, inFirst), end};
}

// The graded passes over the clipped block held in `cells`; `rect` is where
// the block lies in the map.
void grade(const Block& block, const eng::TerrainRect& rect, int smooth, float target,
           std::span<float> cells) {
    const std::int64_t xFirst = rect.x - block.x;
    const std::int64_t zFirst = rect.z - block.z;
    // Widened before adding so that the largest int `smooth` does not overflow. With smooth = 2
    // there are 3 passes, m = 1, 2, 3, and a target of 0.3 writes about 0.1, 0.2 and 0.3.
    const auto passes = static_cast<float>(static_cast<std::int64_t>(smooth) + 1);
    const auto stop = static_cast<float>(static_cast<std::int64_t>(smooth) + 2);
    const auto stride = static_cast<std::size_t>(rect.width);
    for (float m = 1.0f; m < stop; m += 1.0f) {
        const Span xs = passSpan(m, block.width, xFirst, xFirst + rect.width);
        const Span zs = passSpan(m, block.height, zFirst, zFirst + rect.height);
        // The squares only shrink from pass to pass: once nothing of one lies
        // in the map, nothing of the later ones does.
        if (xs.empty() || zs.empty()) {
            return;
        }
        // Each pass overwrites the inner part of the one before, which leaves steps leading to the
        // target in the middle. The clamp keeps heights within the 0..1 range of the heightmap.
        const float value = std::clamp(target * m / passes, 0.0f, 1.0f);
        for (std::int64_t j = zs.first; j < zs.end; ++j) {
            // `cells` starts at the clipped corner, not the block's, so block-local indices are
            // reduced by zFirst and xFirst.
            float* row = cells.data() + static_cast<std::size_t>(j - zFirst) * stride;
            std::fill(row + (xs.first - xFirst), row + (xs.end - xFirst), value);
        }
    }
}

// The block's sample (width div 2, height div 2), read before any write;
// past the map's edge, the nearest sample of the map.
float centre(const eng::TerrainData& data, const Block& block, const eng::TerrainRect& rect,
             const std::vector<float>& cells) {
    const int last = data.heightmapResolution() - 1;
    // A block at x = -10 with width 12 has its middle at -4, which is read as sample 0.
    const auto cx = static_cast<int>(clampTo(block.x + block.width / 2, 0, last));
    const auto cz = static_cast<int>(clampTo(block.z + block.height / 2, 0, last));
    if (cx >= rect.x && cx < rect.x + rect.width && cz >= rect.z && cz < rect.z + rect.height) {
        return cells[static_cast<std::size_t>(cz - rect.z) * static_cast<std::size_t>(rect.width) +
                     static_cast<std::size_t>(cx - rect.x)];
    }
    return data.height(cx, cz);
}

} // namespace

std::optional<int> truncate(float value) {
    if (std::isnan(value)) {
        return std::nullopt;
    }
    // The largest int has no exact float, so the test is against 2^31 itself. Casting a float
    // outside the int range is undefined behaviour; 3e9 therefore returns the largest int, and NaN
    // returns no value.
    constexpr float limit = 2147483648.0f; // 2^31, exactly representable
    if (value >= limit) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -limit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::optional<Block> blockAround(eng::Vec3 point, eng::Vec3 size, int xResolution, int zResolution,
                                 int lenx, int lenz, int smooth) {
    const std::optional<int> cx = truncate(point.x / size.x * static_cast<float>(xResolution));
    const std::optional<int> cz = truncate(point.z / size.z * static_cast<float>(zResolution));
    // A missing value means NaN, for example 0 / 0 from a terrain of zero size. Infinite quotients
    // are saturated by truncate() and pass this check.
    if (!cx || !cz) {
        return std::nullopt;
    }
    Block block;
    block.width = static_cast<std::int64_t>(smooth) + 1 + lenx;
    block.height = static_cast<std::int64_t>(smooth) + 1 + lenz;
    // At x = 50 on a 100 m terrain with 513 samples, cx is 256; smooth 2 and lenx 2 give width 5,
    // so the block starts at 254 and covers 254..258. Only the origin is clamped: at the low edge
    // the block slides inwards at full size, at the high edge it overhangs and is left to clip().
    block.x = clampTo(*cx - block.width / 2, 0, xResolution);
    block.z = clampTo(*cz - block.height / 2, 0, zResolution);
    return block;
}

eng::TerrainRect clip(const Block& block, int resolution) {
    const std::int64_t x0 = clampTo(block.x, 0, resolution);
    const std::int64_t z0 = clampTo(block.z, 0, resolution);
    // Both ends are clamped separately: x = -3 with width 5 gives 0 and 2, so two columns remain.
    // A negative width counts as zero and ends in the empty rectangle.
    const std::int64_t x1 =
        clampTo(block.x + std::max<std::int64_t>(block.width, 0), 0, resolution);
    const std::int64_t z1 =
        clampTo(block.z + std::max<std::int64_t>(block.height, 0), 0, resolution);
    if (x1 <= x0 || z1 <= z0) {
        return eng::TerrainRect{};
    }
    return eng::TerrainRect{static_cast<int>(x0), static_cast<int>(z0), static_cast<int>(x1 - x0),
                            static_cast<int>(z1 - z0)};
}

void lowerBlock(eng::TerrainData& data, const Block& block, int smooth, float incdec,
                std::vector<float>& buffer) {
    const int resolution = data.heightmapResolution();
    const eng::TerrainRect rect = clip(block, resolution);
    if (rect.empty()) {
        return;
    }
    // The caller's buffer is reused to avoid an allocation per call; its old contents do not
    // matter, as getHeights() fills it.
    buffer.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    data.getHeights(rect.x, rect.z, rect.width, rect.height, buffer);
    // The centre height is read while the argument is evaluated, before grade() writes into the
    // same buffer. A negative `smooth` means no passes, so the heights go back as they were read.
    if (smooth >= 0) {
        grade(block, rect, smooth, centre(data, block, rect, buffer) + incdec, buffer);
    }
    data.setHeights(rect.x, rect.z, rect.width, rect.height, buffer);
}

void flattenBlock(eng::TerrainData& data, const Block& block, float value,
                  std::vector<float>& buffer) {
    const eng::TerrainRect rect = clip(block, data.heightmapResolution());
    if (rect.empty()) {
        return;
    }
    // Every sample gets the same value, so nothing is read first. Unlike grade(), this does not
    // clamp, which leaves the range of `value` to the caller.
    buffer.assign(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height),
                  value);
    data.setHeights(rect.x, rect.z, rect.width, rect.height, buffer);
}

void paintCircle(eng::TerrainData& data, const Block& block, float perMetreX, float perMetreZ,
                 float radius, int layer, std::vector<float>& buffer) {
    const eng::TerrainRect rect = clip(block, data.alphamapResolution());
    const int layers = data.alphamapLayers();
    if (rect.empty() || layers == 0) {
        return;
    }
    // The weights of one sample lie side by side, one per layer, so the pointer moves on by `cell`
    // per column, painted or not.
    const auto cell = static_cast<std::size_t>(layers);
    buffer.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) *
                  cell);
    data.getAlphamaps(rect.x, rect.z, rect.width, rect.height, buffer);
    const std::int64_t halfWidth = block.width / 2;
    const std::int64_t halfHeight = block.height / 2;
    float* weights = buffer.data();
    for (std::int64_t r = rect.z - block.z; r < rect.z - block.z + rect.height; ++r) {
        // Distances are measured in metres, so the circle stays round on the ground even when x
        // and z have different sample densities.
        const float dz = static_cast<float>(r - halfHeight) / perMetreZ;
        for (std::int64_t c = rect.x - block.x; c < rect.x - block.x + rect.width;
             ++c, weights += cell) {
            const float dx = static_cast<float>(c - halfWidth) / perMetreX;
            // A sample exactly on the radius is left alone: with 2 samples per metre, one 4
            // columns from the middle is 2 m away and escapes a radius of 2.
            if (std::sqrt(dx * dx + dz * dz) < radius) {
                for (int k = 0; k < layers; ++k) {
                    // The chosen layer takes the full weight, so the weights of a painted sample
                    // still add up to 1.
                    weights[k] = k == layer ? 1.0f : 0.0f;
                }
            }
        }
    }
    data.setAlphamaps(rect.x, rect.z, rect.width, rect.height, buffer);
}

eng::Vec3 normalizedPosition(eng::Vec3 pos, eng::Vec3 terrainPosition, eng::Vec3 size) {
    const eng::Vec3 d = pos - terrainPosition;
    // Yields fractions of the terrain's size: x = 150 on a terrain at 100 that is 200 wide gives
    // 0.25. Points outside fall below 0 or above 1, and no component of `size` may be zero.
    return {d.x / size.x, d.y / size.y, d.z / size.z};
}

std::optional<std::string> paintCrater(eng::TerrainData& data, eng::Vec3 rel,
                                       float craterSizeInMeters, int layer,
                                       std::vector<float>& buffer) {
    const int layers = data.alphamapLayers();
    // Checked before any painting, because an index that matches no layer would set every weight
    // in the circle to 0. A returned string is the reason for a refusal; no value means the call
    // went through.
    if (layer < 0 || layer >= layers) {
        return "texture " + std::to_string(layer) + " is not one of the " + std::to_string(layers) +
               " layers";
    }
    const eng::Vec3 size = data.size();
    const float sx = static_cast<float>(data.alphamapResolution()) / size.x;
    const float sz = static_cast<float>(data.alphamapResolution()) / size.z;
    const std::optional<int> w = truncate(sx * craterSizeInMeters);
    const std::optional<int> h = truncate(sz * craterSizeInMeters);
    if (!w || !h) {
        return "the crater size is not a number";
    }
    const int hw = *w / 2;
    const int hh = *h / 2;
    // `rel` is already in alphamap samples, as it is not scaled here, while the crater size is in
    // metres. With 2 samples per metre, a 5 m crater is 10 samples wide, and rel.x = 100 starts
    // the block at 95.
    const std::optional<int> x0 = truncate(rel.x - static_cast<float>(hw));
    const std::optional<int> z0 = truncate(rel.z - static_cast<float>(hh));
    if (!x0 || !z0) {
        return "the position is not a number";
    }
    paintCircle(data, Block{*x0, *z0, *w, *h}, sx, sz, craterSizeInMeters * 0.5f, layer, buffer);
    return std::nullopt;
}

} // namespace terrain_blocks
