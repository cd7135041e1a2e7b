/*
 * Holds a terrain's heights and texture weights in two flat row-major arrays, and moves
 * rectangular blocks between them and packed spans supplied by callers. A block call first checks
 * the rectangle and span length, and a write also checks its values, so a refused call leaves the
 * maps and counters as they were. Accepted blocks are then copied row by row, with heights clamped
 * on the way in. Writes finish by advancing change counters that observers can compare with a
 * value they kept. Snapshots copy both maps whole and skip the block checks on the way back.
 */
#include "engine/terrain/TerrainData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

// Gives the common start of the error texts, such as "height block at (3, 4) of 10 x 2"; callers
// append the reason.
std::string blockText(const char* what, int xBase, int zBase, int width, int height) {
    return std::string(what) + " block at (" + std::to_string(xBase) + ", " +
           std::to_string(zBase) + ") of " + std::to_string(width) + " x " + std::to_string(height);
}

// Refuses a block that is not wholly inside a `resolution`-square map or a
// span that does not hold `perCell` values for each of its cells.
void checkBlock(const char* what, int resolution, int perCell, int xBase, int zBase, int width,
                int height, std::size_t spanLength) {
    // Built only when a block is refused: a good block allocates nothing.
    const auto mapText = [resolution] {
        return " on a " + std::to_string(resolution) + " x " + std::to_string(resolution) + " map";
    };
    // Signs are tested first because a negative size could pass the edge test below: xBase 5 with
    // width -2 ends at 3. Cast to size_t it would then become a huge count.
    if (width < 0 || height < 0) {
        throw TerrainBlockError(blockText(what, xBase, zBase, width, height) +
                                " has a negative size" + mapText());
    }
    // In 64 bits, so that no base plus size can overflow.
    const long long right = static_cast<long long>(xBase) + width;
    const long long far = static_cast<long long>(zBase) + height;
    // The end is exclusive, so it may equal the resolution: on a 513 map, xBase 510 with width 3
    // ends at 513 and passes, while width 4 ends at 514 and is refused.
    if (xBase < 0 || zBase < 0 || right > resolution || far > resolution) {
        throw TerrainBlockError(blockText(what, xBase, zBase, width, height) + " reaches outside" +
                                mapText());
    }
    // The range check has already bounded the sides by the resolution, so this product stays
    // small: at most 4096 x 4096 x 64, or 2^30 values.
    const std::size_t expected = static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) *
                                 static_cast<std::size_t>(perCell);
    if (spanLength != expected) {
        throw TerrainBlockError(blockText(what, xBase, zBase, width, height) + mapText() +
                                " needs " + std::to_string(expected) + " values, not " +
                                std::to_string(spanLength));
    }
}

// True when every value is finite: none has every exponent bit set (infinities
// and values that are not numbers do). Branch-free integer work.
bool allFinite(std::span<const float> values) {
    constexpr std::uint32_t exponent = 0x7f800000u;
    // Masking leaves just the exponent bits, so the maximum reaches the full pattern only if some
    // value had it. 1.0f contributes 0x3f800000, infinity 0x7f800000. An empty span leaves 0 and
    // counts as finite.
    std::uint32_t highest = 0;
    for (const float v : values) {
        highest = std::max(highest, std::bit_cast<std::uint32_t>(v) & exponent);
    }
    return highest != exponent;
}

// Refuses values that are not numbers, before anything is written.
void checkFinite(const char* what, int xBase, int zBase, int width, int height,
                 std::span<const float> values) {
    if (allFinite(values)) {
        return;
    }
    // This second pass runs only on failure, to find the first bad value. The reported index
    // counts through the packed span: in a height block 3 wide, value 7 is row 2, column 1.
    const auto bad =
        std::find_if(values.begin(), values.end(), [](float v) { return !std::isfinite(v); });
    throw TerrainBlockError(blockText(what, xBase, zBase, width, height) + ": value " +
                            std::to_string(bad - values.begin()) + " is not a number");
}

// Copies one row, holding heights to 0..1 (the values are known to be numbers).
void clampRow(const float* __restrict from, float* __restrict to, std::size_t n) {
    // The pointers are declared __restrict, so the source row must not overlap the map row being
    // written.
    for (std::size_t i = 0; i < n; ++i) {
        // -0.2 becomes 0, 1.7 becomes 1 and 0.4 is kept. A NaN fails the first comparison and
        // would silently become 0, which is why checkFinite has to run before this.
        const float low = from[i] > 0.0f ? from[i] : 0.0f; // the forms of maxss and minss
        to[i] = low < 1.0f ? low : 1.0f;
    }
}

// Copies a block of rows between a map `stride` floats wide and a packed span.
template <class From, class To>
void copyRows(From from, std::size_t fromStride, To to, std::size_t toStride, std::size_t rowLength,
              int rows) {
    // The strides differ because the map side steps over a full map row while the packed side
    // steps over just the block's row.
    for (int r = 0; r < rows; ++r) {
        std::copy_n(from + static_cast<std::size_t>(r) * fromStride, rowLength,
                    to + static_cast<std::size_t>(r) * toStride);
    }
}

} // namespace

TerrainData::TerrainData(int heightmapResolution, Vec3 size, int alphamapResolution,
                         int alphamapLayers)
    : heightmapResolution_(heightmapResolution), size_(size),
      alphamapResolution_(alphamapResolution), alphamapLayers_(alphamapLayers) {
    // The limits are tested before the arrays are sized, so a negative number is never cast to an
    // unsigned length.
    if (heightmapResolution < 2 || heightmapResolution > 4097) {
        throw std::invalid_argument("TerrainData: heightmap resolution " +
                                    std::to_string(heightmapResolution) + " is outside 2..4097");
    }
    if (alphamapResolution < 0 || alphamapResolution > 4096 || alphamapLayers < 0 ||
        alphamapLayers > 64) {
        throw std::invalid_argument(
            "TerrainData: alphamap of " + std::to_string(alphamapResolution) + " cells with " +
            std::to_string(alphamapLayers) + " layers is outside 0..4096 cells and 0..64 layers");
    }
    // The isfinite tests are needed besides the comparisons, since a NaN is neither below nor
    // equal to zero and would pass those. A height of zero is accepted.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z) ||
        size.x <= 0.0f || size.z <= 0.0f || size.y < 0.0f) {
        throw std::invalid_argument("TerrainData: size (" + std::to_string(size.x) + ", " +
                                    std::to_string(size.y) + ", " + std::to_string(size.z) +
                                    ") must be positive in x and z and not negative in y");
    }
    const auto h = static_cast<std::size_t>(heightmapResolution);
    const auto a = static_cast<std::size_t>(alphamapResolution);
    // Both maps start at zero and get their full length here; the block and snapshot methods write
    // into this storage without resizing it. Zero cells or zero layers give an empty alphamap.
    heights_.assign(h * h, 0.0f);
    alphamaps_.assign(a * a * static_cast<std::size_t>(alphamapLayers), 0.0f);
}

void TerrainData::getHeights(int xBase, int zBase, int width, int height,
                             std::span<float> out) const {
    checkBlock("height", heightmapResolution_, 1, xBase, zBase, width, height, out.size());
    const auto stride = static_cast<std::size_t>(heightmapResolution_);
    // On a map 5 samples wide, the block at (2, 1) starts at index 1 * 5 + 2 = 7.
    const auto start = static_cast<std::size_t>(zBase) * stride + static_cast<std::size_t>(xBase);
    copyRows(heights_.begin() + static_cast<std::ptrdiff_t>(start), stride, out.begin(),
             static_cast<std::size_t>(width), static_cast<std::size_t>(width), height);
}

void TerrainData::setHeights(int xBase, int zBase, int width, int height,
                             std::span<const float> values) {
    checkBlock("height", heightmapResolution_, 1, xBase, zBase, width, height, values.size());
    checkFinite("height", xBase, zBase, width, height, values);
    if (values.empty()) {
        return; // an empty block writes nothing
    }
    const auto stride = static_cast<std::size_t>(heightmapResolution_);
    const auto w = static_cast<std::size_t>(width);
    // Heights are normalised: values beyond 0..1 are held at the nearest end.
    for (int r = 0; r < height; ++r) {
        clampRow(values.data() + static_cast<std::size_t>(r) * w,
                 heights_.data() + static_cast<std::size_t>(zBase + r) * stride +
                     static_cast<std::size_t>(xBase),
                 w);
    }
    // Counted once per block, not per sample, and even when the new values equal the old. The
    // rectangle replaces the previous one instead of growing to include it, so it describes only
    // the latest height write.
    ++changeCount_;
    ++heightChangeCount_;
    lastWrite_ = TerrainRect{xBase, zBase, width, height};
}

float TerrainData::height(int x, int z) const {
    float value = 0.0f;
    // Going through a 1 x 1 block gives a single sample the same bounds check as any other read.
    getHeights(x, z, 1, 1, std::span<float>(&value, 1));
    return value;
}

void TerrainData::getAlphamaps(int xBase, int zBase, int width, int height,
                               std::span<float> out) const {
    checkBlock("alphamap", alphamapResolution_, alphamapLayers_, xBase, zBase, width, height,
               out.size());
    const auto layers = static_cast<std::size_t>(alphamapLayers_);
    // Strides count floats, not cells. With 4 cells and 3 layers a map row is 12 floats, so the
    // block at (1, 2) starts at 2 * 12 + 1 * 3 = 27.
    const auto stride = static_cast<std::size_t>(alphamapResolution_) * layers;
    const auto start =
        static_cast<std::size_t>(zBase) * stride + static_cast<std::size_t>(xBase) * layers;
    const auto row = static_cast<std::size_t>(width) * layers;
    copyRows(alphamaps_.begin() + static_cast<std::ptrdiff_t>(start), stride, out.begin(), row, row,
             height);
}

void TerrainData::setAlphamaps(int xBase, int zBase, int width, int height,
                               std::span<const float> values) {
    checkBlock("alphamap", alphamapResolution_, alphamapLayers_, xBase, zBase, width, height,
               values.size());
    // Weights must be finite but are stored as given: they are neither clamped to 0..1 nor scaled
    // to a sum of 1.
    checkFinite("alphamap", xBase, zBase, width, height, values);
    if (values.empty()) {
        return;
    }
    const auto layers = static_cast<std::size_t>(alphamapLayers_);
    const auto stride = static_cast<std::size_t>(alphamapResolution_) * layers;
    const auto start =
        static_cast<std::size_t>(zBase) * stride + static_cast<std::size_t>(xBase) * layers;
    const auto row = static_cast<std::size_t>(width) * layers;
    copyRows(values.begin(), row, alphamaps_.begin() + static_cast<std::ptrdiff_t>(start), stride,
             row, height);
    // The height counter and last height rectangle stay untouched, so those following heights see
    // no change from a weight write.
    ++changeCount_;
}

void TerrainData::takeSnapshot(Snapshot& into) const {
    // The resolution is at least 2 in a constructed map, so a filled snapshot never looks empty,
    // even when there are no weights.
    into.heightmapResolution_ = heightmapResolution_;
    into.alphamapResolution_ = alphamapResolution_;
    into.alphamapLayers_ = alphamapLayers_;
    into.heights_.assign(heights_.begin(), heights_.end());
    into.alphamaps_.assign(alphamaps_.begin(), alphamaps_.end());
}

void TerrainData::restoreSnapshot(const Snapshot& from) {
    if (from.empty()) {
        throw TerrainBlockError("restore of an empty terrain snapshot");
    }
    // The layout must match exactly, since the copies below rely on equal lengths. The world size
    // is not compared: a snapshot holds normalised heights and does not carry it.
    if (from.heightmapResolution_ != heightmapResolution_ ||
        from.alphamapResolution_ != alphamapResolution_ ||
        from.alphamapLayers_ != alphamapLayers_) {
        const auto maps = [](int h, int a, int layers) {
            return std::to_string(h) + " x " + std::to_string(h) + " heights and " +
                   std::to_string(a) + " x " + std::to_string(a) + " x " + std::to_string(layers) +
                   " weights";
        };
        throw TerrainBlockError(
            "restore of a snapshot of " +
            maps(from.heightmapResolution_, from.alphamapResolution_, from.alphamapLayers_) +
            " onto a map of " + maps(heightmapResolution_, alphamapResolution_, alphamapLayers_));
    }
    // Sizes match, so the copies are whole maps: no bounds or value checks.
    std::copy(from.heights_.begin(), from.heights_.end(), heights_.begin());
    // The counters move forward instead of returning to their values at the snapshot, so an
    // observer notices the restore. With weights present changeCount_ rises by 2, otherwise by 1.
    ++changeCount_;
    ++heightChangeCount_;
    lastWrite_ = TerrainRect{0, 0, heightmapResolution_, heightmapResolution_};
    if (!alphamaps_.empty()) {
        std::copy(from.alphamaps_.begin(), from.alphamaps_.end(), alphamaps_.begin());
        ++changeCount_;
    }
}

} // namespace eng
