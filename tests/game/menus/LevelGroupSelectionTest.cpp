// The level lists of the three further level groups: the saved counter kept
// within the group's range, the open buttons, and the level each button
// chooses before "GamePlay" loads 10 s later.
#include "tests/game/menus/MenuFixture.h"

#include "game/menus/MissionFourSelection.h"
#include "game/menus/MissionThreeSelection.h"
#include "game/menus/MissionTwoSelection.h"
#include "game/state/GlobalScripts.h"

#include <gmock/gmock.h>

namespace menu_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The values 0, 1 and 2 are used as indices into the name array of
// TheGroupsAreKnownByTheirOwnNames, so a new or moved enumerator needs the same change there.
enum class Group { Two, Three, Four };

// Hands back the concrete component as its shared base type, so one builder and one set of checks
// serve all three groups. Four leaves the switch and takes the final return, which gives the
// function a result on every path.
LevelGroupSelection& addGroupList(eng::GameObject& o, Group group) {
    switch (group) {
    case Group::Two:
        return o.addComponent<MissionTwoSelection>();
    case Group::Three:
        return o.addComponent<MissionThreeSelection>();
    case Group::Four:
        break;
    }
    return o.addComponent<MissionFourSelection>();
}

std::string levelButton(int n) {
    return "Screen/Level" + std::to_string(n);
}

// "Screen" with the group's list: ten locked level buttons wired by their
// operations' names, each with a "Lock" child; back, backBtn and loading.
void buildGroupList(eng::Scene& s, Group group) {
    eng::GameObject& screen = s.createObject("Screen");
    auto& source = screen.addComponent<eng::AudioSource>();
    LevelGroupSelection& list = addGroupList(screen, group);
    list.buttonSound = Click;
    for (int n = 1; n <= LevelGroupSelection::ButtonCount; ++n) {
        eng::GameObject& b = s.createObject("Level" + std::to_string(n), &screen);
        auto& button = b.addComponent<eng::Button>();
        // Bound by the operation's name as text, because the name is put together from the number
        // in the loop. A renamed operation would therefore not be caught when this is compiled.
        button.bind(list, "OnBtnLevel" + std::to_string(n));
        // Starts locked, with the "Lock" child showing, so an open button seen in a test is the
        // list's own work.
        button.interactable = false;
        child(s, b, "Lock");
        // The order counts: the button numbered n lands at position n - 1.
        list.levelsContent.emplace_back(&b);
    }
    list.back = &child(s, screen, "back");
    list.backBtn = &button<&LevelGroupSelection::OnBtnBack>(s, screen, "backBtn", list);
    eng::GameObject& loading = child(s, screen, "loading", false);
    // The witness reads the screen's own audio source, so the number it notes is how many clicks
    // had sounded when the overlay was shown or hidden.
    witness(loading, source);
    list.loading = &loading;
}

class GroupListTest : public MenuTest {
protected:
    void openGroupList(Group group) {
        // The group is captured by value because the builder is kept and run later, when the scene
        // lands.
        open("GroupLevels", [group](eng::Scene& s) { buildGroupList(s, group); });
    }
    LevelGroupSelection& list() { return *object("Screen").getComponent<LevelGroupSelection>(); }
    // Not the opposite of locked(): a button that can be pressed but still shows its lock fails
    // both, which is why the counter test checks the two separately.
    bool unlocked(int n) {
        return interactable(levelButton(n)) && !object(levelButton(n) + "/Lock").activeSelf();
    }
    bool locked(int n) {
        return !interactable(levelButton(n)) && object(levelButton(n) + "/Lock").activeSelf();
    }
};

// One saved value and what opening the list makes of it. With 8 stored for group Two, the log line
// still says 8, while the saved key and levelOpen become 5. An absent key is logged as 0 and kept
// as 1.
struct Counter {
    Group group;
    const char* key;
    int stored; // absent when below -100
    int kept;
    const char* line;
};
class GroupCounter : public GroupListTest, public ::testing::WithParamInterface<Counter> {};

TEST_P(GroupCounter, IsKeptInRangeAndOpensThatManyButtons) {
    const Counter c = GetParam();
    // The limit leaves room for real negative values: -3 is saved and must be raised to 1, while
    // -1000 leaves the key unset.
    if (c.stored > -100) {
        setPref(c.key, c.stored);
    }
    openGroupList(c.group);
    EXPECT_EQ(pref(c.key), c.kept);
    EXPECT_EQ(list().levelOpen, c.kept);
    EXPECT_THAT(lines(), ElementsAre(c.line));
    // Goes through all ten buttons even where the group's range ends sooner. For group Two with 8
    // stored, buttons 1 to 5 must be open and 6 to 10 still locked.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(unlocked(n), n <= c.kept) << "button " << n;
        EXPECT_EQ(locked(n), n > c.kept) << "button " << n;
    }
    EXPECT_THAT(errors(), IsEmpty());
}
INSTANTIATE_TEST_SUITE_P(Counters, GroupCounter,
                         ::testing::Values(
                             // a fresh install opens the first button of each group
                             Counter{Group::Two, "Tank2", -1000, 1, "Open Truck2 Level: 0"},
                             Counter{Group::Three, "Tank3", -1000, 1, "Open Truck1 Level: 0"},
                             Counter{Group::Four, "Tank4", -1000, 1, "Open Truck1 Level: 0"},
                             Counter{Group::Two, "Tank2", 0, 1, "Open Truck2 Level: 0"},
                             Counter{Group::Two, "Tank2", 8, 5, "Open Truck2 Level: 8"},
                             Counter{Group::Two, "Tank2", 5, 5, "Open Truck2 Level: 5"},
                             Counter{Group::Two, "Tank2", 4, 4, "Open Truck2 Level: 4"},
                             Counter{Group::Three, "Tank3", 10, 10, "Open Truck1 Level: 10"},
                             Counter{Group::Three, "Tank3", 12, 10, "Open Truck1 Level: 12"},
                             Counter{Group::Four, "Tank4", -3, 1, "Open Truck1 Level: -3"},
                             Counter{Group::Four, "Tank4", 7, 7, "Open Truck1 Level: 7"}));

// The level is the button number plus an offset for the group: 9 for Two, 19 for Three, 29 for
// Four. Button 4 of Three thus gives 23, and button 5 of Two gives 14.
struct Choice {
    Group group;
    int button;
    int level;
};
class GroupChoice : public GroupListTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(GroupChoice, ChoosesTheButtonsLevelAndLoadsGamePlayTenSecondsLater) {
    const Choice c = GetParam();
    // Setting all three keys to 10 opens whichever button the case presses. Group Two cuts its own
    // down to 5, so 5 is the highest button a case can use there.
    setPref("Tank2", 10);
    setPref("Tank3", 10);
    setPref("Tank4", 10);
    openGroupList(c.group);
    click(levelButton(c.button));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    EXPECT_EQ(witnessOn("Screen/loading").clicksSeen.back(), 1u) << "the click came first";
    EXPECT_TRUE(active("Screen/loading"));
    EXPECT_FALSE(active("Screen/back"));
    EXPECT_FALSE(active("Screen/backBtn"));

    // The two waits close in on the ten seconds from both sides: nothing has loaded at 9.9 s, and
    // by 10.05 s the load has been asked for and has landed.
    seconds(9.9);
    EXPECT_EQ(loadedScene(), "GroupLevels");
    seconds(0.15);
    EXPECT_EQ(loadedScene(), "GamePlay");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.level);
}
INSTANTIATE_TEST_SUITE_P(Buttons, GroupChoice,
                         ::testing::Values(Choice{Group::Three, 4, 23}, Choice{Group::Two, 1, 10},
                                           Choice{Group::Two, 5, 14}, Choice{Group::Four, 10, 39}));

TEST_F(GroupListTest, EachOfTheTenButtonsChoosesItsOwnLevel) {
    openGroupList(Group::Four);
    for (int n = 1; n <= 10; ++n) {
        // Called by name rather than clicked, since without a saved counter only the first button
        // is open. ASSERT stops at a failed call, which would leave the previous button's level in
        // place.
        ASSERT_TRUE(list().call("OnBtnLevel" + std::to_string(n)));
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 29 + n);
    }
}

TEST_F(GroupListTest, TheGroupsAreKnownByTheirOwnNames) {
    for (Group group : {Group::Two, Group::Three, Group::Four}) {
        // Opening again starts a new engine, so the passes do not share a scene.
        openGroupList(group);
        const std::string_view names[] = {"MissionTwoSelection", "MissionThreeSelection",
                                          "MissionFourSelection"};
        EXPECT_EQ(list().typeName(), names[static_cast<int>(group)]);
    }
}

TEST_F(GroupListTest, BackLoadsTheSceneBeforeTheList) {
    openGroupList(Group::Two);
    click("Screen/backBtn");
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    // The load lands at the next frame. "ModeSelection" stands right before "GroupLevels" in the
    // fixture's scene order.
    frames(1);
    EXPECT_EQ(loadedScene(), "ModeSelection");
}

TEST_F(GroupListTest, AGameplaySceneMissingFromTheBuildOrderIsNamed) {
    // Starts the engine directly because open() would register all six scenes, "GamePlay" among
    // them. The frame that open() would run to land the scene has to follow by hand.
    start(eng::SceneRegistry().add("GroupLevels",
                                   [](eng::Scene& s) { buildGroupList(s, Group::Three); }));
    frames(1);
    // No "Tank3" is saved here, so the counter becomes 1 and the first button is the one that is
    // open.
    click(levelButton(1));
    seconds(10.1);
    EXPECT_EQ(loadedScene(), "GroupLevels");
    EXPECT_THAT(errors(), ElementsAre("MissionThreeSelection on 'Screen': scene \"GamePlay\" is "
                                      "not in the build order; nothing loaded"));
}

} // namespace
} // namespace menu_tests
