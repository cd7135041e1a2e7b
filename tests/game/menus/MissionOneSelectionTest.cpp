// The snow missions' level list: unlocking by "Tank1", the card carousel, the
// vehicle line-ups, and the loading bar that holds the gameplay scene back for
// at least 10 s.
#include "tests/game/menus/MenuFixture.h"

#include "content/SnowMissions.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MissionOneSelection.h"
#include "game/state/GlobalScripts.h"

#include <gmock/gmock.h>

namespace menu_tests {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The level index each card chooses, in play order.
constexpr std::array<int, 10> CardLevels{8, 0, 1, 2, 3, 4, 5, 6, 7, 9};

// Card numbers are positions in the carousel, not level numbers: card(0) is "Screen/Card0", and
// that card chooses level 8.
std::string card(int i) {
    return "Screen/Card" + std::to_string(i);
}

// "Screen" with the level list, `cards` locked and hidden level cards (each a
// button with a "Lock" child), the vehicle panel with three line-ups and a
// Play button, the back button, the loading overlay and its bar.
void buildLevelList(eng::Scene& s, int cards) {
    eng::GameObject& screen = s.createObject("Screen");
    auto& source = screen.addComponent<eng::AudioSource>();
    auto& list = screen.addComponent<MissionOneSelection>();
    list.buttonSound = Click;
    using L = MissionOneSelection;
    // The modulo keeps the lookup inside the ten entries of CardLevels if a test asks for more
    // cards than that.
    for (int i = 0; i < cards; ++i) {
        eng::GameObject& c =
            button<&L::levels>(s, screen, "Card" + std::to_string(i), list, {CardLevels[i % 10]});
        // Cards start locked and hidden, so a card that a test later finds open or visible was
        // made so by the screen itself.
        c.getComponent<eng::Button>()->interactable = false;
        c.setActive(false);
        child(s, c, "Lock");
        // From here each show or hide of the card notes how many clicks had sounded by then, which
        // is how the carousel test checks the order of sound and switch.
        witness(c, source);
        // Appended in the order of the names, so entry i of levelsContent is the object "Card"
        // plus i. shownCards() relies on this match.
        list.levelsContent.emplace_back(&c);
    }
    list.LevelSelection = &child(s, screen, "LevelSelection");
    // Hidden at the start, so finding the panel active later proves that choosing a level opened
    // it.
    eng::GameObject& vehicles = child(s, screen, "VehicleSelection", false);
    witness(vehicles, source);
    list.VehicleSelection = &vehicles;
    // A line-up's place in VehicleSets is the number that LineUp::set and the "line-up 2 is not
    // set" error refer to.
    for (int set = 0; set < 3; ++set) {
        list.VehicleSets.emplace_back(&child(s, vehicles, "Set" + std::to_string(set), false));
    }
    // Being a child of the hidden vehicle panel, Play becomes active in the scene only after a
    // level has been chosen.
    button<&L::Play>(s, vehicles, "PlayBtn", list);
    button<&L::ClickLeft>(s, screen, "Left", list);
    button<&L::ClickRight>(s, screen, "Right", list);
    // "back" and "button_back" are two separate objects. Only the second carries a button, yet
    // Play is expected to hide both.
    list.back = &child(s, screen, "back");
    list.button_back = &button<&L::OnBtnBack>(s, screen, "button_back", list);
    list.loading = &child(s, screen, "loading", false);
    eng::GameObject& bar = child(s, screen, "Bar");
    list.loadingslider = &bar.addComponent<eng::Slider>();
    list.loadingtext = &child(s, bar, "Percent").addComponent<eng::Text>();
}

class LevelListTest : public MenuTest {
protected:
    // The line-ups follow the levels' kinds, which the list's build reads from the data.
    void openLevelList(int cards = 10) {
        // The mission data is loaded inside the builder, ahead of the list component, because the
        // list reads the levels' kinds from it while it is built.
        open("LevelSelection", [cards](eng::Scene& s) {
            content::loadSnowMissions();
            buildLevelList(s, cards);
        });
    }
    MissionOneSelection& list() { return *object("Screen").getComponent<MissionOneSelection>(); }
    // A card counts as unlocked only when its button and its lock agree. One with a working button
    // under a visible lock is neither unlocked nor locked, which is why the counter test checks
    // both helpers for each card.
    bool unlocked(int i) {
        return interactable(card(i)) && !object(card(i) + "/Lock").activeSelf();
    }
    bool locked(int i) { return !interactable(card(i)) && object(card(i) + "/Lock").activeSelf(); }
    // Gives the numbers of the visible cards, so comparing with a single number also proves that
    // the others are hidden. It takes the count from levelsContent but looks the objects up by
    // name, so it suits lists made solely of CardN objects.
    std::vector<int> shownCards() {
        std::vector<int> shown;
        for (int i = 0; i < static_cast<int>(list().levelsContent.size()); ++i) {
            if (active(card(i))) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The caption comes back with its size tag, so expected texts must include the tag as well as
    // the percentage.
    std::string loadingText() {
        return object("Screen/Bar/Percent").getComponent<eng::Text>()->text;
    }
    float barValue() { return object("Screen/Bar").getComponent<eng::Slider>()->value(); }
};

struct TankCounter {
    int stored; // "Tank1" before the list opens; absent when below -100
    int kept;   // "Tank1" after
    // The carousel position left over from before the list opens. Rows use values outside the ten
    // cards, such as -1, 10 and 57, to see them replaced by 0.
    int tweenBefore;
    int shown; // the card shown first, and `tweenCheck` after
};
class LevelCounter : public LevelListTest, public ::testing::WithParamInterface<TankCounter> {};

// Each row sets up the saved counter and the old position, opens the list once and compares the
// result. For {3, 3, 2, 2} cards 0 to 2 are unlocked, 3 to 9 stay locked, and card 2 is shown. For
// {12, 10, 4, 0} the counter is cut to 10, all cards open, and the position 4 gives way to 0.
TEST_P(LevelCounter, UnlocksTheFirstCardsAndShowsTheCardAfterTheLastPlayed) {
    const TankCounter c = GetParam();
    // Below -100 means that the key is not written at all. A value such as -4 is still stored,
    // because a negative counter is a case of its own.
    if (c.stored > -100) {
        setPref("Tank1", c.stored);
    }
    // Has to be set before opening, since opening reads this position and then overwrites it with
    // the card it shows.
    GlobalScripts::tweenCheck = c.tweenBefore;
    openLevelList();
    EXPECT_EQ(pref("Tank1"), c.kept);
    EXPECT_EQ(list().levelOpen, c.kept);
    EXPECT_THAT(shownCards(), ElementsAre(c.shown));
    EXPECT_EQ(list().shownCard(), c.shown);
    EXPECT_EQ(GlobalScripts::tweenCheck, c.shown);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(unlocked(i), i < c.kept) << "card " << i;
        EXPECT_EQ(locked(i), i >= c.kept) << "card " << i;
    }
    EXPECT_THAT(errors(), IsEmpty());
}
INSTANTIATE_TEST_SUITE_P(
    Counters, LevelCounter,
    ::testing::Values(TankCounter{-1000, 1, 0, 0}, // a fresh install
                      TankCounter{0, 1, 0, 0}, TankCounter{-4, 1, 0, 0}, TankCounter{3, 3, 2, 2},
                      TankCounter{9, 9, 8, 8},
                      // all ten open: stored back as 10 and the carousel starts over
                      TankCounter{10, 10, 7, 0}, TankCounter{12, 10, 4, 0},
                      // a position past the last card (Next after the last level) or
                      // below the first shows the first card
                      TankCounter{5, 5, 10, 0}, TankCounter{5, 5, 57, 0},
                      TankCounter{5, 5, -1, 0}));

// The freeze is applied after the engine has started but before the first frame, so the scene
// lands with time already stopped and the 1.0 must come from the screen.
TEST_F(LevelListTest, OpeningSetsTimeRunningAgain) {
    open(
        "LevelSelection", [](eng::Scene& s) { buildLevelList(s, 10); },
        [] { eng::Time::setTimeScale(0.0f); }); // as the level's Home button leaves it
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(LevelListTest, TheCarouselWrapsBothWaysAndRemembersItsPosition) {
    // With all ten open the list starts on card 0 whatever the old position was, so the first
    // press of Left has to wrap round to card 9.
    setPref("Tank1", 10);
    openLevelList();
    click("Screen/Left");
    EXPECT_THAT(shownCards(), ElementsAre(9));
    EXPECT_EQ(GlobalScripts::tweenCheck, 9);
    EXPECT_THAT(lines(), Contains("value9"));
    // The last note was taken when card 9 appeared. Had the card been switched before the sound
    // was played, it would read 0 instead of 1.
    EXPECT_EQ(witnessOn(card(9)).clicksSeen.back(), 1u) << "the click came first";

    click("Screen/Right");
    EXPECT_THAT(shownCards(), ElementsAre(0));
    EXPECT_EQ(GlobalScripts::tweenCheck, 0);
    click("Screen/Right");
    click("Screen/Right");
    EXPECT_THAT(shownCards(), ElementsAre(2));
    EXPECT_EQ(GlobalScripts::tweenCheck, 2);
    // Steps from card 2 to card 1 and logs "value1". Card 0 was reached earlier through the right
    // button, so no "value0" may appear in the log.
    click("Screen/Left");
    EXPECT_THAT(lines(), Contains("value1"));
    EXPECT_EQ(log().count("value0"), 0u) << "only the left button logs";
    // One click for each of the five presses: left, right, right, right, left.
    EXPECT_EQ(sounds("Screen").size(), 5u);
}

// With a single card, index 0 is both first and last, so a step either way wraps back to it.
TEST_F(LevelListTest, ACarouselOfOneCardStaysOnIt) {
    openLevelList(1);
    click("Screen/Left");
    click("Screen/Right");
    EXPECT_THAT(shownCards(), ElementsAre(0));
    EXPECT_EQ(GlobalScripts::tweenCheck, 0);
}

TEST_F(LevelListTest, AListWithoutCardsSaysSoAndShowsNothing) {
    // Starts away from 0, so the 0 expected below shows that an empty list resets the position
    // instead of leaving it alone.
    GlobalScripts::tweenCheck = 3;
    openLevelList(0);
    // Extra frames would reveal an error that is repeated on each frame. The first expected
    // message comes from opening, the other two from one press each.
    frames(2);
    click("Screen/Left");
    click("Screen/Right");
    EXPECT_EQ(GlobalScripts::tweenCheck, 0);
    EXPECT_THAT(errors(), ElementsAre("MissionOneSelection on 'Screen': no level entries are set",
                                      "MissionOneSelection on 'Screen': no level cards to show",
                                      "MissionOneSelection on 'Screen': no level cards to show"));
    // The presses still sound although there is no card to move to.
    EXPECT_EQ(sounds("Screen").size(), 2u);
}

TEST_F(LevelListTest, CardsMissingTheirPartsAreNamedOnceAndTheRestStillUnlock) {
    // Four covers card 0 and the three faulty entries added below, so the list tries to unlock
    // every one of them.
    setPref("Tank1", 4);
    open("LevelSelection", [](eng::Scene& s) {
        buildLevelList(s, 1);
        eng::GameObject& screen = *s.findByPath("Screen");
        auto& list = *screen.getComponent<MissionOneSelection>();
        eng::GameObject& lockless = s.createObject("Lockless", &screen);
        // Disabled at first, so that finding it interactable afterwards proves the missing lock
        // did not stop the button from being opened.
        lockless.addComponent<eng::Button>().interactable = false;
        eng::GameObject& buttonless = s.createObject("Buttonless", &screen);
        child(s, buttonless, "Lock");
        list.levelsContent.emplace_back(&lockless);
        list.levelsContent.emplace_back(&buttonless);
        list.levelsContent.emplace_back(nullptr);
    });
    // Several frames pass to show that each fault is reported once and not again while the list
    // stays open.
    frames(3);
    EXPECT_TRUE(unlocked(0));
    EXPECT_TRUE(interactable("Screen/Lockless"));
    EXPECT_FALSE(object("Screen/Buttonless/Lock").activeSelf());
    EXPECT_THAT(errors(),
                ElementsAre("MissionOneSelection on 'Screen': entry 1 ('Screen/Lockless') has "
                            "no lock overlay",
                            "MissionOneSelection on 'Screen': entry 2 ('Screen/Buttonless') has "
                            "no button",
                            "MissionOneSelection on 'Screen': entry 3 is not set"));
}

struct LineUp {
    int level;
    // Position in VehicleSets of the only line-up that should be visible. With -1, as for levels 9
    // and -3, all three must stay hidden.
    int set; // -1 for none
};
class VehicleLineUp : public LevelListTest, public ::testing::WithParamInterface<LineUp> {};

TEST_P(VehicleLineUp, ChoosingALevelShowsItsLineUpAndReportsIt) {
    openLevelList();
    // Calls the method directly instead of clicking a card, because the rows include -3, which no
    // card chooses, and levels whose cards are still locked under a fresh counter.
    list().levels(GetParam().level);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, GetParam().level);
    EXPECT_TRUE(active("Screen/VehicleSelection"));
    EXPECT_FALSE(active("Screen/LevelSelection"));
    for (int set = 0; set < 3; ++set) {
        EXPECT_EQ(active("Screen/VehicleSelection/Set" + std::to_string(set)),
                  set == GetParam().set)
            << "line-up " << set;
    }
    const std::string level = std::to_string(GetParam().level);
    EXPECT_THAT(lines(), Contains("num " + level));
    EXPECT_THAT(events(), ElementsAre("level_started_Level_" + level));
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    EXPECT_EQ(witnessOn("Screen/VehicleSelection").clicksSeen.back(), 1u) << "click first";
}
INSTANTIATE_TEST_SUITE_P(Levels, VehicleLineUp,
                         ::testing::Values(LineUp{8, 0}, LineUp{5, 2}, LineUp{9, -1}, LineUp{0, 1},
                                           LineUp{7, 1}, LineUp{1, 2}, LineUp{-3, -1}));

// Cutting the list to two leaves positions 0 and 1, while level 2 asks for line-up 2. The vehicle
// panel must open all the same, with the gap reported.
TEST_F(LevelListTest, ALineUpTheSceneLacksIsNamed) {
    openLevelList();
    list().VehicleSets.resize(2);
    list().levels(2);
    EXPECT_TRUE(active("Screen/VehicleSelection"));
    EXPECT_THAT(errors(),
                ElementsAre("MissionOneSelection on 'Screen': vehicle line-up 2 is not set"));
}

TEST_F(LevelListTest, ThePlayersPathFromTheCardToTheGameplayScene) {
    setPref("Tank1", 2);
    openLevelList();
    click(card(0));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
    click("Screen/VehicleSelection/PlayBtn");
    EXPECT_TRUE(active("Screen/loading"));
    EXPECT_FALSE(active("Screen/back"));
    EXPECT_FALSE(active("Screen/button_back"));
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click", "Click")) << "the card, then Play";
    // One second more than the bar needs, which leaves room for the frames in which the load
    // starts and the scene changes.
    seconds(11);
    EXPECT_EQ(loadedScene(), "Snow_GP");
    // The choice has to outlive the list's scene.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
}

TEST_F(LevelListTest, TheBarFillsAtATenthASecondAndShowsWholePercents) {
    openLevelList();
    list().Play();
    frames(1);
    EXPECT_EQ(loadingText(), "<size=35>0%</size>") << "a sixtieth of a percent rounds down";
    // Together with the single frame above this makes 5 s, and 5 times 0.1 is half a bar.
    seconds(5 - 1.0 / 60);
    EXPECT_EQ(loadingText(), "<size=35>50%</size>");
    // The bar is the sum of about 300 small float steps, so it is compared with a tolerance.
    EXPECT_NEAR(barValue(), 0.5f, 1e-4f);

    // A bar driven by real time would reach 80% during these three seconds.
    eng::Time::setTimeScale(0.0f);
    seconds(3);
    EXPECT_EQ(loadingText(), "<size=35>50%</size>") << "the bar runs in game time";
    eng::Time::setTimeScale(1.0f);
}

TEST_F(LevelListTest, HalfPercentsRoundAwayFromZero) {
    openLevelList();
    list().Play();
    frames(1);
    eng::Time::setTimeScale(0.0f); // the bar stands still where it is put
    // 0.125 and 0.625 are exact in binary, so they give precisely 12.5 and 62.5 percent. Rounding
    // halves to even would show 12 and 62, so both cases tell the two rules apart. The full bar
    // comes last because it lets the scene switch, which would take the slider away from later
    // cases.
    const std::pair<float, const char*> cases[] = {{0.125f, "<size=35>13%</size>"},
                                                   {0.625f, "<size=35>63%</size>"},
                                                   {0.0f, "<size=35>0%</size>"},
                                                   {1.0f, "<size=35>100%</size>"}};
    for (const auto& [value, caption] : cases) {
        object("Screen/Bar").getComponent<eng::Slider>()->setValue(value);
        frames(1);
        EXPECT_EQ(loadingText(), caption) << value;
    }
    eng::Time::setTimeScale(1.0f);
}

TEST_F(LevelListTest, TheSceneSwitchesOnlyOnceTheBarIsFull) {
    openLevelList();
    list().Play();
    seconds(0.1);
    ASSERT_NE(list().sceneLoad(), nullptr);
    // 0.9 is what a load reports when it is ready but still held back from switching scenes.
    EXPECT_FLOAT_EQ(list().sceneLoad()->progress(), 0.9f) << "the load itself is ready at once";

    // Brings the total to 9.9 s, so the bar stands at 0.99. The further 0.15 s below makes 10.05
    // s, just past full.
    seconds(9.8);
    EXPECT_EQ(loadedScene(), "LevelSelection") << "at 9.9 s the bar is not full yet";
    EXPECT_EQ(loadingText(), "<size=35>99%</size>");
    seconds(0.15);
    EXPECT_EQ(loadedScene(), "Snow_GP") << "soon after 10 s it has switched";
}

TEST_F(LevelListTest, BackReportsAndLoadsTheSceneBeforeTheList) {
    openLevelList();
    click("Screen/button_back");
    EXPECT_THAT(events(), ElementsAre("level_started_Select_Back"));
    // Read before the next frame, because the load then replaces the scene and "Screen" goes with
    // it.
    EXPECT_THAT(sounds("Screen"), ElementsAre("Click"));
    frames(1);
    EXPECT_EQ(loadedScene(), "GroupLevels");
}

} // namespace
} // namespace menu_tests
