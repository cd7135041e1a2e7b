// The digging cycle through the engine loop: the bucket's Digger meets the
// snow volume and the truck bed as real triggers, the cycle digs, fills,
// loads the truck through its load steps and tips a full truck at the waste
// site.
#include "tests/game/terrain/DiggingScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace digging_tests {
namespace {

using ::testing::IsEmpty;

class DiggingCycleTest : public DiggingSceneTest {
protected:
    float heightUnderBucket() {
        const eng::TerrainData& data = *deformer().myTerrain->terrainData;
        // The bucket at (20, 20) on a 64 m map of 65 samples: sample (20, 20).
        return data.height(20, 20);
    }
};

TEST_F(DiggingCycleTest, AMovingBucketInTheSnowDigsAndAtTheFillAngleFillsOnce) {
    startLevel(0);
    bucketTo(InSnow);
    ASSERT_TRUE(GlobalScripts::bucketinGround);
    EXPECT_EQ(deformer().Diggerposition.get(), &object("Excavator/Bucket").transform());
    EXPECT_FLOAT_EQ(heightUnderBucket(), Flat) << "an unmoved bucket does not dig";

    // Moved but not at the fill angle: one lowering a frame.
    GlobalScripts::bucketMoved = true;
    GlobalScripts::RequiredAngleFill = false;
    frames(3);
    EXPECT_NEAR(heightUnderBucket(), Flat - 3 * 0.0005f, 1e-6f);
    EXPECT_FALSE(GlobalScripts::bucketfilled);

    // At the fill angle: lowered twice more in that frame, then filled.
    GlobalScripts::RequiredAngleFill = true;
    frames(1);
    EXPECT_NEAR(heightUnderBucket(), Flat - 5 * 0.0005f, 1e-6f);
    EXPECT_TRUE(GlobalScripts::bucketfilled);
    EXPECT_FALSE(GlobalScripts::bucketEmpty);
    EXPECT_FALSE(GlobalScripts::bucketMoved) << "filling ends the dig";
    EXPECT_TRUE(active("Excavator/Bucket/BucketSnow"));
    EXPECT_FALSE(active("Excavator/Bucket/BucketSnow1"));
    EXPECT_TRUE(GlobalScripts::BucketAudioFilling);
    frames(5);
    EXPECT_NEAR(heightUnderBucket(), Flat - 5 * 0.0005f, 1e-6f);
    seconds(2.1);
    EXPECT_FALSE(GlobalScripts::BucketAudioFilling);

    // Out of the snow the bucket is no longer in the ground.
    bucketTo(InTheAir);
    EXPECT_FALSE(GlobalScripts::bucketinGround);
    EXPECT_FALSE(GlobalScripts::LoaderbucketinGround);
    EXPECT_THAT(errors(), IsEmpty());
}

// Three loads from 0: the load shows at MudPosition[1], [3] and [4] and the
// count runs 1, 4, 0; the third fills the truck. Only the loading levels end
// the mission then.
TEST_F(DiggingCycleTest, ThreeLoadsFillTheTruckAndOnlyTheLoadingLevelsEndTheMission) {
    struct Case {
        int level;
        const char* load;
        std::vector<int> hidden; // notices shown and hidden again 4 s later
        std::vector<int> kept;   // notices never started
        bool endsMission;
    };
    const Case cases[] = {
        {0, "Truck/Load", {1, 4}, {0, 2, 3}, false},
        {2, "Truck/Load", {1, 4}, {0, 2, 3}, true},
        {6, "Truck/Load1", {1, 3, 4}, {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startLevel(c.level);
        const std::vector<int> poses{1, 3, 4};
        const std::vector<int> counts =
            c.level == 6 ? std::vector<int>{1, 2, 0} : std::vector<int>{1, 4, 0};
        for (std::size_t i = 0; i < poses.size(); ++i) {
            loadOnce();
            EXPECT_TRUE(active(c.load));
            EXPECT_EQ(at(c.load), mudPose(poses[i])) << "load " << i + 1;
            EXPECT_EQ(scaleOf(c.load), mudScale(poses[i])) << "load " << i + 1;
            EXPECT_EQ(deformer().numberofbuckets, counts[i]) << "load " << i + 1;
            EXPECT_FALSE(GlobalScripts::bucketfilled);
            EXPECT_TRUE(GlobalScripts::bucketEmpty);
            EXPECT_FALSE(active(c.level == 6 ? "Excavator/Bucket/BucketSnow1"
                                             : "Excavator/Bucket/BucketSnow"));
            EXPECT_EQ(GlobalScripts::TruckisFull, i == 2) << "load " << i + 1;
        }
        EXPECT_FALSE(GlobalScripts::TruckisEmpty);
        EXPECT_FALSE(active("Truck/TruckCol"));
        EXPECT_TRUE(active("Poses/Notice4"));
        EXPECT_EQ(active("Field" + std::to_string(c.level == 6 ? 1 : 0)), !c.endsMission);
        EXPECT_EQ(camera().cameraMode() == 2, c.endsMission);
        seconds(4.2);
        for (int notice : c.hidden) {
            EXPECT_FALSE(active("Poses/Notice" + std::to_string(notice))) << notice;
        }
        for (int notice : c.kept) {
            EXPECT_TRUE(active("Poses/Notice" + std::to_string(notice))) << notice;
        }
        EXPECT_EQ(reports(), c.endsMission ? 1 : 0);
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(DiggingCycleTest, LevelSixShowsTheNoticesOneThreeAndFour) {
    startLevel(6);
    const char* const notices[] = {"Poses/Notice1", "Poses/Notice3", "Poses/Notice4"};
    for (const char* notice : notices) {
        loadOnce();
        seconds(4.2);
        EXPECT_FALSE(active(notice)) << notice;
    }
    EXPECT_TRUE(active("Poses/Notice2"));
    EXPECT_TRUE(active("Poses/Notice0"));
}

TEST_F(DiggingCycleTest, ABucketTippedInTheAirSpillsWithoutALoad) {
    startLevel(2);
    fillBucket();
    bucketTo(InTheAir);
    GlobalScripts::RequiredAngleEmpty = true;
    frames(1);
    EXPECT_FALSE(GlobalScripts::bucketfilled);
    EXPECT_TRUE(GlobalScripts::bucketEmpty);
    EXPECT_FALSE(active("Excavator/Bucket/BucketSnow"));
    EXPECT_TRUE(active("Particles0"));
    EXPECT_TRUE(GlobalScripts::BucketAudioEmpting);
    EXPECT_EQ(deformer().numberofbuckets, 0);
    EXPECT_FALSE(active("Truck/Load"));
    seconds(2.1);
    EXPECT_FALSE(active("Particles0"));
    EXPECT_FALSE(GlobalScripts::BucketAudioEmpting);
}

TEST_F(DiggingCycleTest, AFilledBucketOverTheTruckWaitsUntilItIsMoved) {
    startLevel(2);
    fillBucket();
    bucketTo(OverTruck);
    GlobalScripts::RequiredAngleEmpty = true;
    frames(3);
    EXPECT_TRUE(GlobalScripts::bucketfilled);
    EXPECT_EQ(deformer().numberofbuckets, 0);
    GlobalScripts::bucketMoved = true;
    frames(1);
    EXPECT_FALSE(GlobalScripts::bucketfilled);
    EXPECT_EQ(deformer().numberofbuckets, 1);
}

TEST_F(DiggingCycleTest, ALoadWhileTheTruckIsNotEmptyChangesNothingInTheTruck) {
    startLevel(2);
    GlobalScripts::TruckisEmpty = false;
    loadOnce();
    EXPECT_FALSE(GlobalScripts::bucketfilled);
    EXPECT_TRUE(GlobalScripts::bucketEmpty);
    EXPECT_TRUE(active("Particles0"));
    EXPECT_EQ(deformer().numberofbuckets, 0);
    EXPECT_FALSE(active("Truck/Load"));
    EXPECT_FALSE(GlobalScripts::TruckisFull);
}

TEST_F(DiggingCycleTest, AMissingParticleObjectIsReportedAndTheLoadStillCounts) {
    startLevel(2, [](eng::Scene& s) {
        s.findByPath("Managers")->getComponent<RaiseLowerTerrain>()->particals.clear();
    });
    loadOnce();
    EXPECT_EQ(deformer().numberofbuckets, 1);
    EXPECT_TRUE(active("Truck/Load"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("particals"));
}

// The dumping levels start with a full truck; tipped, it empties through the
// routine, which ends the mission only at levels 3 and 7 and only while the
// success flag still holds after its first 8.05 s.
TEST_F(DiggingCycleTest, TheEmptyingRoutineEndsTheMissionOnlyAtTheDumpingLevels) {
    struct Case {
        int level;
        bool successCondition;
        const char* load;
        const char* pile;
        const char* particles;
        bool ends;
    };
    const Case cases[] = {
        {3, true, "Truck/Load", "Pile", "Truck/Dump", true},
        {7, true, "Truck/Load1", "Pile1", "Truck/Dump1", true},
        {3, false, "Truck/Load", "Pile", "Truck/Dump", false},
        {0, true, "Truck/Load", "Pile", "Truck/Dump", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        startLevel(c.level);
        if (c.level == 0) {
            GlobalScripts::TruckisEmpty = false;
            GlobalScripts::TruckisFull = true;
            object("Truck/Load").setActive(true);
        }
        ASSERT_TRUE(GlobalScripts::TruckisFull);
        GlobalScripts::SuccessCondition = c.successCondition;
        GlobalScripts::TruckEmptyAngle = true;
        frames(1);
        EXPECT_TRUE(GlobalScripts::TruckisEmpty);
        EXPECT_FALSE(GlobalScripts::TruckisFull);
        EXPECT_TRUE(GlobalScripts::TruckAudioEmpting);
        EXPECT_TRUE(active(c.particles));
        EXPECT_EQ(at(c.load), mudPose(3));
        const std::string pile = std::string("Truck/") + c.pile;
        EXPECT_TRUE(active(pile));
        EXPECT_EQ(at(pile), pilePose(0));

        seconds(3.1); // the three one-second steps and the last 0.05 s
        EXPECT_FALSE(active(c.load));
        EXPECT_FALSE(active(c.particles));
        EXPECT_FALSE(GlobalScripts::TruckAudioEmpting);
        EXPECT_EQ(object(c.pile).transform().parent(), nullptr) << "the pile stays at the site";
        EXPECT_EQ(at(c.pile), pilePose(3));
        EXPECT_EQ(camera().cameraMode(), 2);

        seconds(6.8); // 9.9 s after the tip
        EXPECT_EQ(reports(), 0);
        seconds(0.4);
        EXPECT_EQ(reports(), c.ends ? 1 : 0);
        EXPECT_EQ(GlobalScripts::SuccessCondition, c.successCondition && !c.ends);
        EXPECT_EQ(GlobalScripts::TruckEmptyAngle, !c.ends);
        frames(5);
        EXPECT_EQ(reports(), c.ends ? 1 : 0) << "one tipping, one report";
        EXPECT_THAT(errors(), IsEmpty());
    }
}

} // namespace
} // namespace digging_tests
