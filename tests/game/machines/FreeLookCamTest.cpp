/*
 * Drives a FreeLookCam rig by its two drag axes, a frame at a time, and checks how it swings the
 * cab (Target) and tilts the boom (Second), and which sound and bucket flags it writes to
 * GlobalScripts. Each test builds the rig before it drags, then reads back angles, rotations or
 * flags. The cab's sound flag and the bucket mark are raised at the start of a drag, so tests
 * overwrite them by hand in between to tell a new write from an old one. Full input moves an angle
 * by 1.5 degrees a frame.
 */
#include "tests/game/machines/RigFixture.h"

#include "game/machines/FreeLookCam.h"

#include <string>

namespace {

using machine_tests::drag;
using machine_tests::euler;
using machine_tests::sameRotation;

// A positive DragX adds to the look angle, while a positive DragY takes from the tilt, so holding
// DragY at -1 raises the tilt angle.
constexpr std::string_view DragX = "Mouse X";
constexpr std::string_view DragY = "Mouse Y";

using FreeLookCamTest = machine_tests::RigTest<FreeLookCam>;

TEST_F(FreeLookCamTest, AHorizontalDragSwingsTheCabAndSoundsOnlyWhileItLasts) {
    startRig();
    frameWith(DragX, 1.0f);
    EXPECT_EQ(rig().lookAngle(), 1.5f);
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 1.5f, 0))) << "the cab";
    EXPECT_TRUE(sameRotation(part("Rig").localRotation(), euler(0, 1.5f, 0)));
    EXPECT_TRUE(GlobalScripts::CabAudioMoving);

    // Cleared by hand while the drag goes on: a rig that wrote the flag in each frame would set it
    // again in the next.
    GlobalScripts::CabAudioMoving = false;
    frameWith(DragX, -1.0f);
    EXPECT_FALSE(GlobalScripts::CabAudioMoving) << "written on the drag's first frame only";
    EXPECT_EQ(rig().lookAngle(), 0.0f);

    GlobalScripts::CabAudioMoving = true;
    frameWith(DragX, 0.0f);
    EXPECT_FALSE(GlobalScripts::CabAudioMoving) << "cleared as the drag stops";
}

TEST_F(FreeLookCamTest, AVerticalDragCuesTheBoomByItsFirstDirectionUntilItStops) {
    struct Case {
        float y;
        bool Blackboard::*cue;
        bool Blackboard::*opposite;
    };
    for (const Case& c :
         {Case{1.0f, &Blackboard::BoomAudioGoingUp, &Blackboard::BoomAudioGoingDown},
          Case{-1.0f, &Blackboard::BoomAudioGoingDown, &Blackboard::BoomAudioGoingUp}}) {
        SCOPED_TRACE("drag " + std::to_string(c.y));
        GlobalScripts::resetToDefaults();
        startRig();
        frameWith(DragY, c.y);
        EXPECT_TRUE(GlobalScripts::board.*c.cue);
        EXPECT_FALSE(GlobalScripts::board.*c.opposite);
        EXPECT_EQ(rig().tiltAngle(), -1.5f * c.y) << "the boom tilts against the drag";

        // Two frames of the opposite sign with no zero before them: the cue follows the drag's
        // first direction, not the present one.
        holdFor(DragY, -c.y, 2);
        EXPECT_TRUE(GlobalScripts::board.*c.cue) << "reversing changes no cue";
        EXPECT_FALSE(GlobalScripts::board.*c.opposite);

        frameWith(DragY, 0.0f);
        EXPECT_FALSE(GlobalScripts::BoomAudioGoingUp);
        EXPECT_FALSE(GlobalScripts::BoomAudioGoingDown);
    }
}

TEST_F(FreeLookCamTest, TheBoomEndStopSoundsFrom20UpAndFromMinus25DownWhateverTheLimits) {
    // Raised beforehand so that the clearing can be seen; the tilt is 0 at the start, inside the
    // band.
    GlobalScripts::BoomAudiofullAngle = true;
    startRig();
    EXPECT_FALSE(GlobalScripts::BoomAudiofullAngle) << "the first frame inside the band clears it";

    // 13 frames give 19.5 and the 14th gives 21, one on either side of 20.
    holdFor(DragY, -1.0f, 13);
    EXPECT_EQ(rig().tiltAngle(), 19.5f);
    EXPECT_FALSE(GlobalScripts::BoomAudiofullAngle);
    frameWith(DragY, -1.0f);
    EXPECT_TRUE(GlobalScripts::BoomAudiofullAngle) << "21";
    holdFor(DragY, -1.0f, 60);
    EXPECT_EQ(rig().tiltAngle(), 75.0f) << "the upper limit";
    EXPECT_TRUE(GlobalScripts::BoomAudiofullAngle);

    // 37 frames take 55.5 off 75, back inside the band; 29 more end at -24, one step before -25.5.
    holdFor(DragY, 1.0f, 37);
    EXPECT_EQ(rig().tiltAngle(), 19.5f);
    EXPECT_FALSE(GlobalScripts::BoomAudiofullAngle);
    holdFor(DragY, 1.0f, 29);
    EXPECT_EQ(rig().tiltAngle(), -24.0f);
    EXPECT_FALSE(GlobalScripts::BoomAudiofullAngle);
    frameWith(DragY, 1.0f);
    EXPECT_TRUE(GlobalScripts::BoomAudiofullAngle) << "-25.5";
    holdFor(DragY, 1.0f, 30);
    EXPECT_EQ(rig().tiltAngle(), -45.0f) << "the lower limit";
}

TEST_F(FreeLookCamTest, TheBoomTiltsAlongTheCabsHeadingAndThePivotKeepsItsYawAndRoll) {
    startRig([](FreeLookCam&, eng::Scene& scene) {
        scene.findByPath("Rig/Pivot")->transform().setLocalRotation(euler(5, 20, 10));
    });
    drag(DragX, 1.0f);
    drag(DragY, 1.0f);
    frames(2);
    // The boom takes the tilt, the look angle and the pivot's roll of 10; the cab takes the look
    // angle alone.
    EXPECT_TRUE(sameRotation(part("Second").rotation(), euler(-3, 3, 10))) << "the boom";
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 3, 0))) << "the cab";
    EXPECT_TRUE(sameRotation(part("Rig/Pivot").localRotation(), euler(-3, 20, 10)));
}

TEST_F(FreeLookCamTest, AutoReturnSetsTheTiltFromTheDragInsteadOfAccumulatingIt) {
    struct Case {
        float y;
        float tilt;
    };
    for (const Case& c :
         {Case{0.5f, -22.5f}, Case{-0.5f, 37.5f}, Case{1.0f, -45.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE("drag " + std::to_string(c.y));
        startRig([](FreeLookCam& rig, eng::Scene&) { rig.m_VerticalAutoReturn = true; });
        // Adding up, three frames at 0.5 would give -2.25. The drag instead picks a share of the
        // travel: half of -45 for 0.5 and half of 75 for -0.5.
        holdFor(DragY, c.y, 3);
        EXPECT_EQ(rig().tiltAngle(), c.tilt);
    }
}

TEST_F(FreeLookCamTest, OnlyAStandingGameFreezesTheRig) {
    struct Case {
        float scale;
        bool runs;
    };
    // At 0.00002 the rig still moves the full 1.5 a frame, so the steps do not shrink with the
    // time scale.
    for (const Case& c : {Case{0.0f, false}, Case{0.00002f, true}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        GlobalScripts::resetToDefaults();
        startRig();
        eng::Time::setTimeScale(c.scale);
        drag(DragX, 1.0f);
        drag(DragY, 1.0f);
        frames(2);
        EXPECT_EQ(rig().lookAngle(), c.runs ? 3.0f : 0.0f);
        EXPECT_EQ(rig().tiltAngle(), c.runs ? -3.0f : 0.0f);
        EXPECT_EQ(GlobalScripts::CabAudioMoving, c.runs);
        EXPECT_EQ(GlobalScripts::BoomAudioGoingUp, c.runs);
    }
}

TEST_F(FreeLookCamTest, SetRotationTakesTheHeadingOfTheObjectOrOfTheCab) {
    startRig([](FreeLookCam&, eng::Scene& scene) {
        scene.createObject("Marker").transform().setRotation(euler(0, 40, 0));
    });
    // The 99 shows in neither result: the heading comes from the marker here and from the cab
    // below, which is first turned to 75 to tell the two apart.
    rig().SetRotation(object("Marker"), 99.0f, true);
    EXPECT_NEAR(rig().lookAngle(), 40.0f, 1e-3f);
    part("Target").setRotation(euler(0, 75, 0));
    rig().SetRotation(object("Marker"), 99.0f, false);
    EXPECT_NEAR(rig().lookAngle(), 75.0f, 1e-3f);
}

// Mounted on the machine's body, the cab's heading 0 is the body's: it turns
// along with the body, and a drag swings it from there.
TEST_F(FreeLookCamTest, OnAMountTheCabAndBoomTurnInTheMountsFrame) {
    startRig([](FreeLookCam& rig, eng::Scene& scene) {
        eng::Transform& body = scene.createObject("Body").transform();
        body.setRotation(euler(0, 90, 0));
        rig.m_Mount = &body;
    });
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 90, 0))) << "no drag yet";

    drag(DragX, 1.0f);
    drag(DragY, -1.0f);
    frames(2);
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 93, 0)));
    EXPECT_TRUE(sameRotation(part("Second").rotation(), euler(3, 93, 0))) << "the boom";

    drag(DragX, 0.0f);
    drag(DragY, 0.0f);
    // Only the body turns before this frame, from 90 to 180; the look angle of 3 is added to its
    // new heading.
    part("Body").setRotation(euler(0, 180, 0));
    frames(1);
    EXPECT_TRUE(sameRotation(part("Target").rotation(), euler(0, 183, 0)));
    EXPECT_TRUE(sameRotation(part("Second").rotation(), euler(3, 183, 0)));

    // The look angle goes from 3 to 0: the body's world heading of 180 is taken relative to the
    // mount, which is the body itself.
    rig().SetRotation(object("Body"), 0.0f, true);
    EXPECT_NEAR(rig().lookAngle(), 0.0f, 1e-3f) << "the body's own heading, in its frame";
}

// Either drag moves the bucket at its start; a drag held on does not mark it
// again once the digging cycle has cleared the mark.
TEST_F(FreeLookCamTest, TheStartOfEitherDragMarksTheBucketMoved) {
    for (std::string_view axis : {DragX, DragY}) {
        SCOPED_TRACE(std::string(axis));
        GlobalScripts::resetToDefaults();
        startRig();
        frames(2);
        EXPECT_FALSE(GlobalScripts::bucketMoved) << "no drag";
        frameWith(axis, 0.5f);
        EXPECT_TRUE(GlobalScripts::bucketMoved);
        GlobalScripts::bucketMoved = false; // as the digging cycle does on a fill
        // Reversed and stronger, but not back at zero in between, so it does not count as a start.
        holdFor(axis, -1.0f, 3);
        EXPECT_FALSE(GlobalScripts::bucketMoved) << "the same drag";
        frameWith(axis, 0.0f);
        frameWith(axis, 1.0f);
        EXPECT_TRUE(GlobalScripts::bucketMoved) << "a new drag";
    }
}

} // namespace
