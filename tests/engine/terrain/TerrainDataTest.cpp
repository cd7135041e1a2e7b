// Terrain data blocks: round trips in [z][x] order, refused blocks that leave
// the map unchanged, alphamap blocks, and the change count.
#include "engine/terrain/TerrainData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace engine_tests {
namespace {

using eng::TerrainBlockError;
using eng::TerrainData;
using eng::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;

// A fresh map for each test: 5 x 5 height samples over a 40 x 10 x 40 volume, and 4 x 4 alphamap
// cells of 2 layers. Heights and weights start at zero and the change count at 0, which is why
// later checks can read a zero as "not written".
TerrainData smallMap() {
    return TerrainData(5, Vec3(40, 10, 40), 4, 2);
}

// The block covers x 1..3 and z 2..3, so its six values differ and a swapped axis or a wrong row
// stride would show up in the single-sample reads.
TEST(TerrainDataBlocks, ASetBlockReadsBackAndLandsInRowsAlongX) {
    TerrainData data = smallMap();
    const std::vector<float> block{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}; // 3 wide, 2 deep
    data.setHeights(1, 2, 3, 2, block);

    std::vector<float> back(6);
    data.getHeights(1, 2, 3, 2, back);
    EXPECT_EQ(back, block);
    EXPECT_FLOAT_EQ(data.height(3, 2), 0.3f) << "the first row runs along x";
    EXPECT_FLOAT_EQ(data.height(1, 3), 0.4f) << "the second row is the next z";
    // Index 3 * 5 + 2 = 17 is the sample at x 2, z 3: the middle of the block's second row, hence
    // 0.5.
    EXPECT_FLOAT_EQ(data.allHeights()[3 * 5 + 2], 0.5f) << "whole map is [z][x]";
    EXPECT_FLOAT_EQ(data.height(0, 0), 0.0f) << "outside the block nothing changed";
}

// Finite values outside the range are clamped and the block is accepted, unlike a NaN, which makes
// the whole block refused.
TEST(TerrainDataBlocks, HeightsAreHeldToZeroToOne) {
    TerrainData data = smallMap();
    const std::vector<float> block{-0.5f, 1.5f};
    data.setHeights(0, 0, 2, 1, block);
    EXPECT_FLOAT_EQ(data.height(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(data.height(1, 0), 1.0f);
}

TEST(TerrainDataBlocks, TheWholeMapRoundTripsThroughAllHeights) {
    TerrainData data = smallMap();
    std::vector<float> ramp(25);
    std::iota(ramp.begin(), ramp.end(), 0.0f);
    // Dividing by 25 keeps the ramp within 0 to 0.96, so clamping leaves it alone and the
    // comparison at the end can be exact.
    for (float& v : ramp) {
        v /= 25.0f;
    }
    data.setHeights(0, 0, 5, 5, ramp);
    // Copied out before the next write, so the old value at (2, 2), 12 / 25 = 0.48, is there to be
    // put back over the 0.9.
    const std::vector<float> backup(data.allHeights().begin(), data.allHeights().end());
    data.setHeights(2, 2, 1, 1, std::vector<float>{0.9f});
    data.setHeights(0, 0, 5, 5, backup);
    EXPECT_EQ(std::vector<float>(data.allHeights().begin(), data.allHeights().end()), ramp);
}

// Each row breaks the rules for a 5 x 5 map: x 3 plus width 3 ends at 6, for instance. In the last
// row x + width does not fit in an int, so the bounds check must not rely on that plain sum. Its
// span is also far too short, yet the message has to be about the edge, so bounds are judged
// before the span's length.
TEST(TerrainDataBlocks, BadBlocksAreRefusedNamingBlockAndMapAndChangeNothing) {
    const struct {
        const char* name;
        int x, z, width, height;
        std::size_t span;
        const char* says;
    } cases[] = {
        {"past the right edge", 3, 0, 3, 1, 3, "reaches outside"},
        {"past the far edge", 0, 4, 1, 2, 2, "reaches outside"},
        {"negative base", -1, 0, 2, 2, 4, "reaches outside"},
        {"negative width", 0, 0, -2, 2, 0, "negative size"},
        {"negative height", 0, 0, 2, -1, 0, "negative size"},
        {"span too short", 0, 0, 2, 2, 3, "needs 4 values, not 3"},
        {"span too long", 0, 0, 2, 2, 5, "needs 4 values, not 5"},
        {"huge size", 1, 1, 0x7fffffff, 1, 1, "reaches outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainData data = smallMap();
        // Filled with 0.5 while the map holds 0, so a partial copy in either direction would be
        // seen by the checks after the loop.
        std::vector<float> values(c.span, 0.5f);
        // The read goes first and the write second, on the same map; both must refuse the block
        // with the same wording.
        for (int write = 0; write < 2; ++write) {
            try {
                if (write == 1) {
                    data.setHeights(c.x, c.z, c.width, c.height, values);
                } else {
                    data.getHeights(c.x, c.z, c.width, c.height, values);
                }
                ADD_FAILURE() << "not refused";
            } catch (const TerrainBlockError& e) {
                EXPECT_THAT(e.what(), HasSubstr(c.says));
                EXPECT_THAT(e.what(), HasSubstr("5 x 5 map"));
                // The message has to give the block's base as passed in, such as "(-1, " for the
                // negative base, so a caller can find the bad call.
                EXPECT_THAT(e.what(), HasSubstr("(" + std::to_string(c.x) + ", "));
            }
        }
        EXPECT_EQ(data.changeCount(), 0u);
        EXPECT_THAT(data.allHeights(), testing::Each(0.0f));
        EXPECT_THAT(values, testing::Each(0.5f)) << "a refused read writes nothing out";
    }
}

// The NaN comes after a valid 0.5. That (0, 0) stays at zero shows that the block is checked in
// full before its first value is stored.
TEST(TerrainDataBlocks, AValueThatIsNotANumberIsRefusedBeforeAnythingIsWritten) {
    TerrainData data = smallMap();
    const std::vector<float> block{0.5f, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_THROW(data.setHeights(0, 0, 2, 1, block), TerrainBlockError);
    EXPECT_FLOAT_EQ(data.height(0, 0), 0.0f);
    // Samples run from 0 to 4, so reading a single one at x 5 throws the same error as a bad
    // block.
    EXPECT_THROW(data.height(5, 0), TerrainBlockError);
}

// Weights lie with the layers of a cell side by side, so a block needs width x height x 2 values
// here. The block covers cells x 2..3 and z 1..2.
TEST(TerrainDataBlocks, AlphamapBlocksHoldEveryLayerPerCell) {
    TerrainData data = smallMap();                                        // 4 x 4 cells, 2 layers
    const std::vector<float> block{1, 0, 0.25f, 0.75f, 0, 1, 0.5f, 0.5f}; // 2 x 2
    data.setAlphamaps(2, 1, 2, 2, block);
    std::vector<float> back(8);
    data.getAlphamaps(2, 1, 2, 2, back);
    EXPECT_EQ(back, block);
    const auto all = data.allAlphamaps();
    ASSERT_EQ(all.size(), 32u);
    // (1 * 4 + 3) * 2 + 1 = 15 is layer 1 of cell x 3, z 1, the block's fourth value.
    EXPECT_FLOAT_EQ(all[(1 * 4 + 3) * 2 + 1], 0.75f) << "[z][x][layer]";
    EXPECT_FLOAT_EQ(all[(2 * 4 + 2) * 2 + 1], 1.0f);

    // Four values is the right count for 2 x 1 cells, so the refusal comes from the edge alone: x
    // 3 plus 2 passes the 4 cells, though it would fit the 5 height samples.
    EXPECT_THROW(data.setAlphamaps(3, 0, 2, 1, std::vector<float>(4)), TerrainBlockError);
    EXPECT_THROW(data.setAlphamaps(0, 0, 1, 1, std::vector<float>(1)), TerrainBlockError)
        << "one cell needs both layers";
    EXPECT_FLOAT_EQ(data.allAlphamaps()[0], 0.0f);
}

// Height and weight writes share one change count, and height writes have a second count of their
// own. A reader that follows heights can compare that second count and skip weight edits.
TEST(TerrainDataBlocks, EveryWriteBumpsTheChangeCountAndNotesItsRectangle) {
    TerrainData data = smallMap();
    std::vector<float> out(4);
    data.getHeights(0, 0, 2, 2, out);
    EXPECT_EQ(data.changeCount(), 0u) << "reads change nothing";
    data.setHeights(1, 1, 2, 2, std::vector<float>(4, 0.2f));
    EXPECT_EQ(data.changeCount(), 1u);
    EXPECT_EQ(data.heightChangeCount(), 1u);
    EXPECT_EQ(data.lastHeightWrite(), (eng::TerrainRect{1, 1, 2, 2}));
    data.setAlphamaps(0, 0, 1, 1, std::vector<float>(2, 0.5f));
    EXPECT_EQ(data.changeCount(), 2u);
    EXPECT_EQ(data.heightChangeCount(), 1u) << "the collider follows height writes only";
    // A block of zero size is accepted without an error but leaves the counts alone, so followers
    // do no work for it.
    data.setHeights(0, 0, 0, 0, {});
    EXPECT_EQ(data.changeCount(), 2u) << "an empty block writes nothing";
}

// A restore moves the change counts forward instead of bringing back the old ones; otherwise a
// follower comparing counts could miss that the map had changed.
TEST(TerrainDataSnapshots, ARestoreBringsBackBothMapsAndCountsAsTheirWrites) {
    TerrainData data = smallMap();
    data.setHeights(0, 0, 2, 1, std::vector<float>{0.3f, 0.7f});
    data.setAlphamaps(1, 1, 1, 1, std::vector<float>{0.25f, 0.75f});
    const std::vector<float> heights(data.allHeights().begin(), data.allHeights().end());
    const std::vector<float> weights(data.allAlphamaps().begin(), data.allAlphamaps().end());
    TerrainData::Snapshot snapshot;
    EXPECT_TRUE(snapshot.empty());
    data.takeSnapshot(snapshot);
    EXPECT_FALSE(snapshot.empty());

    data.setHeights(0, 0, 5, 5, std::vector<float>(25, 1.0f));
    data.setAlphamaps(0, 0, 4, 4, std::vector<float>(32, 0.5f));
    // Four writes so far, two of them to heights, so the restore has to end at 6 and 3.
    const auto writes = data.changeCount();
    const auto heightWrites = data.heightChangeCount();
    data.restoreSnapshot(snapshot);
    EXPECT_EQ(std::vector<float>(data.allHeights().begin(), data.allHeights().end()), heights);
    EXPECT_EQ(std::vector<float>(data.allAlphamaps().begin(), data.allAlphamaps().end()), weights);
    EXPECT_EQ(data.changeCount(), writes + 2) << "a height write and a weight write";
    EXPECT_EQ(data.heightChangeCount(), heightWrites + 1);
    EXPECT_EQ(data.lastHeightWrite(), (eng::TerrainRect{0, 0, 5, 5})) << "the whole map";

    // A snapshot of one map restores onto another of the same sizes.
    TerrainData other = smallMap();
    other.restoreSnapshot(snapshot);
    EXPECT_FLOAT_EQ(other.height(1, 0), 0.7f);
}

// A snapshot has to match the map in height samples, weight cells and layers. The check comes
// before any copying, so the height written here and the count of 1 both survive.
TEST(TerrainDataSnapshots, AnEmptyOrMisfittingSnapshotIsRefusedAndChangesNothing) {
    TerrainData data = smallMap();
    data.setHeights(0, 0, 1, 1, std::vector<float>{0.4f});
    const auto writes = data.changeCount();
    EXPECT_THROW(data.restoreSnapshot(TerrainData::Snapshot{}), TerrainBlockError);

    struct Misfit {
        const char* what;
        TerrainData source;
    };
    // Each source differs from the 5, 4 and 2 of the target in one size, so each of the three
    // comparisons is tested by itself.
    Misfit misfits[] = {{"heights", TerrainData(9, Vec3(40, 10, 40), 4, 2)},
                        {"weight cells", TerrainData(5, Vec3(40, 10, 40), 8, 2)},
                        {"layers", TerrainData(5, Vec3(40, 10, 40), 4, 3)}};
    for (Misfit& m : misfits) {
        TerrainData::Snapshot snapshot;
        m.source.takeSnapshot(snapshot);
        try {
            data.restoreSnapshot(snapshot);
            ADD_FAILURE() << m.what << ": restored";
        } catch (const TerrainBlockError& e) {
            EXPECT_THAT(e.what(), HasSubstr("onto a map of 5 x 5 heights and 4 x 4 x 2 weights"))
                << m.what;
        }
    }
    EXPECT_EQ(data.changeCount(), writes);
    EXPECT_FLOAT_EQ(data.height(0, 0), 0.4f);
}

// Bad sizes throw std::invalid_argument, not the block error, since no map exists yet. Each row
// spoils one argument: a single height sample, a zero width, a negative height, a negative number
// of weight cells.
TEST(TerrainDataBlocks, ImpossibleMapsAreRefusedAtConstruction) {
    EXPECT_THROW(TerrainData(1, Vec3(10, 10, 10), 4, 1), std::invalid_argument);
    EXPECT_THROW(TerrainData(33, Vec3(0, 10, 10), 4, 1), std::invalid_argument);
    EXPECT_THROW(TerrainData(33, Vec3(10, -1, 10), 4, 1), std::invalid_argument);
    EXPECT_THROW(TerrainData(33, Vec3(10, 10, 10), -1, 1), std::invalid_argument);
}

} // namespace
} // namespace engine_tests
