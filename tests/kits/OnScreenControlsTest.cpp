// The on-screen controls' five raw axes: read and set by name, clamped, held
// across frames until set again, and back to rest on a statics reset. Names
// the package does not have are reported, naming them.
#include "kits/controls/OnScreenControls.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using kits::controls::OnScreenControls;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The axes are static, so most of these tests work without starting an engine; only the one that
// holds values across frames builds a scene.
class OnScreenControlsTest : public testing_support::EngineTest {
protected:
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(OnScreenControlsTest, EveryAxisRestsAtZeroAndReadsBackWhatWasSetClamped) {
    struct Case {
        float set;
        float read;
    };
    // Values within -1 to 1 come back unchanged, while 3 reads as 1 and -7.5 as -1. The tiny last
    // value shows that there is no dead zone around rest.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, -0.5f}, {1.0f, 1.0f}, {-1.0f, -1.0f},
                          {3.0f, 1.0f},   {-7.5f, -1.0f}, {0.0f, 0.0f}, {1e-7f, 1e-7f}};
    for (std::string_view axis : OnScreenControls::axisNames) {
        // Read before this axis is set. The previous axis was left at 1e-7, so an exact 0 here
        // also shows that setting one axis does not touch the next.
        EXPECT_EQ(OnScreenControls::getAxis(axis), 0.0f) << axis;
        for (const Case& c : cases) {
            OnScreenControls::setAxis(axis, c.set);
            EXPECT_EQ(OnScreenControls::getAxis(axis), c.read) << axis << " set to " << c.set;
        }
    }
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(OnScreenControlsTest, AxesAreIndependentAndHoldAcrossFrames) {
    eng::SceneRegistry scenes;
    scenes.add("Rig", [](eng::Scene& s) { s.createObject("Rig"); });
    start(std::move(scenes)).frame();
    OnScreenControls::setAxis("Mouse X", 0.4f);
    OnScreenControls::setAxis("Joystick Move Y", -0.6f);
    frames(5);
    EXPECT_EQ(OnScreenControls::getAxis("Mouse X"), 0.4f);
    EXPECT_EQ(OnScreenControls::getAxis("Joystick Move Y"), -0.6f);
    // These two were not set, so they must still be at rest after the frames.
    EXPECT_EQ(OnScreenControls::getAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(OnScreenControls::getAxis("Horizontal"), 0.0f);
}

TEST_F(OnScreenControlsTest, ReadingAnUnknownAxisReadsZeroAndIsReportedOncePerName) {
    // Three reads of the same unknown name give one error, so code that polls an axis each frame
    // does not flood the log.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(OnScreenControls::getAxis("Vertical"), 0.0f);
    }
    // Names are matched by case, so this differs from the real "Horizontal" and gets a report of
    // its own.
    EXPECT_EQ(OnScreenControls::getAxis("horizontal"), 0.0f);
    EXPECT_THAT(errors(),
                ElementsAre("OnScreenControls: no axis named \"Vertical\"; it reads 0",
                            "OnScreenControls: no axis named \"horizontal\"; it reads 0"));
    // A reset forgets what was reported, as a fresh process would.
    eng::resetStatics();
    OnScreenControls::getAxis("Vertical");
    // Two errors came before the reset and one after it. The reset clears the memory of reported
    // names, not the log, so the total is 3.
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(OnScreenControlsTest, SettingAnUnknownAxisOrANonNumberIsReportedAndChangesNothing) {
    // A known value other than 0, so that a rejected write can be told apart from one that puts
    // the axis back to rest.
    OnScreenControls::setAxis("Horizontal", 0.5f);
    OnScreenControls::setAxis("Drive Steer", 0.9f);
    // Not a number fails every comparison with the limits, so a plain clamp would let it through;
    // it has to be refused separately.
    OnScreenControls::setAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(OnScreenControls::getAxis("Horizontal"), 0.5f);
    EXPECT_FALSE(OnScreenControls::hasAxis("Drive Steer"));
    EXPECT_THAT(errors(),
                ElementsAre("OnScreenControls: cannot set \"Drive Steer\": no axis by that name",
                            "OnScreenControls: cannot set \"Horizontal\" to a value that is not "
                            "a number"));
}

TEST_F(OnScreenControlsTest, KnowsExactlyItsOwnAxisNames) {
    for (std::string_view axis : OnScreenControls::axisNames) {
        EXPECT_TRUE(OnScreenControls::hasAxis(axis)) << axis;
    }
    // Near misses as well as absent names: an empty name, different case and a trailing space must
    // all fail, since only an exact match counts.
    for (std::string_view other : {"", "Vertical", "mouse x", "Mouse X ", "Drive Throttle"}) {
        EXPECT_FALSE(OnScreenControls::hasAxis(other)) << other;
    }
}

TEST_F(OnScreenControlsTest, AStaticsResetPutsEveryAxisBackAtRest) {
    // Every axis is moved off rest first, so one that the reset missed would still read -0.75.
    for (std::string_view axis : OnScreenControls::axisNames) {
        OnScreenControls::setAxis(axis, -0.75f);
    }
    eng::resetStatics();
    for (std::string_view axis : OnScreenControls::axisNames) {
        EXPECT_EQ(OnScreenControls::getAxis(axis), 0.0f) << axis;
    }
}

// Each axis counts the reads of it, so the runner can tell whether a drag it
// held was taken; setting is no read, a name the package lacks counts none,
// and a reset starts the counts afresh.
TEST_F(OnScreenControlsTest, EachAxisCountsItsReadsUntilAReset) {
    OnScreenControls::setAxis("Mouse X", 0.5f);
    EXPECT_EQ(OnScreenControls::axisReads("Mouse X"), 0u);
    OnScreenControls::getAxis("Mouse X");
    OnScreenControls::getAxis("Mouse X");
    OnScreenControls::getAxis("Vertical");
    EXPECT_EQ(OnScreenControls::axisReads("Mouse X"), 2u);
    EXPECT_EQ(OnScreenControls::axisReads("Mouse Y"), 0u);
    EXPECT_EQ(OnScreenControls::axisReads("Vertical"), 0u);
    eng::resetStatics();
    EXPECT_EQ(OnScreenControls::axisReads("Mouse X"), 0u);
}

} // namespace
