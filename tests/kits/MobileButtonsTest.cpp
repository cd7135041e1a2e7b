// The on-screen driving controls select how the player steers: while the game
// says it is driving, any of the four controllers, and the choice is stored;
// otherwise only the touch buttons, and nothing is stored.
#include "kits/vehicle/MobileButtons.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::vehicle::MobileButtons;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order is that of the controller indices 0 to 3. Scene building and panelsShown both walk
// this array, so position i in either belongs to controller i.
const char* const panelNames[] = {"Touch", "Tilt", "Wheel", "Joystick"};

// "DrivoCanvas" with one panel per controller, its hooks wired to `driving`
// and `stored` as a scene builder wires them to the game's flags.
class MobileButtonsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneRegistry scenes;
        scenes.add("Drive", [this](eng::Scene& s) {
            eng::GameObject& canvas = s.createObject("DrivoCanvas");
            auto& buttons = canvas.addComponent<MobileButtons>();
            for (std::size_t i = 0; i < 4; ++i) {
                // Each panel is a child of the canvas, which is why panelsShown finds it under
                // "DrivoCanvas/".
                buttons.panels[i] = s.createObject(panelNames[i], &canvas);
            }
            // The hook reads the fixture's flag at the time of the call, so a test can switch
            // driving on or off after the scene is built.
            buttons.drivingNow = [this] {
                return driving;
            };
            buttons.storeDriveSetting = [this](int index) {
                stored.push_back(index);
            };
        });
        start(std::move(scenes)).frame();
    }
    MobileButtons& buttons() { return *object("DrivoCanvas").getComponent<MobileButtons>(); }
    // Reads each panel's own active flag, in index order, so a result can be compared with the
    // selected index directly.
    std::vector<bool> panelsShown() {
        std::vector<bool> shown;
        for (const char* name : panelNames) {
            shown.push_back(object(std::string("DrivoCanvas/") + name).activeSelf());
        }
        return shown;
    }

    bool driving = false;
    // The indices handed to the store hook, oldest first; it stays empty when a selection is not
    // stored.
    std::vector<int> stored;
};

TEST_F(MobileButtonsTest, WhatIsSelectedAndStoredDependsOnDriving) {
    struct Case {
        bool driving;
        int index;
        int selected; // starting from the steering wheel (2)
        std::vector<int> stored;
    };
    // While driving, the index asked for is selected and stored. Otherwise index 0 still selects
    // the touch buttons, while 1, 2 and 3 leave the wheel (2) selected, and nothing is stored in
    // any of the four cases.
    const Case cases[] = {
        {true, 0, 0, {0}}, {true, 1, 1, {1}}, {true, 2, 2, {2}}, {true, 3, 3, {3}},
        {false, 0, 0, {}}, {false, 1, 2, {}}, {false, 2, 2, {}}, {false, 3, 2, {}},
    };
    for (const Case& c : cases) {
        // Driving has to be on for the wheel to be accepted as the starting point. That selection
        // is itself stored, so the list is cleared before the case proper.
        driving = true;
        buttons().setMobileController(MobileButtons::SteeringWheel);
        stored.clear();

        driving = c.driving;
        buttons().setMobileController(c.index);
        const std::string label = std::string(c.driving ? "driving" : "not driving") + ", index " +
                                  std::to_string(c.index);
        EXPECT_EQ(buttons().mobileController(), c.selected) << label;
        EXPECT_EQ(stored, c.stored) << label;
        // Exactly one panel may show: for a selected index of 2 the expected list is false, false,
        // true, false.
        std::vector<bool> shown(4, false);
        shown[static_cast<std::size_t>(c.selected)] = true;
        EXPECT_EQ(panelsShown(), shown) << label;
    }
    EXPECT_THAT(log().texts(eng::LogLevel::Error), IsEmpty());
}

TEST_F(MobileButtonsTest, StartsOnTheTouchButtons) {
    EXPECT_EQ(buttons().mobileController(), MobileButtons::Touch);
}

TEST_F(MobileButtonsTest, WithoutHooksItIsNeverDrivingAndStoresNothing) {
    // With no driving hook the controls count as not driving, so asking for index 3 below is
    // refused and the touch buttons stay.
    buttons().drivingNow = nullptr;
    buttons().storeDriveSetting = nullptr;
    buttons().setMobileController(3);
    EXPECT_EQ(buttons().mobileController(), MobileButtons::Touch);

    // Driving with no store hook still selects.
    buttons().drivingNow = [] {
        return true;
    };
    buttons().setMobileController(1);
    EXPECT_EQ(buttons().mobileController(), MobileButtons::Tilt);
    EXPECT_THAT(panelsShown(), ElementsAre(false, true, false, false));
}

TEST_F(MobileButtonsTest, AnIndexOutsideTheFourIsReportedAndChangesNothing) {
    driving = true;
    // Starting from the joystick rather than the default makes a fall back to the touch buttons
    // visible. The selection is stored, hence the clear that follows.
    buttons().setMobileController(3);
    stored.clear();
    // -1 and 4 lie just outside the valid range on either side, and 20 lies well beyond it. Each
    // one is reported, so three errors are expected in this order.
    for (int index : {-1, 4, 20}) {
        buttons().setMobileController(index);
        EXPECT_EQ(buttons().mobileController(), MobileButtons::Joystick) << index;
    }
    EXPECT_THAT(stored, IsEmpty());
    EXPECT_THAT(log().texts(eng::LogLevel::Error),
                ElementsAre("MobileButtons on 'DrivoCanvas': no mobile controller -1 (they are 0 "
                            "to 3)",
                            "MobileButtons on 'DrivoCanvas': no mobile controller 4 (they are 0 "
                            "to 3)",
                            "MobileButtons on 'DrivoCanvas': no mobile controller 20 (they are 0 "
                            "to 3)"));
}

TEST_F(MobileButtonsTest, ButtonsReachItByName) {
    driving = true;
    // The argument travels as an engine value and must arrive as the int 2; the stored list checks
    // that as well as the selection.
    const eng::Value index[] = {2};
    EXPECT_TRUE(buttons().call("setMobileController", index));
    EXPECT_EQ(buttons().mobileController(), MobileButtons::SteeringWheel);
    EXPECT_THAT(stored, ElementsAre(2));
}

} // namespace
