// The excavator's button controls in a snow-mission scene: each button plays
// its animator state and moves its flags; emptying the bucket grows the
// truck load one step, and at the loading levels a full truck wins.
#include "game/terrain/ExcavatorController.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "tests/game/terrain/DiggingScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace digging_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds the excavator's controls to the digging scene, so a test can press buttons by path and then
// read the flags, the truck load and the animator's record.
class ExcavatorControllerTest : public DiggingSceneTest {
protected:
    // Puts the controller on the scene's existing Excavator, an animator on a new Model child and
    // the eight buttons under Canvas. A string from the list is both the button's object name and
    // the name it is bound by, so a click on "Canvas/ArmUp" runs what the controller has under
    // "ArmUp".
    void startWithControls(int level) {
        startLevel(level, [](eng::Scene& s) {
            eng::GameObject& excavator = *s.findByPath("Excavator");
            auto& controls = excavator.addComponent<ExcavatorController>();
            eng::GameObject& model = s.createObject("Model", &excavator);
            controls.ExcavatorAnimator = &model.addComponent<eng::Animator>();
            eng::GameObject& canvas = s.createObject("Canvas");
            for (const char* op : {"BoomUp", "BoomDown", "ArmUp", "ArmDown", "MoveLeft",
                                   "MoveRight", "BucketFill", "BucketEmpty"}) {
                s.createObject(op, &canvas).addComponent<eng::Button>().bind(controls, op);
            }
        });
    }
    // Dereferences both lookups unchecked, so startWithControls must have run first.
    eng::Animator& animator() { return *object("Excavator/Model").getComponent<eng::Animator>(); }
};

TEST_F(ExcavatorControllerTest, EachButtonPlaysItsStateAndMovesItsFlags) {
    // The table rows fill this struct by position, so reordering the fields changes the meaning of
    // every row.
    struct Flags {
        bool fill, empty, filled, bucketEmpty, moved, inGround, audioEmpting;
    };
    struct Case {
        const char* button;
        const char* state;
        Flags before;
        Flags after;
    };
    const Flags start{true, true, true, false, false, true, false};
    // Boom and arm leave the flags alone, MoveLeft clears empty and MoveRight clears fill.
    // BucketFill starts with fill false, because from the common start its switch to true would
    // not show; it also sets bucketEmpty and moved. BucketEmpty clears fill, filled and inGround
    // and sets bucketEmpty and audioEmpting.
    const Case cases[] = {
        {"BoomUp", "BoomUpAnim", start, start},
        {"BoomDown", "BoomDownAnim", start, start},
        {"ArmUp", "ArmUpAnim", start, start},
        {"ArmDown", "ArmDownAnim", start, start},
        {"MoveLeft", "MoveLeftAnim", start, {true, false, true, false, false, true, false}},
        {"MoveRight", "MoveRightAnim", start, {false, true, true, false, false, true, false}},
        {"BucketFill",
         "BucketFillAnim",
         {false, true, true, false, false, true, false},
         {true, true, true, true, true, true, false}},
        {"BucketEmpty", "BucketEmptyAnim", start, {false, true, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        startWithControls(2);
        // Written after the scene has started, so the click sees the row's values whatever the
        // start or the previous case left in these shared flags.
        GlobalScripts::RequiredAngleFill = c.before.fill;
        GlobalScripts::RequiredAngleEmpty = c.before.empty;
        GlobalScripts::bucketfilled = c.before.filled;
        GlobalScripts::bucketEmpty = c.before.bucketEmpty;
        GlobalScripts::bucketMoved = c.before.moved;
        GlobalScripts::bucketinGround = c.before.inGround;
        GlobalScripts::BucketAudioEmpting = c.before.audioEmpting;
        click("Canvas/" + std::string(c.button));
        // ElementsAre with one entry also fails if the button plays a second state.
        EXPECT_THAT(animator().playedStates(), ElementsAre(c.state));
        EXPECT_EQ(GlobalScripts::RequiredAngleFill, c.after.fill);
        EXPECT_EQ(GlobalScripts::RequiredAngleEmpty, c.after.empty);
        EXPECT_EQ(GlobalScripts::bucketfilled, c.after.filled);
        EXPECT_EQ(GlobalScripts::bucketEmpty, c.after.bucketEmpty);
        EXPECT_EQ(GlobalScripts::bucketMoved, c.after.moved);
        EXPECT_EQ(GlobalScripts::bucketinGround, c.after.inGround);
        EXPECT_EQ(GlobalScripts::BucketAudioEmpting, c.after.audioEmpting);
        EXPECT_EQ(active("Excavator/Bucket/BucketSnow1"), std::string(c.button) == "BucketFill");
        EXPECT_THAT(errors(), IsEmpty());
    }
}

// Three presses from 0: the load at MudPosition[1], [3], [4], notices 1, 1
// and 4; the third fills the truck. Level 2 wins 3 s after the third Empty
// (4 s after the press); level 0 fills the truck and goes on.
TEST_F(ExcavatorControllerTest, ThreeEmptyingsFillTheTruckAndWinOnlyAtTheLoadingLevels) {
    for (int level : {2, 0}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const bool wins = level == 2;
        startWithControls(level);
        const int poses[] = {1, 3, 4};
        // numberofbuckets does not count presses: it goes 1, 4, 5, jumping at the second press, so
        // the expected values are listed and not computed from i.
        const int counts[] = {1, 4, 5};
        for (int i = 0; i < 3; ++i) {
            click("Canvas/BucketEmpty");
            // The load changes about one second after the press, so 0.9 s still shows the previous
            // count and 1.1 s the new one.
            seconds(0.9);
            EXPECT_EQ(deformer().numberofbuckets, i == 0 ? 0 : counts[i - 1]) << "not yet";
            seconds(0.2);
            EXPECT_TRUE(active("Truck/Load"));
            EXPECT_EQ(at("Truck/Load"), mudPose(poses[i])) << "press " << i + 1;
            EXPECT_EQ(scaleOf("Truck/Load"), mudScale(poses[i])) << "press " << i + 1;
            EXPECT_EQ(deformer().numberofbuckets, counts[i]) << "press " << i + 1;
            EXPECT_EQ(GlobalScripts::TruckisFull, i == 2);
            EXPECT_EQ(active("Particles0"), wins);
            if (i < 2) {
                seconds(4.2); // the particles go off, the notice is hidden
                EXPECT_FALSE(active("Particles0"));
                EXPECT_FALSE(GlobalScripts::BucketAudioEmpting);
                EXPECT_FALSE(active("Poses/Notice1"));
                // The press has just been seen to hide this notice. It is switched back on so that
                // the next press has something to hide again.
                object("Poses/Notice1").setActive(true);
            }
        }
        EXPECT_FALSE(GlobalScripts::TruckisEmpty);
        EXPECT_FALSE(active("Truck/TruckCol"));
        EXPECT_TRUE(active("Poses/Notice4"));
        // The winning level hides the field as soon as the truck is full, about three seconds
        // before the success is reported.
        EXPECT_EQ(active("Field0"), !wins);
        seconds(2.8); // 3.9 s after the third press
        EXPECT_EQ(reports(), 0);
        seconds(0.2);
        EXPECT_EQ(reports(), wins ? 1 : 0);
        // Now 5.1 s after the third press and 4.1 s after the truck filled: notice 4 has gone, and
        // notices 2 and 3 were left alone throughout.
        seconds(1.0);
        EXPECT_FALSE(active("Poses/Notice4"));
        EXPECT_TRUE(active("Poses/Notice2"));
        EXPECT_TRUE(active("Poses/Notice3"));

        // A fourth only counts on.
        click("Canvas/BucketEmpty");
        seconds(1.1);
        EXPECT_EQ(deformer().numberofbuckets, 6);
        // The count goes on to 6, but the load stays at the last pose, index 4.
        EXPECT_EQ(at("Truck/Load"), mudPose(4));
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(ExcavatorControllerTest, WithoutTheTerrainDeformerTheBucketStillMovesAndSaysWhy) {
    startWithControls(2);
    eng::destroy(*object("Managers").getComponent<RaiseLowerTerrain>());
    // Gives the engine a frame to carry out the destruction before the button is pressed.
    frames(1);
    click("Canvas/BucketEmpty");
    // Waits past the one-second delay, so that the late part of the emptying has had its chance to
    // report the absent component.
    seconds(1.1);
    EXPECT_TRUE(GlobalScripts::RequiredAngleEmpty);
    EXPECT_THAT(animator().playedStates(), ElementsAre("BucketEmptyAnim"));
    // Asserted and not just expected, because the next line indexes the first error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("Empty needs the scene's RaiseLowerTerrain"));
}

} // namespace
} // namespace digging_tests
