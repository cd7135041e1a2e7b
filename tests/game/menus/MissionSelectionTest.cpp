// The mode list: its open entries, the free battle that loads the gameplay
// scene 10 s after its overlay shows (also when the gameplay scene left time
// frozen), the weather choice, and the loads by name and by build position.
#include "tests/game/menus/MenuFixture.h"

#include "game/menus/MainMenu_CH09.h"
#include "game/menus/MissionSelection.h"
#include "game/state/GlobalScripts.h"

#include <gmock/gmock.h>

namespace menu_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One more than the highest counter the list keeps, which is 3, so the last entry must stay closed
// in each row of the counter test.
constexpr int EntryCount = 4;

// "Screen" with the mode list: panels bg, scroll (hidden, holding the mode
// entries), btns (the screen's buttons), missions, freebattle, aircombat,
// loading.
void buildModeList(eng::Scene& s) {
    eng::GameObject& screen = s.createObject("Screen");
    auto& source = screen.addComponent<eng::AudioSource>();
    auto& list = screen.addComponent<MissionSelection>();
    list.buttonSound = Click;
    using M = MissionSelection;
    list.bg = &child(s, screen, "bg");
    // Hidden at the start, so the Missions test can see the button open it.
    list.scroll = &child(s, screen, "scroll", false);
    list.btns = &child(s, screen, "btns");
    list.missions = &child(s, screen, "missions");
    list.freebattle = &child(s, screen, "freebattle");
    list.aircombat = &child(s, screen, "aircombat");
    eng::GameObject& loading = child(s, screen, "loading", false);
    // Notes the clicks played when the overlay appears, which lets the free battle test check that
    // the sound came first.
    witness(loading, source);
    list.loading = &loading;
    for (int i = 0; i < EntryCount; ++i) {
        eng::GameObject& entry = child(s, *list.scroll, "Entry" + std::to_string(i));
        // Closed at first, so an open entry can only be the work of the screen. These buttons have
        // no method bound, as the tests only read their state.
        entry.addComponent<eng::Button>().interactable = false;
        list.levelsContent.emplace_back(&entry);
    }
    button<&M::Missions>(s, *list.missions, "MissionsBtn", list);
    button<&M::FreeBattle>(s, *list.freebattle, "FreeBattleBtn", list);
    button<&M::SelectWeather>(s, *list.btns, "Weather2", list, {2});
    button<&M::ChangeScene>(s, *list.btns, "ToLevels", list, {"LevelSelection"});
    // "Nowhere" is deliberately not one of the names in SceneOrder, which gives the refused load
    // something to ask for.
    button<&M::ChangeScene>(s, *list.btns, "ToNowhere", list, {"Nowhere"});
    button<&M::OnBtnBack>(s, *list.btns, "Back", list);
}

class ModeListTest : public MenuTest {
protected:
    void openModeList() { open("ModeSelection", buildModeList); }
    // Reads each button's own flag, which works although the entries sit under the hidden scroll
    // panel.
    std::vector<bool> entriesOpen() {
        std::vector<bool> open;
        for (int i = 0; i < EntryCount; ++i) {
            open.push_back(interactable("Screen/scroll/Entry" + std::to_string(i)));
        }
        return open;
    }
};

struct OpenEntries {
    int stored; // "LevelOpen" before; absent when below -100
    int kept;
    // The line logged with the counter as it was read, before it is brought into range. A stored 7
    // logs "Levlssss7" and then "3", and a missing key reads as 0.
    const char* storedLine;
};
class ModeEntries : public ModeListTest, public ::testing::WithParamInterface<OpenEntries> {};

// The counter is held between 1 and 3: -4 becomes 1 and opens entry 0 alone, while 7 becomes 3 and
// opens entries 0 to 2. The corrected number must be found both in the saved key and in the
// component.
TEST_P(ModeEntries, KeepTheCounterInRangeAndOpenThatManyEntries) {
    const OpenEntries e = GetParam();
    // Below -100 leaves the key absent, while -4 is really stored to test a negative counter.
    if (e.stored > -100) {
        setPref("LevelOpen", e.stored);
    }
    openModeList();
    EXPECT_EQ(pref("LevelOpen"), e.kept);
    EXPECT_EQ(object("Screen").getComponent<MissionSelection>()->levelOpen, e.kept);
    // Exact match: the raw value first, the corrected one second, and no other information line
    // from opening the screen.
    EXPECT_THAT(lines(), ElementsAre(e.storedLine, std::to_string(e.kept)));
    for (int i = 0; i < EntryCount; ++i) {
        EXPECT_EQ(entriesOpen()[i], i < e.kept) << "entry " << i;
    }
    EXPECT_EQ(pref("Mode"), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Counters, ModeEntries,
    ::testing::Values(OpenEntries{-1000, 1, "Levlssss0"}, OpenEntries{-4, 1, "Levlssss-4"},
                      OpenEntries{1, 1, "Levlssss1"}, OpenEntries{2, 2, "Levlssss2"},
                      OpenEntries{3, 3, "Levlssss3"}, OpenEntries{7, 3, "Levlssss7"}));

TEST_F(ModeListTest, OpeningStoresTheMissionsMode) {
    // 2 is the mode that free battle stores, so the 0 expected afterwards shows that opening the
    // list overwrites an earlier choice.
    setPref("Mode", 2);
    openModeList();
    EXPECT_EQ(pref("Mode"), 0);
}

TEST_F(ModeListTest, MissionsClicksAndOpensTheScroll) {
    openModeList();
    click("Screen/missions/MissionsBtn");
    EXPECT_TRUE(active("Screen/scroll"));
    EXPECT_FALSE(active("Screen/missions"));
    EXPECT_FALSE(active("Screen/freebattle"));
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
}

TEST_F(ModeListTest, FreeBattleLoadsTheGameplaySceneTenSecondsAfterItsOverlayShows) {
    // Any value other than 3 would do here. It makes sure that the 3 checked below was written by
    // free battle and was not there already.
    setPref("Enviroment", 1);
    openModeList();
    click("Screen/freebattle/FreeBattleBtn");
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    // A count of 1 means the click had been played when the overlay was shown. The other order
    // would leave 0.
    EXPECT_EQ(witnessOn("Screen/loading").clicksSeen.back(), 1u) << "the click came first";
    EXPECT_EQ(pref("Mode"), 2);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10);
    EXPECT_EQ(pref("Enviroment"), 3);
    EXPECT_EQ(lines().back(), "2");
    EXPECT_TRUE(active("Screen/loading"));
    // Everything but the overlay has to go, including the scroll panel, which was hidden already
    // and must not be opened.
    for (const char* hidden : {"Screen/missions", "Screen/freebattle", "Screen/aircombat",
                               "Screen/bg", "Screen/scroll", "Screen/btns"}) {
        EXPECT_FALSE(active(hidden)) << hidden;
    }

    // Just short of the 10 s wait. The next step brings the total to 10.05 s, so the switch is
    // pinned to a narrow window.
    seconds(9.9);
    EXPECT_EQ(loadedScene(), "ModeSelection");
    seconds(0.15);
    EXPECT_EQ(loadedScene(), "Snow_GP");
}

// The gameplay scene's Home button leaves time frozen: main menu, then mode
// list, then free battle must still reach the gameplay scene.
TEST_F(ModeListTest, FreeBattleAfterHomeFromAFrozenLevelStillLoads) {
    // The smallest main menu that can lead on: an audio source, the screen and its Play button.
    auto mainMenu = [](eng::Scene& s) {
        eng::GameObject& menu = s.createObject("Menu");
        menu.addComponent<eng::AudioSource>();
        auto& screen = menu.addComponent<MainMenu_CH09>();
        button<&MainMenu_CH09::Play>(s, menu, "Play", screen);
    };
    // Both screens on the way need their real builders, as scenes not listed here are built empty
    // and would have nothing to click.
    openAll("MainMenu_Snow", {{"MainMenu_Snow", mainMenu}, {"ModeSelection", buildModeList}});
    // Time is frozen once the main menu has landed, so the stopped clock is carried through Play
    // into the mode list.
    eng::Time::setTimeScale(0.0f); // as the level's Home button leaves it
    click("Menu/Play");
    frames(1);
    ASSERT_EQ(loadedScene(), "ModeSelection");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "set before the list's first frame";

    click("Screen/freebattle/FreeBattleBtn");
    // Same window as in the plain free battle test: the earlier freeze may neither lengthen nor
    // shorten the wait.
    seconds(9.9);
    EXPECT_EQ(loadedScene(), "ModeSelection");
    seconds(0.15);
    EXPECT_EQ(loadedScene(), "Snow_GP");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10);
    EXPECT_EQ(pref("Enviroment"), 3);
}

TEST_F(ModeListTest, AWeatherButtonStoresItsEnvironmentWithoutAClick) {
    openModeList();
    click("Screen/btns/Weather2");
    // The button was bound with the argument 2, and that number must reach both the saved key and
    // the last logged line.
    EXPECT_EQ(pref("Enviroment"), 2);
    EXPECT_EQ(lines().back(), "2");
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
}

TEST_F(ModeListTest, ChangeSceneNotesTheNameAndLoadsIt) {
    openModeList();
    click("Screen/btns/ToLevels");
    EXPECT_EQ(MissionSelection::levelLoaded, "LevelSelection");
    // Checked before the frame that lands the new scene, since "Screen" no longer exists after it.
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    frames(1);
    EXPECT_EQ(loadedScene(), "LevelSelection");
    // The name is held by the class and not by the component, so it is still there when the list's
    // scene has gone.
    EXPECT_EQ(MissionSelection::levelLoaded, "LevelSelection") << "kept across the load";
}

TEST_F(ModeListTest, ASceneTheBuildOrderLacksIsReportedAndNothingLoads) {
    openModeList();
    click("Screen/btns/ToNowhere");
    // Gives a wrongly started load the frame it would need to land, so the unchanged scene below
    // means something.
    frames(1);
    EXPECT_EQ(loadedScene(), "ModeSelection");
    // The name is noted even though the load is refused, so levelLoaded tells what was asked for,
    // not what was loaded.
    EXPECT_EQ(MissionSelection::levelLoaded, "Nowhere");
    EXPECT_THAT(errors(), ElementsAre("MissionSelection on 'Screen': scene \"Nowhere\" is not in "
                                      "the build order; nothing loaded"));
}

TEST_F(ModeListTest, BackLoadsTheSceneBeforeTheList) {
    openModeList();
    click("Screen/btns/Back");
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    // The mode list is second in the build order, so one position back is the main menu.
    frames(1);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
}

} // namespace
} // namespace menu_tests
