// The environment switcher keeps exactly one of its environments active: the
// one at its first-load index when it starts, then the one switched to by name.
#include "kits/envswitch/EnvironmentSwitcher.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::envswitch::EnvironmentSwitcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EnvironmentSwitcherTest : public testing_support::EngineTest {
protected:
    // "Sky" with a switcher over "Clear", "Snow" and "Storm" (all active at
    // first), starting at `first`.
    void startSky(int first) {
        eng::SceneRegistry scenes;
        scenes.add("Sky", [first](eng::Scene& s) {
            eng::GameObject& sky = s.createObject("Sky");
            auto& switcher = sky.addComponent<EnvironmentSwitcher>();
            // Set while the scene is being built, so it is in place before the switcher runs its
            // first frame.
            switcher.firstLoadIndex = first;
            for (const char* name : {"Clear", "Snow", "Storm"}) {
                // Nothing is switched off here, so three active children afterwards mean that no
                // switch took place.
                switcher.environments.emplace_back(&s.createObject(name, &sky));
            }
        });
        // The frame lets the switcher make its first choice; without it the tests would look too
        // early.
        start(std::move(scenes)).frame();
    }
    EnvironmentSwitcher& switcher() { return *object("Sky").getComponent<EnvironmentSwitcher>(); }
    // In the order the environments were added, so position i matches index i in the switcher's
    // list.
    std::vector<bool> shown() {
        return {object("Sky/Clear").activeSelf(), object("Sky/Snow").activeSelf(),
                object("Sky/Storm").activeSelf()};
    }
    std::vector<std::string> errors() const { return log().texts(eng::LogLevel::Error); }
};

TEST_F(EnvironmentSwitcherTest, StartsWithTheEnvironmentAtItsFirstLoadIndexAlone) {
    startSky(1);
    EXPECT_THAT(shown(), ElementsAre(false, true, false));
    EXPECT_EQ(switcher().current(), &object("Sky/Snow"));
}

TEST_F(EnvironmentSwitcherTest, SwitchingByNameShowsThatOneAlone) {
    startSky(0);
    switcher().switchByName("Storm");
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    switcher().switchByName("Clear");
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(EnvironmentSwitcherTest, AnUnknownNameIsNamedAndChangesNothing) {
    startSky(2);
    // Differs from "Storm" only in its first letter: names are matched with regard to case.
    switcher().switchByName("storm");
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    EXPECT_THAT(errors(),
                ElementsAre("EnvironmentSwitcher on 'Sky': no environment named \"storm\""));
}

TEST_F(EnvironmentSwitcherTest, AFirstLoadIndexOutsideTheListIsNamedAndChangesNothing) {
    // The valid indices are 0 to 2, so 3 is one past the end and -1 is below the start.
    for (int index : {3, -1}) {
        startSky(index);
        EXPECT_THAT(shown(), ElementsAre(true, true, true)) << index;
        // The scene is started twice in one test, so only the newest line is compared, whatever
        // the log holds from the first round.
        EXPECT_EQ(errors().back(), "EnvironmentSwitcher on 'Sky': environment index " +
                                       std::to_string(index) + " is outside the 3 environments");
    }
}

TEST_F(EnvironmentSwitcherTest, UnsetOrDestroyedEntriesAreSkipped) {
    startSky(0);
    // The empty entry at the front moves the others up by one: "Clear" to 1, "Snow" to 2 and
    // "Storm" to 3.
    switcher().environments.insert(switcher().environments.begin(), nullptr);
    eng::destroy(object("Sky/Snow"));
    // Lets the destruction take effect before the switch walks the list.
    engine().frame();
    switcher().switchByName("Storm");
    EXPECT_TRUE(object("Sky/Storm").activeSelf());
    EXPECT_FALSE(object("Sky/Clear").activeSelf());
    // Asking for an empty entry by index is an error, while the search by name passed over it
    // silently; the single line below shows both.
    switcher().switchByIndex(0);
    EXPECT_THAT(errors(), ElementsAre("EnvironmentSwitcher on 'Sky': environment 0 is not set"));
}

TEST_F(EnvironmentSwitcherTest, ButtonsAndTimedCallsReachTheSwitchByName) {
    startSky(0);
    const std::vector<eng::Value> args{std::string("Snow")};
    // Goes through the call by method name with a list of values, so the name, the argument's type
    // and the result that says it was found are all covered.
    EXPECT_TRUE(switcher().call("switchByName", args));
    EXPECT_THAT(shown(), ElementsAre(false, true, false));
}

} // namespace
