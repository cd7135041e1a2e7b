// The snow machines as "Snow_GP" assembles them, played frame by frame as a
// player plays them.
#include "content/BuildOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kits::controls::OnScreenControls;

constexpr float Tolerance = 0.01f;

// In degrees, within (-180, 180].
float signedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class TruckBedTest : public testing_support::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    // A dumping level played up to the site: Play, then the truck driven
    // into its checkpoint, which leaves it there in the bed mode.
    void arriveAtTheSite(int level) {
        GlobalScripts::CurrLevelIndex = level;
        start(content::buildOrder(), "Snow_GP");
        seconds(1.0);
        click("Canvas/PlayButton");
        engine().input().setAxis("Drive Throttle", 1.0f);
        seconds(2.0);
        engine().input().setAxis("Drive Throttle", 0.0f);
        for (int frame = 0; frame < 600 && !GlobalScripts::SuccessCondition; ++frame) {
            frames(1); // rolling on
        }
        ASSERT_TRUE(GlobalScripts::SuccessCondition) << "the truck reached the site";
        ASSERT_TRUE(active("MachineRigs/BedRig")) << "in the bed mode";
    }

    // The bed's tilt on the truck: 0 down, negative raised. It only tilts:
    // it never turns or rolls on the truck.
    float bedTilt() {
        const eng::Quat truck = object("Truck").transform().rotation();
        const eng::Quat bed = object("Truck/BedFrame/Bed").transform().rotation();
        const eng::Vec3 local = eng::math::toEuler(glm::inverse(truck) * bed);
        EXPECT_NEAR(signedAngle(local.y), 0.0f, Tolerance);
        EXPECT_NEAR(signedAngle(local.z), 0.0f, Tolerance);
        return signedAngle(local.x);
    }

    // Holds the bed's drag for `count` frames; after each, the bed's pose
    // agrees with the bed flags and stays between rest and its stop.
    void dragBed(float value, int count) {
        OnScreenControls::setAxis("Joystick Move Y", value);
        for (int i = 0; i < count; ++i) {
            frames(1);
            const float tilt = bedTilt();
            ASSERT_GE(tilt, -45.0f - Tolerance) << "past its stop, frame " << i;
            ASSERT_LE(tilt, Tolerance) << "below rest, frame " << i;
            ASSERT_EQ(GlobalScripts::TruckfullAngle, tilt > -Tolerance)
                << "tilt " << tilt << ", frame " << i;
            ASSERT_EQ(GlobalScripts::TruckEmptyAngle, tilt < -35.0f)
                << "tilt " << tilt << ", frame " << i;
        }
    }
};

// The bed rests level on its frame, rises to its stop under the drag, tips
// where its flag says so, and comes down to level and no further: its pose
// and its flags agree on every frame, over drags of either speed.
TEST_P(TruckBedTest, TheBedsPoseAgreesWithItsFlagsFromRestToItsStopAndBack) {
    ASSERT_NO_FATAL_FAILURE(arriveAtTheSite(GetParam()));
    EXPECT_NEAR(bedTilt(), 0.0f, Tolerance) << "level at rest";
    EXPECT_TRUE(GlobalScripts::TruckfullAngle);

    dragBed(-1.0f, 40);
    EXPECT_NEAR(bedTilt(), -45.0f, Tolerance) << "raised to its stop";
    dragBed(0.5f, 80);
    EXPECT_NEAR(bedTilt(), 0.0f, Tolerance) << "down, and held there past rest";
    dragBed(-0.5f, 50);
    EXPECT_NEAR(bedTilt(), -37.5f, Tolerance);
    dragBed(1.0f, 40);
    EXPECT_NEAR(bedTilt(), 0.0f, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(DumpingLevels, TruckBedTest, ::testing::Values(3, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
