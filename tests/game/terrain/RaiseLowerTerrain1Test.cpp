/*
 * Checks two behaviours that edit a terrain when their trigger volume meets it: one digs a block
 * and moves the shared bucket flags, the other sets a single height sample. A test starts a scene
 * with the volume over a chosen point, copies the height map, steps physics until they touch and
 * compares sample by sample. The flags live in GlobalScripts and outlast a scene, so cases that
 * depend on them write them anew, before the start for filling and after it for emptying.
 */
#include "tests/game/terrain/TerrainSceneFixture.h"

#include "engine/app/Application.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/RaiseLowerTerrain1.h"
#include "game/terrain/terrainEdit.h"

#include <string>
#include <vector>

namespace {

using testing_support::TerrainSceneTest;

// Keeps the height data itself, so a test can read it without going through the scene, even after
// the application has quit.
class TriggerDiggingTest : public TerrainSceneTest {
protected:
    // A terrain at `corner` and a trigger volume over the terrain-relative
    // point `over`, carrying the behaviour `wire` adds.
    template <class Wire>
    void startOver(eng::Vec3 over, HeightAt heightsAt, Wire wire, bool developmentBuild = false) {
        // The corner is off the origin, so a behaviour that forgot to subtract the terrain's
        // position would dig elsewhere.
        const eng::Vec3 corner{50.0f, 0.0f, -20.0f};
        terrainData = makeData(heightsAt);
        GlobalScripts::CurrLevelIndex = 2;
        start(eng::SceneRegistry().add("Snow_GP", [=, this](eng::Scene& scene) {
            // Set before the behaviour is added, so that it already sees the right kind of build
            // when it starts.
            eng::Application::state().developmentBuild = developmentBuild;
            eng::Terrain& terrain = terrainObject(scene, "Ground", terrainData, corner);
            wire(triggerObject(scene, "Bucket", corner + over), terrain);
        }));
        // Runs the first frame. Tests copy the heights after it and before touch(), so the copy
        // shows the ground undug.
        engine().frame();
    }
    // Steps physics until the trigger has met the terrain.
    void touch() { frames(3); }

    std::shared_ptr<eng::TerrainData> terrainData;
};

// --- RaiseLowerTerrain1 -------------------------------------------------------

void wireDigger(eng::GameObject& bucket, eng::Terrain& terrain) {
    auto& digger = bucket.addComponent<RaiseLowerTerrain1>();
    digger.myTerrain = &terrain;
}

TEST_F(TriggerDiggingTest, TheVariantLowersTheBlockAtAnOriginMovedByTwoSamples) {
    startOver({16.5f, 0.0f, 16.5f}, rampX(), wireDigger);
    const std::vector<float> before = heights(*terrainData);
    touch();
    // w = 3 around sample 16 starts at 15, moved by (2 + 2) div 2 to 17.
    const float target = at(before, 18, 18) - 0.0005f;
    for (int z = 0; z < Resolution; ++z) {
        for (int x = 0; x < Resolution; ++x) {
            const bool inside = x >= 17 && x <= 19 && z >= 17 && z <= 19;
            ASSERT_FLOAT_EQ(at(heights(*terrainData), x, z), inside ? target : at(before, x, z))
                << x << ", " << z;
        }
    }
    EXPECT_TRUE(log().contains("Ground hit to tarrain"));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(TriggerDiggingTest, TheVariantsMovedBlockIsClippedAtTheFarEdge) {
    startOver({31.5f, 0.0f, 30.5f}, flat(0.5f), wireDigger);
    const std::vector<float> before = heights(*terrainData);
    touch();
    // Columns 32 .. 34 and rows 31 .. 33 from the moved origin: only (32, 31)
    // and (32, 32) lie in the map; the centre (33, 32) reads the edge sample.
    const std::vector<float> after = heights(*terrainData);
    for (int z = 0; z < Resolution; ++z) {
        for (int x = 0; x < Resolution; ++x) {
            // The lower bound on z is enough, as the loop ends at row 32.
            const bool inside = x == 32 && z >= 31;
            ASSERT_FLOAT_EQ(at(after, x, z), inside ? 0.4995f : at(before, x, z)) << x << ", " << z;
        }
    }
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(TriggerDiggingTest, TheVariantFillsTheBucketWhenDiggingAtTheFillAngle) {
    struct Case {
        const char* name;
        bool inGround;
        bool moved;
        bool empty;
        bool fillAngle;
        bool fills;
    };
    // The first row meets the four conditions for filling, and each later row breaks one of them,
    // so a failure names the condition at fault.
    const Case cases[] = {
        {"all conditions", true, true, true, true, true},
        {"not at the fill angle", true, true, true, false, false},
        {"already full", true, true, false, true, false},
        {"not moved", true, false, true, true, false},
        {"not in the ground", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalScripts::bucketinGround = c.inGround;
        GlobalScripts::bucketMoved = c.moved;
        GlobalScripts::bucketEmpty = c.empty;
        // The two flags are kept as opposites, so "already full" is both filled and not empty.
        GlobalScripts::bucketfilled = !c.empty;
        GlobalScripts::RequiredAngleFill = c.fillAngle;
        GlobalScripts::RequiredAngleEmpty = false;
        // The log is searched for messages, so those of the previous case must go first.
        eng::Debug::sink().clear();
        startOver({10.5f, 0.0f, 10.5f}, flat(0.5f), wireDigger);
        touch();
        // Being in the ground after a move is enough for this message; the filling also needs an
        // empty bucket at the fill angle.
        EXPECT_EQ(log().contains("Digging"), c.inGround && c.moved);
        EXPECT_EQ(log().contains("Bucket is now filled with mud"), c.fills);
        EXPECT_EQ(GlobalScripts::bucketfilled, c.fills || !c.empty);
        // Filling uses up the move, so the bucket has to be moved again before it can fill once
        // more.
        EXPECT_EQ(GlobalScripts::bucketMoved, c.moved && !c.fills);
        // Sample 10 gives a block from 9, moved by two to 11 .. 13, so (12, 12) is its centre.
        EXPECT_LT(terrainData->height(12, 12), 0.5f); // digs in every case
    }
}

TEST_F(TriggerDiggingTest, TheVariantEmptiesAFilledBucketOverTheTruck) {
    struct Case {
        bool inTruck;
        bool emptied;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.inTruck ? "over the truck" : "in the air");
        eng::Debug::sink().clear();
        startOver({10.5f, 5.0f, 10.5f}, flat(0.5f), wireDigger);
        // Set after the start, so its first frame cannot use them up before the check.
        GlobalScripts::bucketfilled = true;
        GlobalScripts::bucketEmpty = false;
        GlobalScripts::RequiredAngleEmpty = true;
        GlobalScripts::bucketinTruck = c.inTruck;
        // One frame will do: emptying follows from the flags and does not wait for contact with
        // the ground.
        frames(1);
        EXPECT_EQ(log().contains("Seccess Mud is in truck"), c.emptied);
        EXPECT_EQ(GlobalScripts::bucketfilled, !c.emptied);
        EXPECT_EQ(GlobalScripts::bucketEmpty, c.emptied);
        // The flag is cleared when the mud is unloaded, so it is false in both cases.
        EXPECT_FALSE(GlobalScripts::bucketinTruck);
    }
}

TEST_F(TriggerDiggingTest, TheVariantRestoresAtQuitOnlyInADevelopmentBuild) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        startOver({16.5f, 0.0f, 16.5f}, rampX(), wireDigger, development);
        const std::vector<float> before = heights(*terrainData);
        touch();
        // Makes sure that something was dug, otherwise the comparison after quitting would prove
        // nothing.
        ASSERT_FALSE(sameBits(before, terrainData->allHeights()));
        eng::Application::quit();
        // The quit is carried out by the next frame, and the restore with it.
        frames(1);
        EXPECT_EQ(sameBits(before, terrainData->allHeights()), development);
    }
}

// --- terrainEdit ----------------------------------------------------------------

TEST_F(TriggerDiggingTest, TerrainEditFlattensExactlyTheHitSample) {
    // Sample (20, 8) shows that positions are rounded down: 20.7 would otherwise go to 21.
    startOver({20.7f, 0.0f, 8.2f}, rampX(), [](eng::GameObject& bucket, eng::Terrain&) {
        bucket.addComponent<terrainEdit>().desiredHeight = 0.6f;
    });
    const std::vector<float> before = heights(*terrainData);
    touch();
    const std::vector<float> after = heights(*terrainData);
    for (int z = 0; z < Resolution; ++z) {
        for (int x = 0; x < Resolution; ++x) {
            ASSERT_EQ(at(after, x, z), x == 20 && z == 8 ? 0.018f : at(before, x, z))
                << x << ", " << z;
        }
    }
    // The field itself is overwritten with the converted height. Three physics steps still leave
    // 0.018, so the conversion from 0.6 ran only once.
    EXPECT_EQ(object("Bucket").getComponent<terrainEdit>()->desiredHeight, 0.018f);
    EXPECT_TRUE(log().contains("Ground hit to tarrain"));
}

TEST_F(TriggerDiggingTest, TerrainEditOffTheMapChangesNothing) {
    // The point lies before column 0. It must be skipped, not held at the edge, or column 0 would
    // change.
    startOver({-1.5f, 0.0f, 16.0f}, flat(0.5f),
              [](eng::GameObject& bucket, eng::Terrain&) { bucket.addComponent<terrainEdit>(); });
    const std::vector<float> before = heights(*terrainData);
    touch();
    EXPECT_TRUE(sameBits(before, terrainData->allHeights()));
    EXPECT_EQ(errorCount(), 0u);
}

} // namespace
