// The bucket's contact sensor through the engine loop: the ground and truck
// flags, the loader's flag by its root's name, the snow pieces it sweeps up,
// the loader's 23 fill stages and the snow box it takes back.
#include "game/terrain/Digger.h"

#include "game/machines/parentTrigger.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/game/terrain/DiggingScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace digging_tests {
namespace {

using ::testing::IsEmpty;

// LoaderAway hangs 10 m straight above SweepSpot and well clear of the snow volume, the truck bed
// and the snow box, so a loader waiting there touches none of them and one move down brings it
// onto the pieces.
const eng::Vec3 LoaderAway{10.0f, 40.0f, 10.0f};
const eng::Vec3 SweepSpot{10.0f, 30.0f, 10.0f};
// The snow volume spans 17 to 23 in x and z and its top is at y = 1, so this point lies inside it,
// 2 m off the excavator's digging point on both axes.
const eng::Vec3 LoaderInSnow{22.0f, 0.5f, 22.0f};

// Each stage has its own x, so a piece's position tells which stage placed it: stage 10 puts it at
// x = 110.
eng::Vec3 stagePose(int i) {
    return {100.0f + static_cast<float>(i), 5.0f, 0.0f};
}
eng::Vec3 stageScale(int i) {
    return {1.0f, 1.0f + 0.1f * static_cast<float>(i), 1.0f};
}

// Adds the wheel loader to the base scene, so a test has two buckets with a Digger and can check
// that one leaves the other's state alone.
class DiggerTest : public DiggingSceneTest {
protected:
    // The wheel loader: its root is named "Wheel Loader", its bucket's
    // Digger shows the fill stages. `pieces` snow pieces wait at SweepSpot.
    void startWithLoader(int level, std::vector<std::string> pieces = {}) {
        // The list is copied into the builder, which then does not depend on the caller's vector
        // when the scene is built.
        startLevel(level, [pieces](eng::Scene& s) { buildLoader(s, pieces); });
    }
    Digger& loaderBucket() { return *object("Wheel Loader/LoaderBucket").getComponent<Digger>(); }
    Digger& excavatorBucket() { return *object("Excavator/Bucket").getComponent<Digger>(); }
    // Contacts are found while the engine runs, not when the transform is set, so flags and counts
    // may be read only after these frames.
    void loaderTo(eng::Vec3 where) {
        object("Wheel Loader").transform().setPosition(where);
        frames(3);
    }
    std::string mesh(int i) { return "Wheel Loader/LoaderBucket/Snow" + std::to_string(i); }

private:
    // Must run after the base build: it looks up Managers there and adds the loader's bucket to
    // its RaiseLowerTerrain.
    static void buildLoader(eng::Scene& s, const std::vector<std::string>& pieces) {
        eng::GameObject& loader = s.createObject("Wheel Loader");
        loader.transform().setPosition(LoaderAway);
        auto& body = loader.addComponent<eng::RigidBody>();
        body.isKinematic = true;
        // With gravity or a dynamic body the loader would fall from y = 40 instead of staying
        // where a test puts it.
        body.useGravity = false;
        eng::GameObject& bucket = s.createObject("LoaderBucket", &loader);
        bucket.addComponent<eng::BoxCollider>().isTrigger = true;
        auto& digger = bucket.addComponent<Digger>();
        digger.ForLoadersOnly = true;
        eng::GameObject& managers = *s.findByPath("Managers");
        digger.Position = &managers;
        managers.getComponent<RaiseLowerTerrain>()->diggerPosition1 = &bucket.transform();
        // All seven pieces start active, so the hidden ones seen after the first frame were hidden
        // by the Digger and not by this setup.
        for (int i = 0; i < 7; ++i) {
            digger.SnowMeshes.push_back(&thing(s, "Snow" + std::to_string(i), &bucket, true));
        }
        eng::GameObject& poses = s.createObject("StagePoses");
        for (int i = 0; i < 23; ++i) {
            eng::GameObject& p = thing(s, "Stage" + std::to_string(i), &poses, true, stagePose(i));
            p.transform().setEulerAngles({0.0f, 10.0f * static_cast<float>(i), 0.0f});
            p.transform().setLocalScale(stageScale(i));
            digger.SnowPosition.push_back(&p.transform());
        }
        digger.Parent = &thing(s, "BoxHolder", &loader, true);
        eng::GameObject& box = solid(s, "SnowBox", nullptr, {0, 20, 0}, {1, 1, 1}, "Untagged");
        auto& holder = box.addComponent<parentTrigger>();
        // The box's WheelLoader is a second vehicle far from the scene with its control off, not
        // the loader whose bucket takes the box back.
        eng::GameObject& parked = s.createObject("ParkedLoader");
        parked.transform().setPosition({-50, 0, -50});
        parked.addComponent<kits::vehicle::VehicleController>().setCanControl(false);
        holder.WheelLoader = &parked;
        holder.backmesh = &thing(s, "BackMesh", nullptr, false);
        digger.OBJ = &box;
        // Piece names repeat, so each piece gets a numbered parent to keep its path unique, such
        // as "Piece0/Center". All of them share one spot, so a single move of the bucket meets
        // them together.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            solid(s, pieces[i], &thing(s, "Piece" + std::to_string(i), nullptr, true), SweepSpot,
                  {1, 1, 1}, "Untagged");
        }
    }
};

TEST_F(DiggerTest, TheFirstFrameShowsTheFirstPieceAtTheFirstPose) {
    startWithLoader(8);
    EXPECT_FLOAT_EQ(loaderBucket().sweptUp(), 0.0f);
    EXPECT_TRUE(active(mesh(0)));
    // Index 0 is left out because it is the piece the first stage shows.
    for (int i = 1; i < 7; ++i) {
        EXPECT_FALSE(active(mesh(i))) << i;
    }
    const eng::Transform& shown = object(mesh(0)).transform();
    EXPECT_EQ(shown.position(), stagePose(0));
    EXPECT_EQ(shown.localScale(), stageScale(0));
    EXPECT_NEAR(shown.eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_THAT(errors(), IsEmpty());
}

// One sweep brings the count into a band; the stage of that band places its
// piece, and every band the count skipped never fires.
TEST_F(DiggerTest, OneSweepFiresTheStageOfItsBandOnly) {
    struct Case {
        std::vector<std::string> pieces;
        float counter;
        int stage; // -1: nothing after stage 0
        int placed;
        // Placing and showing are separate results: at 62 and 70 the piece is set at its stage's
        // pose and recorded in snowMesh, yet it is inactive.
        bool placedShown;
        bool sidesShown;
        // The height scale of pieces 5 and 6 stays 1 except at count 7, where stage 3 leaves them
        // hidden at 1.2, the value of stageScale(2): 1 + 0.1 * 2.
        float sidesScaleY;
    };
    const auto many = [](int n, std::vector<std::string> more = {}) {
        std::vector<std::string> all(static_cast<std::size_t>(n), "Center");
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // A "Center" counts 1 and a "Left" or "Right" 0.5, so three centres and a "Right" make 3.5.
    // The count of 3.0 still gives stage 1 while 3.5 gives stage 2. Stage 22 is the last of the
    // 23, reached at 70; 71 is past its band and places nothing.
    const Case cases[] = {
        {{"Center", "Left"}, 1.5f, 1, 0, true, false, 1.0f},
        {many(3), 3.0f, 1, 0, true, false, 1.0f},
        {many(3, {"Right"}), 3.5f, 2, 0, true, true, 1.0f},
        {many(7), 7.0f, 3, 0, true, false, 1.2f},
        {many(28), 28.0f, 10, 1, true, false, 1.0f},
        {many(62), 62.0f, 21, 1, false, false, 1.0f},
        {many(70), 70.0f, 22, 4, false, false, 1.0f},
        {many(71), 71.0f, -1, 0, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        // A new start for each row sets the count back to 0; without it the rows would add up.
        startWithLoader(8, c.pieces);
        loaderTo(SweepSpot);
        EXPECT_FLOAT_EQ(loaderBucket().sweptUp(), c.counter);
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_FALSE(active("Piece" + std::to_string(i) + "/" + c.pieces[i])) << i;
        }
        // Without a stage the first piece rode with the bucket from its first pose.
        const eng::Vec3 placedAt =
            c.stage < 0 ? stagePose(0) + (SweepSpot - LoaderAway) : stagePose(c.stage);
        // For the row at 71 the expected point is (100, 5, 0) moved down by the loader's 10 m,
        // which is (100, -5, 0).
        EXPECT_EQ(object(mesh(c.placed)).transform().position(), placedAt);
        EXPECT_EQ(active(mesh(c.placed)), c.placedShown);
        EXPECT_EQ(loaderBucket().snowMesh.get(), &object(mesh(c.placed)));
        for (int side : {5, 6}) {
            EXPECT_EQ(active(mesh(side)), c.sidesShown) << side;
            EXPECT_FLOAT_EQ(scaleOf(mesh(side)).y, c.sidesScaleY) << side;
        }
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(DiggerTest, TheExcavatorsBucketCountsThePiecesButShowsNoStages) {
    startWithLoader(2, {"Center", "Left", "Right"});
    object("Excavator").transform().setPosition(SweepSpot);
    frames(3);
    // One "Center" and two halves: 1 + 0.5 + 0.5 = 2. The loader's own count stays 0 because each
    // Digger keeps its own.
    EXPECT_FLOAT_EQ(excavatorBucket().sweptUp(), 2.0f);
    EXPECT_FALSE(active("Piece0/Center"));
    EXPECT_FLOAT_EQ(loaderBucket().sweptUp(), 0.0f);
}

TEST_F(DiggerTest, OnlyTheLoadersBucketMovesTheLoadersGroundFlag) {
    startWithLoader(8);
    loaderTo(LoaderInSnow);
    EXPECT_TRUE(GlobalScripts::bucketinGround);
    EXPECT_TRUE(GlobalScripts::LoaderbucketinGround);
    EXPECT_EQ(deformer().Diggerposition.get(), &object("Wheel Loader/LoaderBucket").transform());
    loaderTo(LoaderAway);
    EXPECT_FALSE(GlobalScripts::bucketinGround);
    EXPECT_FALSE(GlobalScripts::LoaderbucketinGround);

    // Set by hand while the loader is away, so a clear made by the excavator's bucket on its way
    // out of the snow would show.
    GlobalScripts::LoaderbucketinGround = true;
    bucketTo(InSnow);
    EXPECT_TRUE(GlobalScripts::bucketinGround);
    bucketTo(InTheAir);
    EXPECT_FALSE(GlobalScripts::bucketinGround);
    EXPECT_TRUE(GlobalScripts::LoaderbucketinGround) << "the excavator leaves it alone";
}

TEST_F(DiggerTest, TheTruckBedSetsAndClearsBucketInTruck) {
    startWithLoader(2);
    // The bed is tagged "Truck" and not "Terrain", so this contact must leave the ground flag
    // false.
    bucketTo(OverTruck);
    EXPECT_TRUE(GlobalScripts::bucketinTruck);
    EXPECT_FALSE(GlobalScripts::bucketinGround);
    bucketTo(InTheAir);
    EXPECT_FALSE(GlobalScripts::bucketinTruck);
}

TEST_F(DiggerTest, TheBucketTakesBackALetGoSnowBoxOnly) {
    startWithLoader(8);
    eng::GameObject& box = object("SnowBox");
    auto& holder = *box.getComponent<parentTrigger>();

    // Still attached as far as the box knows: the contact changes nothing.
    loaderTo({0, 20, 0});
    EXPECT_EQ(box.transform().parent(), nullptr);
    // The bucket has to leave the box first, so that the next move is a new contact and not the
    // old one continuing.
    loaderTo(LoaderAway);

    // nullparent marks the box as let go. BackMesh starts hidden and is shown here, so that the
    // take-back can be seen to hide it.
    holder.nullparent = true;
    object("BackMesh").setActive(true);
    loaderTo({0, 20, 0});
    EXPECT_EQ(box.transform().parent(), &object("Wheel Loader/BoxHolder").transform());
    EXPECT_EQ(box.transform().localPosition(), eng::Vec3(0.0f));
    EXPECT_FALSE(holder.nullparent);
    EXPECT_FALSE(active("BackMesh"));
}

} // namespace
} // namespace digging_tests
