/*
 * Checks the RaiseLowerTerrain component on small generated terrains: lowering blocks of height
 * samples, painting a texture layer, choosing the terrain and truck state for a level, restoring a
 * backup, and the delayed helpers. A test usually calls startLevel, whose build callback runs
 * buildScene to fill the scene and the data array, and then works through deformer(), dug() and
 * tracker(). Those follow static instances, so they are usable only once a level has started.
 * Expected values come from tables such as Lowerings and SetUps, or from a copy of the maps taken
 * before the change. Tests that need the dialogs or let game time pass start the level in its
 * playing state.
 */
#include "tests/game/terrain/TerrainSceneFixture.h"

#include "engine/app/Application.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/ObjectiveHandler.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/RaiseLowerTerrain.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using testing_support::TerrainSceneTest;

// A negative step lowers: one application takes a flat 0.5 to 0.4995, and ten take it to 0.495.
// Cases that raise the ground pass a positive step instead.
constexpr float Dig = -0.0005f;
// Index i names both the deformer's Terrain[i] and data[i], and the dug column of SetUps indexes
// it too. The order must also agree with the literal names used next to data[0] and data[1] in the
// restore and dialog tests.
const std::array<std::string, 3> Candidates{"Terrain0", "Terrain1", "Terrain2"};

// Each startLevel builds new terrains, so a test can run a whole table of cases in one body
// without the digging of one case showing in the next.
class RaiseLowerTerrainTest : public TerrainSceneTest {
protected:
    // The mission's deformer on the object tagged "ExcavatorManager", with
    // the three candidate terrains, a configured one, the truck and pile
    // objects, their poses, the notices, the particles, and an objective
    // tracker whose level asks for three reports.
    void startLevel(int level, HeightAt heightsAt = flat(0.5f), bool playing = false) {
        // The height function is captured by value, so the callback does not depend on the
        // lifetime of startLevel's parameter. Capturing this is what lets buildScene store the new
        // maps in data.
        auto build = [this, heightsAt](eng::Scene& scene, eng::GameObject&) {
            buildScene(scene, heightsAt);
        };
        if (playing) {
            startPlaying(level, build);
        } else {
            startScene(level, build);
        }
    }

    // Runs as part of the level's build, and is also called directly by the missing-candidates
    // test, which then shortens the Terrain list before the first frame.
    void buildScene(eng::Scene& scene, const HeightAt& heightsAt) {
        for (std::size_t i = 0; i < Candidates.size(); ++i) {
            // Each terrain gets a map object of its own. If two shared one, digging in the chosen
            // terrain would also change the other, and a wrong choice of terrain could go
            // unnoticed.
            data[i] = makeData(heightsAt);
        }
        data[3] = makeData(heightsAt);
        eng::GameObject& holder = scene.createObject("Managers");
        holder.tag = "ExcavatorManager";
        auto& d = holder.addComponent<RaiseLowerTerrain>();
        for (std::size_t i = 0; i < Candidates.size(); ++i) {
            d.Terrain.push_back(&terrainObject(scene, Candidates[i], data[i]));
        }
        // Has a name outside Candidates, so the set-up test can tell a level that keeps the
        // configured terrain from one that replaces it with a candidate.
        d.myTerrain = &terrainObject(scene, "ConfiguredTerrain", data[3]);
        // Starts above zero so that the reset to 0 on the loading levels 2 and 6 can be seen; the
        // other levels must leave it at 2.
        d.numberofbuckets = 2;
        d.TruckCol = &scene.createObject("TruckCol");
        // The truck loads start hidden and the outside piles below start shown, the opposite of
        // what set-up has to produce, so an untouched object fails the check.
        d.MudOBJ = &hidden(scene, "MudOBJ");
        d.MudOBJ1 = &hidden(scene, "MudOBJ1");
        d.OutsideMudOBj = &scene.createObject("OutsideMudOBj");
        d.OutsideMudOBj1 = &scene.createObject("OutsideMudOBj1");
        d.BucketMud = &hidden(scene, "BucketMud");
        d.BucketMud1 = &hidden(scene, "BucketMud1");
        d.MudPosition = poses(scene, "MudPosition", 5);
        d.OutsideMudPosition = poses(scene, "OutsideMudPosition", 4);
        d.FilledText = poses(scene, "FilledText", 5);
        d.particals = {&hidden(scene, "Partical0"), &hidden(scene, "Partical1")};
        d.TruckEmptyParticals = &hidden(scene, "TruckEmptyParticals");
        d.TruckEmptyParticals1 = &hidden(scene, "TruckEmptyParticals1");
        // A scene built without the level controller skips this link. With it, the success dialog
        // can reach the deformer, which the dialog reset test depends on.
        if (auto* controller = scene.findByPath("LevelController")) {
            controller->getComponent<GameDialogs>()->ExcavatorManager = &holder;
        }
        addTracker(scene);
    }

    static eng::GameObject& hidden(eng::Scene& scene, const std::string& name) {
        eng::GameObject& object = scene.createObject(name);
        object.setActive(false);
        return object;
    }
    // Poses at (entry, 1, 0) with local scale (1, entry + 1, 1).
    static std::vector<eng::Ref<eng::Transform>> poses(eng::Scene& scene, const std::string& name,
                                                       int count) {
        std::vector<eng::Ref<eng::Transform>> made;
        for (int i = 0; i < count; ++i) {
            eng::GameObject& pose = scene.createObject(name + std::to_string(i));
            pose.transform().setPosition({static_cast<float>(i), 1.0f, 0.0f});
            pose.transform().setLocalScale({1.0f, static_cast<float>(i + 1), 1.0f});
            made.push_back(&pose.transform());
        }
        return made;
    }
    // Three targets under one Kill objective give the tracker a count of 3, so a test can see each
    // report as a step down and the third as the end of the level.
    static void addTracker(eng::Scene& scene) {
        eng::GameObject& holder = scene.createObject("Objectives");
        auto& tracker = holder.addComponent<ObjectiveHandler>();
        eng::GameObject& world = scene.createObject("World");
        Objective kill{ObjectiveTypes::Kill, {}};
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& target = scene.createObject("Target" + std::to_string(i), &world);
            kill.AsociatedObjects.push_back({false, &target});
        }
        // Every level gets the same objective, so any level can report to it.
        tracker.AllObjectives.assign(9, Level{{kill}});
    }

    // Looks the component up anew on each call, because every startLevel in a loop makes another
    // one. A reference kept from an earlier level must not be used after the next start.
    RaiseLowerTerrain& deformer() { return *RaiseLowerTerrain::instance; }
    // Follows the terrain that level set-up picked, not a fixed one: at level 8 this is the map of
    // Terrain2, at level 6 that of Terrain1, and at level 0 the configured terrain's.
    eng::TerrainData& dug() { return *deformer().myTerrain->terrainData; }
    ObjectiveHandler& tracker() { return *ObjectiveHandler::instance; }

    // Lowers the block at the terrain-relative point over sample (x, z).
    void lower(float x, float z, int len, int smooth, float incdec = Dig) {
        // The half metre puts the point in the middle of the sample's cell, so rounding cannot tip
        // it into a neighbour: column 16 becomes 16.5, and int(16.5) is 16 again. The same length
        // is passed for both directions, so blocks are square.
        deformer().raiselowerTerrainArea({x + 0.5f, 0.0f, z + 0.5f}, len, len, smooth, incdec);
    }

    // Entries 0 to 2 belong to the candidates and 3 to the configured terrain. Ownership is shared
    // with the terrain components, and each buildScene replaces the four pointers.
    std::array<std::shared_ptr<eng::TerrainData>, 4> data;
};

// --- block lowering ---------------------------------------------------------

// One lowering on a terrain, and where its block lands: the requested block
// (before clipping to the map) and the fraction of `target` on each ring
// from the rim inward, the last one holding for the rest.
struct LoweringCase {
    const char* name;
    int column;
    int row;
    int len;
    int smooth;
    // Chooses the sloping map over the flat one. Only a slope shows which column the centre height
    // was read from, which matters when the block is held or clipped at an edge.
    bool ramp;
    // The origin is given after a negative value has been held at 0, but with no clipping at the
    // far edges, so x0 + side may pass the map's 33 samples.
    int x0;
    int z0;
    int side;
    std::vector<float> rings;
};

// The rows follow side = len + 1 + smooth and origin = column - side / 2 in whole numbers, held at
// 0 from below. For example, len 4 with smooth 3 gives side 8 and origin 16 - 4 = 12, while column
// 1 with side 5 gives 1 - 2 = -1, held at 0.
const std::vector<LoweringCase> Lowerings{
    {"smooth 0: the whole 5 x 5 block", 16, 16, 4, 0, false, 14, 14, 5, {1.0f}},
    {"smooth 1: 6 x 6, rim at a half", 16, 16, 4, 1, false, 13, 13, 6, {0.5f, 1.0f}},
    {"smooth 2: 7 x 7, rim at a third", 16, 16, 4, 2, false, 13, 13, 7, {1.0f / 3.0f, 1.0f}},
    {"smooth 3: 8 x 8, rims at a quarter and three quarters",
     16,
     16,
     4,
     3,
     false,
     12,
     12,
     8,
     {0.25f, 0.75f, 1.0f}},
    {"level 8 loader: 11 x 11", 16, 16, 10, 0, false, 11, 11, 11, {1.0f}},
    {"column 2 of a 5-wide block starts at 0", 2, 16, 4, 0, true, 0, 14, 5, {1.0f}},
    {"column 1: origin held at 0, centre read at column 2", 1, 16, 4, 0, true, 0, 14, 5, {1.0f}},
    {"column 0: origin held at 0", 0, 16, 4, 0, true, 0, 14, 5, {1.0f}},
    {"far edge: clipped to the map", 31, 16, 4, 0, true, 29, 14, 5, {1.0f}},
    {"far corner: clipped both ways", 32, 32, 4, 0, true, 30, 30, 5, {1.0f}},
    {"far edge with rings: clipped, rings kept",
     31,
     31,
     4,
     3,
     true,
     27,
     27,
     8,
     {0.25f, 0.75f, 1.0f}},
};

// Predicts every sample of the map from the heights before the call, so a stray write outside the
// block fails as surely as a wrong value inside it.
TEST_F(RaiseLowerTerrainTest, LoweringSetsTheBlockToItsCentrePlusTheStepGradedToTheRim) {
    for (const LoweringCase& c : Lowerings) {
        SCOPED_TRACE(c.name);
        startLevel(8, c.ramp ? rampX() : flat(0.5f));
        const std::vector<float> before = heights(dug());
        // The centre is taken from the held origin, not from the requested column. For column 1
        // the block starts at 0, so the centre is column 2 and the ramp gives 0.32 - 0.0005 =
        // 0.3195; reading at column 1 would give 0.3095. The limit to the last sample keeps the
        // lookup inside the map.
        const int cx = std::min(c.x0 + c.side / 2, Resolution - 1);
        const int cz = std::min(c.z0 + c.side / 2, Resolution - 1);
        const float target = at(before, cx, cz) + Dig;

        lower(static_cast<float>(c.column), static_cast<float>(c.row), c.len, c.smooth);

        const std::vector<float> after = heights(dug());
        for (int z = 0; z < Resolution; ++z) {
            for (int x = 0; x < Resolution; ++x) {
                const bool inside =
                    x >= c.x0 && x < c.x0 + c.side && z >= c.z0 && z < c.z0 + c.side;
                if (!inside) {
                    // Exact equality is right here because samples outside the block must not be
                    // rewritten at all, whereas the computed ones inside are compared with a float
                    // tolerance.
                    ASSERT_EQ(at(after, x, z), at(before, x, z)) << "outside at " << x << ", " << z;
                    continue;
                }
                // The ring is the distance to the nearest side of the unclipped block, so the
                // map's edge does not count as a rim. With origin 27 and side 8, column 32 is 34 -
                // 32 = 2 steps in and takes the full target, although it is the last column on the
                // map.
                const int ring =
                    std::min({x - c.x0, c.x0 + c.side - 1 - x, z - c.z0, c.z0 + c.side - 1 - z});
                // Rings deeper than the table reuse its last fraction. At smooth 3 on flat ground,
                // cell (13, 16) is on ring 1 and expects 0.4995 * 0.75, while cell (15, 16) on
                // ring 3 is looked up as entry 2 and expects 0.4995.
                const float fraction = c.rings[std::min<std::size_t>(static_cast<std::size_t>(ring),
                                                                     c.rings.size() - 1)];
                ASSERT_FLOAT_EQ(at(after, x, z), target * fraction) << "at " << x << ", " << z;
            }
        }
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(RaiseLowerTerrainTest, RepeatedLoweringDigsAFlatBottomedPit) {
    startLevel(8);
    lower(16, 16, 4, 0);
    EXPECT_FLOAT_EQ(dug().height(14, 14), 0.4995f);
    EXPECT_FLOAT_EQ(dug().height(18, 18), 0.4995f);
    // The second pass reads the centre that the first one lowered, so the steps add up: 0.5, then
    // 0.4995, then 0.4990. Columns 13 and 19 lie just outside the 14 to 18 block and keep their
    // height.
    lower(16, 16, 4, 0);
    for (int x = 14; x <= 18; ++x) {
        EXPECT_FLOAT_EQ(dug().height(x, 16), 0.4990f) << x;
    }
    EXPECT_FLOAT_EQ(dug().height(13, 16), 0.5f);
    EXPECT_FLOAT_EQ(dug().height(19, 16), 0.5f);
}

// Heights run from 0 to 1, and a target past either end must be stored as that end. A start of
// 0.0002 less 0.0005 would be -0.0003 and is stored as 0; 0.9998 plus 0.0005 would be 1.0003 and
// is stored as 1.
TEST_F(RaiseLowerTerrainTest, TargetsBeyondTheHeightRangeAreHeldAtItsEnds) {
    struct Case {
        const char* name;
        float start;
        float step;
        int smooth;
        float centre;
        float rim;
    };
    // In the last row the centre would be 1.0 + 0.5 = 1.5 and is held at 1, while the rim expects
    // 0.75, which is half of 1.5.
    const Case cases[] = {
        {"below 0", 0.0002f, Dig, 0, 0.0f, 0.0f},
        {"centre already at 0", 0.0f, Dig, 2, 0.0f, 0.0f},
        {"above 1", 0.9998f, 0.0005f, 0, 1.0f, 1.0f},
        {"above 1, rim graded down from the held value", 1.0f, 0.5f, 1, 1.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(8, flat(c.start));
        lower(16, 16, 4, c.smooth, c.step);
        EXPECT_FLOAT_EQ(dug().height(16, 16), c.centre);
        // The rim column is the block's origin, the point less half the side: 16 - 5 / 2 = 14 for
        // smooth 0, and 16 - 6 / 2 = 13 for smooth 1.
        const int rim = 16 - (c.smooth + 5) / 2;
        EXPECT_FLOAT_EQ(dug().height(rim, 16), c.rim);
    }
}

TEST_F(RaiseLowerTerrainTest, NegativeSmoothWritesTheBlockBackUnchanged) {
    // Continuing the side rule of the lowering table, 4 + 1 + smooth, these values give 4, 2, -1
    // and -95, so they cover both a shrunken block and sizes below zero. The ramp makes a block
    // written back at a shifted place visible.
    for (int smooth : {-1, -3, -6, -100}) {
        SCOPED_TRACE(smooth);
        startLevel(8, rampX());
        const std::vector<float> before = heights(dug());
        lower(16, 16, 4, smooth);
        EXPECT_TRUE(sameBits(before, dug().allHeights()));
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(RaiseLowerTerrainTest, BlocksOffTheMapOrNotANumberChangeNothing) {
    struct Case {
        const char* name;
        eng::Vec3 point;
        bool reported;
    };
    // The second point sits exactly on the boundary: smooth 3 gives side 8, so the origin is 37 -
    // 4 = 33, one past the last sample 32. The huge value is finite but far beyond what an int can
    // hold. Only the not-a-number point must leave an error in the log.
    const Case cases[] = {
        {"past the far corner", {40.0f, 0.0f, 40.0f}, false},
        {"origin held at the resolution", {37.0f, 0.0f, 37.0f}, false},
        {"huge", {3.0e38f, 0.0f, 3.0e38f}, false},
        {"not a number", {std::nanf(""), 0.0f, 16.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(8);
        const std::vector<float> before = heights(dug());
        deformer().raiselowerTerrainArea(c.point, 4, 4, 3, Dig);
        EXPECT_TRUE(sameBits(before, dug().allHeights()));
        EXPECT_EQ(logged(eng::LogLevel::Error, "raiselowerTerrainArea"), c.reported);
    }
}

TEST_F(RaiseLowerTerrainTest, HugeSmoothAtTheEdgeIsClippedAndEnds) {
    startLevel(8);
    // The side, 4 + 1 + 1073741824, still fits in a 32-bit int. The origin is held at 0, so the
    // corner sample falls inside the block and must end up lower than it began.
    lower(16, 16, 4, 1 << 30);
    // The passes stop once their squares have left the map.
    EXPECT_LT(dug().height(0, 0), 0.5f);
    EXPECT_EQ(errorCount(), 0u);
}

// --- texture painting and coordinates -----------------------------------------

TEST_F(RaiseLowerTerrainTest, TexturePaintingSetsOneLayerInsideTheCircle) {
    startLevel(8);
    eng::GameObject& terrain = deformer().myTerrain->gameObject();
    // Moving the terrain off the origin proves that the crater's world position is made relative
    // first: 116.25 - 100 and 216.25 - 200 both give 16.25, which lies in cell 16.
    terrain.transform().setPosition({100.0f, 0.0f, 200.0f});
    const std::vector<float> before = weights(dug());
    // A 5 m crater around (16, 16): a 5 x 5 block at (14, 14), radius 2.5 cells.
    deformer().TextureDeformation({116.25f, 3.0f, 216.25f}, 5.0f, 2);
    const std::vector<float> after = weights(dug());
    const auto layer = [&](const std::vector<float>& map, int x, int z, int k) {
        // The map is stored row by row with the four layer weights of a cell side by side, so cell
        // (16, 16) starts at (16 * 33 + 16) * 4 = 2176.
        return map[static_cast<std::size_t>((z * Resolution + x) * Layers + k)];
    };
    struct Cell {
        int x;
        int z;
        bool painted;
    };
    // The cells sit close to the 2.5 radius on both sides. (18, 15) is about 2.24 cells from the
    // centre and is painted; the block's corner (14, 14) is about 2.83 away and is not; (13, 16)
    // is outside the block altogether.
    const Cell cells[] = {{16, 16, true},  {14, 16, true},  {18, 15, true},  {15, 14, true},
                          {14, 14, false}, {18, 18, false}, {13, 16, false}, {19, 16, false}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        for (int k = 0; k < Layers; ++k) {
            // A painted cell must hold the chosen layer alone, with the other weights cleared. An
            // unpainted one keeps its start weights, which is layer 0 at 1.
            const float expected = c.painted ? (k == 2 ? 1.0f : 0.0f) : layer(before, c.x, c.z, k);
            EXPECT_EQ(layer(after, c.x, c.z, k), expected) << "layer " << k;
        }
    }
}

TEST_F(RaiseLowerTerrainTest, TexturePaintingAtTheEdgeIsClippedAndBadInputIsReported) {
    startLevel(8);
    // The point lies over cell (0, 32), a corner of the map, so the 5 x 5 block sticks out on two
    // sides.
    deformer().TextureDeformation({0.5f, 0.0f, 32.5f}, 5.0f, 1);
    EXPECT_EQ(errorCount(), 0u);
    EXPECT_FLOAT_EQ(weights(dug())[static_cast<std::size_t>((32 * Resolution) * Layers + 1)], 1.0f);

    // Copied after the valid painting, so the final comparison covers the two refused calls alone.
    // Layer indices run from 0 to 3, which makes Layers itself the first invalid one.
    const std::vector<float> before = weights(dug());
    deformer().TextureDeformation({16.0f, 0.0f, 16.0f}, 5.0f, Layers);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "texture 4 is not one of the 4 layers"));
    deformer().TextureDeformation({16.0f, 0.0f, 16.0f}, std::nanf(""), 0);
    EXPECT_TRUE(logged(eng::LogLevel::Error, "crater size is not a number"));
    EXPECT_TRUE(sameBits(before, dug().allAlphamaps()));
}

TEST_F(RaiseLowerTerrainTest, PositionsAreRelativeToTheGivenTerrainInMyTerrainsSize) {
    startLevel(8);
    eng::Terrain& other = *deformer().Terrain[0];
    other.gameObject().transform().setPosition({100.0f, 0.0f, 200.0f});
    // Twice the size of myTerrain's map in each direction, so the result tells whose size was
    // used: 16.5 / 33 gives 0.5, while dividing by this terrain's 66 would give 0.25.
    other.terrainData = std::make_shared<eng::TerrainData>(9, eng::Vec3(66.0f, 20.0f, 66.0f), 4, 1);
    const eng::Vec3 pos{116.5f, 5.0f, 233.0f};
    const eng::Vec3 n = deformer().GetNormalizedPositionRelativeToTerrain(pos, other);
    EXPECT_FLOAT_EQ(n.x, 0.5f);
    EXPECT_FLOAT_EQ(n.y, 0.5f);
    EXPECT_FLOAT_EQ(n.z, 1.0f);
    // The normalised position is scaled by the given width and height: 0.5 * 16 = 8 in x and 1.0 *
    // 8 = 8 in z. The height part is expected to be 0, not 0.5.
    const eng::Vec3 rel = deformer().GetRelativeTerrainPositionFromPos(pos, other, 16, 8);
    EXPECT_FLOAT_EQ(rel.x, 8.0f);
    EXPECT_FLOAT_EQ(rel.y, 0.0f);
    EXPECT_FLOAT_EQ(rel.z, 8.0f);
}

// --- level set-up -------------------------------------------------------------

struct SetUpCase {
    int level;
    int dug;                   // index into Candidates, or -1 for the configured terrain
    std::array<bool, 3> shown; // Terrain[0..2] active after set-up
    bool truckCol;
    const char* fullLoad; // the truck load shown full, or nullptr
};

// Levels 2, 6 and 8 dig a candidate and show it alone. Levels 3 and 7 show no candidate and start
// with one of the two truck loads full; the rest keep the configured terrain and an empty truck.
const SetUpCase SetUps[] = {
    {0, -1, {true, false, false}, false, nullptr}, {1, -1, {true, false, false}, false, nullptr},
    {2, 0, {true, false, false}, true, nullptr},   {3, -1, {false, false, false}, false, "MudOBJ"},
    {4, -1, {false, true, false}, false, nullptr}, {5, -1, {false, true, false}, false, nullptr},
    {6, 1, {false, true, false}, true, nullptr},   {7, -1, {false, false, false}, false, "MudOBJ1"},
    {8, 2, {false, false, true}, false, nullptr},
};

TEST_F(RaiseLowerTerrainTest, LevelSetUpChoosesTheTerrainAndPreparesTheTruck) {
    for (const SetUpCase& c : SetUps) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Set afresh for each level, because the level before may have changed them, and to the
        // values that loading or dumping must flip. At level 3, for instance, TruckisFull has to
        // go from false to true.
        GlobalScripts::TruckEmptyAngle = true;
        GlobalScripts::SuccessConditionforSnow = true;
        GlobalScripts::TruckisFull = false;
        GlobalScripts::TruckisEmpty = true;
        startLevel(c.level);

        EXPECT_EQ(RaiseLowerTerrain::instance.get(), &deformer());
        const std::string expected =
            c.dug < 0 ? "ConfiguredTerrain" : Candidates[static_cast<std::size_t>(c.dug)];
        EXPECT_EQ(deformer().myTerrain->gameObject().name, expected);
        for (std::size_t i = 0; i < Candidates.size(); ++i) {
            EXPECT_EQ(active(Candidates[i]), c.shown[i]) << Candidates[i];
        }
        EXPECT_EQ(active("TruckCol"), c.truckCol);
        EXPECT_FALSE(active("OutsideMudOBj"));
        const bool loading = c.level == 2 || c.level == 6;
        EXPECT_EQ(deformer().numberofbuckets, loading ? 0 : 2);
        EXPECT_EQ(GlobalScripts::SuccessConditionforSnow, !loading);
        const bool dumping = c.fullLoad != nullptr;
        EXPECT_EQ(GlobalScripts::TruckEmptyAngle, !(loading || dumping));
        EXPECT_EQ(GlobalScripts::TruckisFull, dumping);
        EXPECT_EQ(GlobalScripts::TruckisEmpty, !dumping);
        for (const char* load : {"MudOBJ", "MudOBJ1"}) {
            const bool full = dumping && std::string(load) == c.fullLoad;
            EXPECT_EQ(active(load), full) << load;
            if (full) {
                const eng::Transform& shown = object(load).transform();
                // Position 4 and scale 5 identify entry 4, the last of the five MudPosition poses.
                EXPECT_FLOAT_EQ(shown.position().x, 4.0f);
                EXPECT_FLOAT_EQ(shown.localScale().y, 5.0f);
            }
        }
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(RaiseLowerTerrainTest, MissingCandidatesAreReportedByNameAndTheRestStillRuns) {
    // Set by hand because this test does not go through startLevel; level 6 is the one that needs
    // Terrain[1], which the resize to one entry has taken away.
    GlobalScripts::CurrLevelIndex = 6;
    start(eng::SceneRegistry().add("Snow_GP", [this](eng::Scene& scene) {
        content::loadSnowMissions();
        buildScene(scene, flat(0.5f));
        scene.findByPath("Managers")->getComponent<RaiseLowerTerrain>()->Terrain.resize(1);
    }));
    engine().frame();
    EXPECT_TRUE(logged(eng::LogLevel::Error, "Terrain[1] does not exist (Terrain holds 1)"));
    // Set-up must carry on after the missing entry: the truck collider still comes on and the
    // outside pile is still hidden, as on any run of level 6.
    EXPECT_TRUE(active("TruckCol"));
    EXPECT_FALSE(active("OutsideMudOBj"));
}

// --- backup and restore -------------------------------------------------------

TEST_F(RaiseLowerTerrainTest, RestoreWritesBackExactlyWhatWasBackedUp) {
    enum class Way { Reset, ResetLogged, Quit };
    struct Case {
        const char* name;
        Way way;
        bool logsReset;
    };
    const Case cases[] = {{"ResetTerrain", Way::Reset, false},
                          {"resetTerrain", Way::ResetLogged, true},
                          {"application quit", Way::Quit, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 6 digs Terrain1, so data[1] is the map that the deformer has to back up at the
        // start.
        startLevel(6, rampX());
        eng::TerrainData& terrain = *data[1];
        const std::vector<float> heightsBefore = heights(terrain);
        const std::vector<float> weightsBefore = weights(terrain);
        for (int i = 0; i < 5; ++i) {
            // One block lies inside the map and the other runs over two edges: side 11 at column
            // 31 and row 2 starts at 26 and at -3 held to 0. The restore therefore has to undo
            // clipped writes as well.
            lower(16, 16, 4, 3);
            lower(31, 2, 10, 0);
        }
        deformer().TextureDeformation({16.0f, 0.0f, 16.0f}, 6.0f, 3);
        ASSERT_FALSE(sameBits(heightsBefore, terrain.allHeights()));
        ASSERT_FALSE(sameBits(weightsBefore, terrain.allAlphamaps()));
        // Hidden first, so that finding it active after a reset proves the reset shows the terrain
        // again. The quit case makes no such check.
        object("Terrain1").setActive(false);

        // The restore may run several times (dialog, then quit): always the same backup.
        const int runs = c.way == Way::Quit ? 1 : 2;
        for (int run = 0; run < runs; ++run) {
            if (c.way == Way::Reset) {
                deformer().ResetTerrain();
            } else if (c.way == Way::ResetLogged) {
                deformer().resetTerrain();
            } else {
                eng::Application::quit();
                frames(1);
            }
            EXPECT_TRUE(sameBits(heightsBefore, terrain.allHeights()));
            EXPECT_TRUE(sameBits(weightsBefore, terrain.allAlphamaps()));
        }
        if (c.way != Way::Quit) {
            EXPECT_TRUE(active("Terrain1"));
        }
        EXPECT_EQ(log().contains("Terrain Reset"), c.logsReset);
        EXPECT_EQ(errorCount(), 0u);
    }
}

TEST_F(RaiseLowerTerrainTest, TheSuccessDialogResetsTheDugTerrain) {
    // The playing start supplies the level controller and its dialogs, and level 2 digs Terrain0,
    // whose map is data[0].
    startLevel(2, flat(0.5f), true);
    eng::TerrainData& terrain = *data[0];
    const std::vector<float> before = heights(terrain);
    for (int i = 0; i < 10; ++i) {
        lower(10, 10, 4, 0);
    }
    ASSERT_FLOAT_EQ(terrain.height(10, 10), 0.495f);
    object("Terrain0").setActive(false); // as the end of a loading mission leaves it

    manager().OnSuccessAfter();
    // Four seconds in, the pit must still be there; by 5.5 seconds the panel is up and the heights
    // are back to the exact bits they started with. This bounds the reset to that interval.
    seconds(4.0);
    EXPECT_LT(terrain.height(10, 10), 0.5f);
    seconds(1.5);
    EXPECT_TRUE(active("Canvas/successPanel"));
    EXPECT_TRUE(sameBits(before, terrain.allHeights()));
    EXPECT_TRUE(active("Terrain0"));
    EXPECT_EQ(errorCount(), 0u);
}

// --- small operations ---------------------------------------------------------

TEST_F(RaiseLowerTerrainTest, ParticlesFollowTheLevel) {
    struct Case {
        int level;
        bool first;
        bool second;
    };
    for (const Case c : {Case{2, true, false}, Case{6, false, true}, Case{3, false, false},
                         Case{8, false, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startLevel(c.level, flat(0.5f), true);
        // Raised by hand so that the delayed particalsoff has something to clear, even on levels 3
        // and 8 where no particle object is shown.
        GlobalScripts::BucketAudioEmpting = true;
        deformer().ActivateParticals();
        EXPECT_EQ(active("Partical0"), c.first);
        EXPECT_EQ(active("Partical1"), c.second);
        deformer().invoke("particalsoff", 2.0f);
        seconds(2.1);
        EXPECT_FALSE(active("Partical0"));
        EXPECT_FALSE(active("Partical1"));
        EXPECT_FALSE(GlobalScripts::BucketAudioEmpting);
    }
}

TEST_F(RaiseLowerTerrainTest, AudioOffAndTextoffRunLater) {
    startLevel(2, flat(0.5f), true);
    GlobalScripts::BucketAudioFilling = true;
    deformer().invoke("AudioOff", 2.0f);
    eng::GameObject& notice = deformer().FilledText[1]->gameObject();
    // Both delays start at the same moment, and the checks straddle them: at 1.9 s and 2.1 s for
    // the audio flag, then at 3.9 s and 4.1 s for the notice.
    deformer().startRoutine(deformer().Textoff(&notice));
    seconds(1.9);
    EXPECT_TRUE(GlobalScripts::BucketAudioFilling);
    seconds(0.2);
    EXPECT_FALSE(GlobalScripts::BucketAudioFilling);
    seconds(1.8);
    EXPECT_TRUE(notice.activeSelf());
    seconds(0.2);
    EXPECT_FALSE(notice.activeSelf());
}

TEST_F(RaiseLowerTerrainTest, SuccessReportsEveryTimeAndSuccessConditionOnce) {
    startLevel(2, flat(0.5f), true);
    // Loads the three targets into the count. From there it must go 3, 2 after two
    // SuccessCondition calls, 1 after the delayed Success, and 0 after the direct one, when the
    // level's success becomes pending.
    tracker().InitObjeiveMech();
    ASSERT_EQ(tracker().Enemies, 3);
    deformer().SuccessCondition(7);
    deformer().SuccessCondition(7);
    EXPECT_EQ(tracker().Enemies, 2);

    // Level 2 set-up leaves this flag false, so it is raised again here to show that Success
    // itself clears it.
    GlobalScripts::SuccessConditionforSnow = true;
    deformer().invoke("Success", 4.0f);
    seconds(3.9);
    EXPECT_FALSE(log().contains("Mission Success"));
    seconds(0.2);
    EXPECT_TRUE(log().contains("Mission Success"));
    EXPECT_FALSE(GlobalScripts::SuccessConditionforSnow);
    EXPECT_EQ(tracker().Enemies, 1);
    deformer().Success();
    EXPECT_EQ(tracker().Enemies, 0);
    EXPECT_TRUE(successPending());
}

} // namespace
