// The clean-up helpers through real frames: the body-removal timer removes
// its body once its stay time has passed while enabled, and not while
// disabled; a dropped gun removes itself after the time it is given; bad
// times are reported and the object stays.
#include "kits/fpskit/RemoveBody.h"
#include "kits/fpskit/WeaponPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/Steps.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using kits::fpskit::RemoveBody;
using kits::fpskit::WeaponPickup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using testing_support::step;

// Each test gets a fresh scene, changes the timer or pickup directly, then moves time on with
// run() and asks exists() whether the object is still there.
class BodyRemovalTest : public testing_support::EngineTest {
protected:
    // "Body" with a disabled timer (as a living creature has it) and "Gun"
    // with a pickup.
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Woods", [](eng::Scene& s) {
            s.createObject("Body").addComponent<RemoveBody>().setEnabled(false);
            s.createObject("Gun").addComponent<WeaponPickup>();
        });
        eng::EngineSettings settings;
        // Frames advance by the same step that run() divides by, so seconds turn into a
        // predictable number of frames.
        settings.realStep = step;
        start(std::move(scenes), {}, settings);
        frames(1);
    }
    bool exists(const std::string& name) { return scene().findByPath(name) != nullptr; }
    RemoveBody& timer() { return *object("Body").getComponent<RemoveBody>(); }
    WeaponPickup& pickup() { return *object("Gun").getComponent<WeaponPickup>(); }
    // Rounds to the nearest frame: a quotient just under a whole number would lose a frame if it
    // were cut off.
    void run(float s) { frames(static_cast<int>(std::lround(s / step))); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(BodyRemovalTest, AnEnabledTimerRemovesTheBodyAfterItsStayTime) {
    run(20.0f);
    EXPECT_TRUE(exists("Body")) << "disabled, it never removes";

    timer().bodyStayTime = 4.0f;
    timer().setEnabled(true);
    // 3.9 s and then 4.1 s bracket the 4 s limit. Had the 20 disabled seconds counted, the body
    // would already be gone.
    run(3.9f);
    EXPECT_TRUE(exists("Body"));
    run(0.2f);
    EXPECT_FALSE(exists("Body"));
}

TEST_F(BodyRemovalTest, TheCountStartsAgainEachTimeTheTimerIsEnabled) {
    timer().bodyStayTime = 2.0f;
    timer().setEnabled(true);
    run(1.5f);
    timer().setEnabled(false);
    run(5.0f);
    EXPECT_TRUE(exists("Body"));
    timer().setEnabled(true);
    // A count carried over would reach 1.5 + 1.5 = 3.0 s here and pass the 2 s limit.
    run(1.5f);
    EXPECT_TRUE(exists("Body")) << "1.5 s since enabled again";
    run(0.6f);
    EXPECT_FALSE(exists("Body"));
}

TEST_F(BodyRemovalTest, AStayTimeChangedWhileCountingHoldsFromThen) {
    timer().setEnabled(true); // 15 s by default
    run(3.0f);
    timer().bodyStayTime = 5.0f;
    // Time already counted is kept: 3.0 + 1.9 = 4.9 s is under the new limit, and 5.1 s is over
    // it. A restarted count would stand at only 2.1 s.
    run(1.9f);
    EXPECT_TRUE(exists("Body"));
    run(0.2f);
    EXPECT_FALSE(exists("Body"));
}

TEST_F(BodyRemovalTest, AStayTimeThatIsNoNumberIsReportedOnceAndTheBodyStays) {
    timer().bodyStayTime = std::numeric_limits<float>::quiet_NaN();
    timer().setEnabled(true);
    // Twice the default 15 s, so falling back to the default would also fail the test.
    run(30.0f);
    EXPECT_TRUE(exists("Body"));
    EXPECT_THAT(errors(), ElementsAre(HasSubstr(
                              "RemoveBody on 'Body': bodyStayTime is not a finite number")));
}

TEST_F(BodyRemovalTest, ADroppedGunRemovesItselfAfterItsTimeAndOnlyTheFirstCallCounts) {
    pickup().removeAfter(3.0f);
    // If this call replaced the first, the gun would still be there at 3.1 s.
    pickup().removeAfter(60.0f);
    EXPECT_TRUE(pickup().removalStarted());
    run(2.9f);
    EXPECT_TRUE(exists("Gun"));
    run(0.2f);
    EXPECT_FALSE(exists("Gun"));
}

TEST_F(BodyRemovalTest, AGunRemovalTimeThatIsNotAboveZeroIsReportedAndTheGunStays) {
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        pickup().removeAfter(bad);
        // A refused time must not count as the first call, or the next bad value would go
        // unreported and the three errors below would not add up.
        EXPECT_FALSE(pickup().removalStarted());
    }
    run(5.0f);
    EXPECT_TRUE(exists("Gun"));
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_THAT(errors()[0], HasSubstr("WeaponPickup on 'Gun': removal time 0.000000 is not a "
                                       "finite number above 0; the gun stays"));
}

} // namespace
