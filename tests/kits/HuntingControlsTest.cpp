// The hunting controls: four raw axes of their own, the buttons that went
// down (true for exactly one frame after a press, for every reader of that
// frame), and the on-screen fire button, usable only once enabled.
#include "kits/controls/HuntingControls.h"
#include "kits/controls/OnScreenButton.h"
#include "kits/controls/OnScreenControls.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/time/Time.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using kits::controls::HuntingControls;
using kits::controls::OnScreenButton;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Notes each frame in which "Fire1" (and "Fire2") read as gone down.
class ButtonReader : public eng::BehaviourOf<ButtonReader> {
public:
    // Holds frame numbers instead of a count, so a test can check in which frame a button read as
    // down and that it did so just once.
    std::vector<std::uint64_t> fire1;
    std::vector<std::uint64_t> fire2;
    void update() override {
        if (HuntingControls::getButtonDown("Fire1")) {
            fire1.push_back(eng::Time::frameCount());
        }
        if (HuntingControls::getButtonDown("Fire2")) {
            fire2.push_back(eng::Time::frameCount());
        }
    }
};

// Presses "Fire1" from inside a frame when told to.
class Presser : public eng::BehaviourOf<Presser> {
public:
    int pressesDue = 0;
    void update() override {
        // Counts down to zero within one update, so the presses due fall into a single frame and
        // don't repeat in the next.
        for (; pressesDue > 0; --pressesDue) {
            HuntingControls::pressButton("Fire1");
        }
    }
};

// Readers before and after a presser in scene order, and the fire button
// (disabled until the game enables it).
class HuntingControlsTest : public testing_support::EngineTest {
protected:
    void load() {
        eng::SceneRegistry scenes;
        scenes.add("Hunt", [](eng::Scene& s) {
            // The order of creation matters: the presser has to update between the two readers, so
            // that a press taking effect at once would be seen by "After" but not by "Before".
            s.createObject("Before").addComponent<ButtonReader>();
            s.createObject("Presser").addComponent<Presser>();
            s.createObject("After").addComponent<ButtonReader>();
            auto& fire = s.createObject("FireButton").addComponent<OnScreenButton>();
            fire.setEnabled(false);
        });
        // Runs one frame without a press, so each test starts between frames with the readers
        // already updating.
        start(std::move(scenes)).frame();
    }
    ButtonReader& reader(const std::string& path) {
        return *object(path).getComponent<ButtonReader>();
    }
    OnScreenButton& fireButton() { return *object("FireButton").getComponent<OnScreenButton>(); }
    // The number of the last frame run. Tests add 1 to get the next one, and have to do so before
    // calling frames().
    std::uint64_t frameNow() const { return eng::Time::frameCount(); }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(HuntingControlsTest, APressBetweenFramesIsDownForEveryReaderOfTheNextFrameOnly) {
    load();
    HuntingControls::pressButton("Fire1");
    HuntingControls::pressButton("Fire1"); // twice before the frame: still one frame
    const std::uint64_t next = frameNow() + 1;
    // One frame would show the press and the other three show that it doesn't linger. Both readers
    // must note the same single number.
    frames(4);
    EXPECT_THAT(reader("Before").fire1, ElementsAre(next));
    EXPECT_THAT(reader("After").fire1, ElementsAre(next));
    EXPECT_THAT(reader("Before").fire2, IsEmpty()) << "the buttons are apart";
}

TEST_F(HuntingControlsTest, APressDuringAFrameCountsInTheFrameAfterItWhateverTheReadersOrder) {
    load();
    object("Presser").getComponent<Presser>()->pressesDue = 1;
    // If load() ended on frame 1, the press happens in frame 2 and both readers see it in frame 3.
    // Holding it back until the next frame is what makes their order irrelevant.
    const std::uint64_t pressedIn = frameNow() + 1;
    frames(3);
    EXPECT_THAT(reader("Before").fire1, ElementsAre(pressedIn + 1));
    EXPECT_THAT(reader("After").fire1, ElementsAre(pressedIn + 1));
}

TEST_F(HuntingControlsTest, APressInTheFrameItIsDownKeepsItDownOneFrameMore) {
    load();
    HuntingControls::pressButton("Fire1");
    const std::uint64_t first = frameNow() + 1;
    // In that frame, the presser presses again (after "Before" read it).
    object("Presser").getComponent<Presser>()->pressesDue = 1;
    frames(4);
    EXPECT_THAT(reader("Before").fire1, ElementsAre(first, first + 1));
    EXPECT_THAT(reader("After").fire1, ElementsAre(first, first + 1));
}

TEST_F(HuntingControlsTest, NothingReadsDownBeforeAnyPressNorBeforeTheFirstFrame) {
    // Asked before load(), when no frame has begun: the answer has to be a plain false.
    EXPECT_FALSE(HuntingControls::getButtonDown("Fire1")) << "no engine has run a frame";
    load();
    frames(3);
    EXPECT_THAT(reader("Before").fire1, IsEmpty());
    EXPECT_THAT(reader("Before").fire2, IsEmpty());
}

TEST_F(HuntingControlsTest, FireTwoGoesDownOnItsOwn) {
    load();
    HuntingControls::pressButton("Fire2");
    const std::uint64_t next = frameNow() + 1;
    frames(2);
    EXPECT_THAT(reader("Before").fire2, ElementsAre(next));
    EXPECT_THAT(reader("Before").fire1, IsEmpty());
}

TEST_F(HuntingControlsTest, TheFourAxesReadWhatWasSetClampedAndHoldAcrossFrames) {
    load();
    struct Case {
        float set;
        float read;
    };
    // The last two lie outside -1 to 1 and are cut to the nearer end. The values can be compared
    // exactly because a float holds each of them without rounding.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, -0.5f}, {3.0f, 1.0f}, {-7.5f, -1.0f}};
    for (std::string_view axis : HuntingControls::axisNames) {
        EXPECT_EQ(HuntingControls::getAxis(axis), 0.0f) << axis;
        for (const Case& c : cases) {
            HuntingControls::setAxis(axis, c.set);
            // Two frames pass between setting and reading, because an axis keeps its value until
            // it is set again, unlike a press.
            frames(2);
            EXPECT_EQ(HuntingControls::getAxis(axis), c.read) << axis << " set to " << c.set;
        }
    }
    // The loop leaves each axis at its last case, -7.5 cut to -1, and setting one axis after
    // another hasn't disturbed this one.
    EXPECT_EQ(HuntingControls::getAxis("Vertical"), -1.0f);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(HuntingControlsTest, TheAxesAreApartFromTheSnowMachinesControls) {
    // Each package is set once and the other one read, so a leak in either direction would show.
    // No engine is needed for this.
    HuntingControls::setAxis("Mouse X", 0.7f);
    EXPECT_EQ(kits::controls::OnScreenControls::getAxis("Mouse X"), 0.0f);
    kits::controls::OnScreenControls::setAxis("Horizontal", -0.3f);
    EXPECT_EQ(HuntingControls::getAxis("Horizontal"), 0.0f);
}

TEST_F(HuntingControlsTest, UnknownNamesAreReportedNamingThemAndChangeNothing) {
    load();
    // Three rounds of reading two unknown names give two errors, not six, because reads may happen
    // in each frame. The two refused names and the bad value below bring the total to five.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(HuntingControls::getAxis("Joystick Move X"), 0.0f);
        EXPECT_FALSE(HuntingControls::getButtonDown("Jump"));
    }
    HuntingControls::setAxis("Scroll", 1.0f);
    HuntingControls::pressButton("Fire3");
    // Clamping alone can't be relied on to stop this value, since comparisons with it are false.
    // It is refused and the axis stays at 0.
    HuntingControls::setAxis("Mouse Y", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(HuntingControls::getAxis("Mouse Y"), 0.0f);
    const auto reported = errors();
    ASSERT_EQ(reported.size(), 5u) << "a read is reported once per name";
    EXPECT_THAT(reported[0], HasSubstr("\"Joystick Move X\""));
    EXPECT_THAT(reported[1], HasSubstr("\"Jump\""));
    EXPECT_THAT(reported[2], HasSubstr("\"Scroll\""));
    EXPECT_THAT(reported[3], HasSubstr("\"Fire3\""));
    EXPECT_THAT(reported[4], HasSubstr("not a number"));
    for (const std::string& line : reported) {
        EXPECT_THAT(line, HasSubstr("HuntingControls"));
    }
    EXPECT_FALSE(HuntingControls::hasAxis("Scroll"));
    EXPECT_TRUE(HuntingControls::hasButton("Fire2"));
}

// Each package counts the reads of its own axes: the hunter's "Horizontal"
// read twice and the snow machines' once are told apart; a reset starts the
// counts afresh.
TEST_F(HuntingControlsTest, EachAxisCountsItsReadsApartFromTheSnowMachinesControls) {
    for (int read = 0; read < 2; ++read) {
        HuntingControls::getAxis("Horizontal");
    }
    kits::controls::OnScreenControls::getAxis("Horizontal");
    EXPECT_EQ(HuntingControls::axisReads("Horizontal"), 2u);
    EXPECT_EQ(kits::controls::OnScreenControls::axisReads("Horizontal"), 1u);
    EXPECT_EQ(HuntingControls::axisReads("Vertical"), 0u);
    // Clears the hunter's counts alone; the other package still reports its one read.
    HuntingControls::reset();
    EXPECT_EQ(HuntingControls::axisReads("Horizontal"), 0u);
    EXPECT_EQ(kits::controls::OnScreenControls::axisReads("Horizontal"), 1u);
}

TEST_F(HuntingControlsTest, AResetPutsEverythingAtRest) {
    load();
    HuntingControls::setAxis("Vertical", 0.5f);
    HuntingControls::pressButton("Fire1");
    // Comes while the press is still waiting for its frame. The scene keeps running, so the reader
    // would note the press in the next frame if the reset had left it.
    eng::resetStatics();
    frames(1);
    EXPECT_EQ(HuntingControls::getAxis("Vertical"), 0.0f);
    EXPECT_THAT(reader("Before").fire1, IsEmpty());
}

TEST_F(HuntingControlsTest, TheFireButtonPressesFireOneOnlyOnceEnabledOnAnActiveObject) {
    load();
    EXPECT_FALSE(fireButton().press()) << "not yet enabled";
    frames(2);
    EXPECT_THAT(reader("Before").fire1, IsEmpty());

    fireButton().setEnabled(true); // the game's ActiveButton
    // Enabling is enough to make the button work, and the press then follows the same path as
    // pressButton(): it is down in the next frame.
    EXPECT_TRUE(fireButton().press());
    const std::uint64_t next = frameNow() + 1;
    frames(2);
    EXPECT_THAT(reader("Before").fire1, ElementsAre(next));
    // The refused press from before isn't counted, only the one that got through.
    EXPECT_EQ(fireButton().presses(), 1);

    object("FireButton").setActive(false);
    EXPECT_FALSE(fireButton().press()) << "hidden";
    object("FireButton").setActive(true);
    // Reaches the button by the method's name instead of a direct call. It works again once the
    // object is active, without enabling the button a second time.
    ASSERT_TRUE(fireButton().call("tap"));
    EXPECT_EQ(fireButton().presses(), 2);
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(HuntingControlsTest, AFireButtonForAButtonTheControlsLackIsReported) {
    load();
    fireButton().setEnabled(true);
    fireButton().buttonName = "Shoot";
    // The button itself is usable, so the unknown name is the sole reason for the refusal. Such a
    // press isn't counted, and the error names what was asked for.
    EXPECT_FALSE(fireButton().press());
    EXPECT_EQ(fireButton().presses(), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("\"Shoot\""));
}

} // namespace
