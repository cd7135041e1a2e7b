// The excavator's digging site in the assembled "Snow_GP": the fill-angle
// sensor on the ground where the lowered bucket reaches, played with the
// drags frame by frame.
#include "content/BuildOrder.h"
#include "engine/core/Scene.h"
#include "game/state/GlobalScripts.h"
#include "kits/controls/OnScreenControls.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace {

using ::testing::Contains;
using ::testing::Not;

class DiggingSiteTest : public testing_support::EngineTest {
protected:
    void play(int level) {
        GlobalScripts::CurrLevelIndex = level;
        start(content::buildOrder(), "Snow_GP");
        seconds(0.6);
        click("Canvas/PlayButton");
        frames(1);
    }
    // Holds a drag for `count` frames, then lets go.
    void drag(std::string_view axis, float value, int count) {
        kits::controls::OnScreenControls::setAxis(axis, value);
        frames(count);
        kits::controls::OnScreenControls::setAxis(axis, 0.0f);
        frames(1);
    }
    std::vector<std::string> lines() const { return log().texts(eng::LogLevel::Info); }
};

// Lowered into the digging site the bucket is at its fill angle; raised out
// of it (its own angle untouched) it no longer is.
TEST_F(DiggingSiteTest, TheBucketLeavingTheLevel2SiteClearsTheFillAngle) {
    play(2);
    ASSERT_TRUE(active("Levels/Level2/FillAngleSensor"));
    drag("Mouse X", -1.0f, 60); // the cab swings to its left, over the site
    GlobalScripts::RequiredAngleFill = false;
    drag("Joystick Move Y", 1.0f, 60); // the arm down to its stop, into the snow
    EXPECT_TRUE(GlobalScripts::RequiredAngleFill);
    EXPECT_TRUE(GlobalScripts::bucketfilled) << "dug up a bucketful on the way in";
    EXPECT_THAT(lines(), Contains("Enter Filling angle"));
    EXPECT_THAT(lines(), Not(Contains("Exit Filling angle")));

    drag("Joystick Move Y", -1.0f, 40); // out of the snow again
    EXPECT_FALSE(GlobalScripts::RequiredAngleFill);
    EXPECT_THAT(lines(), Contains("Exit Filling angle"));
    EXPECT_FALSE(GlobalScripts::bucketinGround);
}

// Each loading level has its site; the others have none.
TEST_F(DiggingSiteTest, OnlyTheLoadingLevelsHaveADiggingSite) {
    for (int level = 0; level <= 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        play(level);
        for (int other : {2, 6}) {
            const std::string site = "Levels/Level" + std::to_string(other) + "/FillAngleSensor";
            EXPECT_EQ(active(site), other == level) << site;
        }
    }
}

} // namespace
