// The two main menus: moving on through the build order, the exit
// confirmation, quitting, the store pages, and the click played first.
#include "tests/game/menus/MenuFixture.h"

#include "engine/app/Application.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu_CH09.h"
#include "kits/store/Store.h"

#include <gmock/gmock.h>

namespace menu_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The id at the end is the package name the tests pass to Store::configure, so the two must change
// together. The developer page is handed to configure whole and expected back unchanged.
constexpr std::string_view GamePage =
    "https://play.google.com/store/apps/details?id=com.example.snowbound";
constexpr std::string_view DeveloperPage = "https://play.google.com/store/apps/dev?id=42";

// "Menu" with MainMenu_CH09, its buttons, and the exit confirmation holding Yes and No.
void buildMainMenu(eng::Scene& s, bool withAudioSource = true) {
    eng::GameObject& menu = s.createObject("Menu");
    // Without its own source the menu still needs one somewhere, because the witness below must be
    // given a source to read. It then sits on "Elsewhere", where the menu does not find it.
    auto& source = withAudioSource ? menu.addComponent<eng::AudioSource>()
                                   : s.createObject("Elsewhere").addComponent<eng::AudioSource>();
    auto& screen = menu.addComponent<MainMenu_CH09>();
    screen.buttonSound = Click;
    // Hidden from the start, so the dialog showing in a test means that Exit opened it. Yes and No
    // are its children and appear with it.
    eng::GameObject& dialog = child(s, menu, "dialogexit", false);
    witness(dialog, source);
    screen.dialogexit = &dialog;
    using M = MainMenu_CH09;
    // The object names form the paths the tests click, and some differ from the operation behind
    // them: "Rate" runs FeedBack and "More" runs moreapps.
    button<&M::Play>(s, menu, "Play", screen);
    button<&M::Continue>(s, menu, "Continue", screen);
    button<&M::FeedBack>(s, menu, "Rate", screen);
    button<&M::moreapps>(s, menu, "More", screen);
    button<&M::Exit>(s, menu, "Exit", screen);
    button<&M::ButtonYes>(s, dialog, "Yes", screen);
    button<&M::ButtonNo>(s, dialog, "No", screen);
}

class MainMenuTest : public MenuTest {
protected:
    void openMainMenu() {
        open("MainMenu_Snow", [](eng::Scene& s) { buildMainMenu(s); });
    }
    const std::vector<std::string>& openedUrls() { return engine().application().openedUrls; }
};

struct MenuButton {
    const char* path;
    const char* event; // "" for none
};
class MainMenuButtons : public MainMenuTest, public ::testing::WithParamInterface<MenuButton> {};

TEST_P(MainMenuButtons, ReportFirstThenPlayTheClickOnce) {
    // Configured so that Rate and More have a page to open. Otherwise each would log an error and
    // fail the check at the end.
    kits::store::Store::configure("com.example.snowbound", DeveloperPage);
    openMainMenu();
    // Yes and No lie inside the hidden dialog. It is opened by hand because pressing Exit would
    // add a click and an event of its own to the lists checked below.
    object("Menu/dialogexit").setActive(true);
    click(GetParam().path);
    EXPECT_THAT(sounds("Menu"), ElementsAre("Click"));
    // Turned into a string_view to test the text itself. Continue is the one button that must
    // report nothing.
    if (std::string_view(GetParam().event).empty()) {
        EXPECT_THAT(events(), IsEmpty());
    } else {
        EXPECT_THAT(events(), ElementsAre(GetParam().event));
    }
    EXPECT_THAT(errors(), IsEmpty());
}
// The event names are compared character by character, so the space before "_MainMenu" in some of
// them is part of what is expected.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuButtons,
    ::testing::Values(MenuButton{"Menu/Play", "level_started_Play _MainMenu"},
                      MenuButton{"Menu/Continue", ""},
                      MenuButton{"Menu/Rate", "level_started_Rate _MainMenu"},
                      MenuButton{"Menu/More", "level_started_More _MainMenu"},
                      MenuButton{"Menu/Exit", "level_started_Exit _MainMenu"},
                      MenuButton{"Menu/dialogexit/Yes", "level_started_Exit_Yes_MainMenu"},
                      MenuButton{"Menu/dialogexit/No", "level_started_Exit_No_MainMenu"}));

TEST_F(MainMenuTest, PlayAndContinueLoadTheNextSceneOfTheBuildOrder) {
    for (const char* button : {"Menu/Play", "Menu/Continue"}) {
        // Opened anew for each button, since the pass before has left the menu for
        // "ModeSelection".
        openMainMenu();
        click(button);
        EXPECT_EQ(loadedScene(), "MainMenu_Snow") << "a load lands at the next frame";
        frames(1);
        EXPECT_EQ(loadedScene(), "ModeSelection") << button;
    }
}

TEST_F(MainMenuTest, ExitAsksFirstNoClosesTheQuestionAndYesQuits) {
    openMainMenu();
    click("Menu/Exit");
    EXPECT_TRUE(active("Menu/dialogexit"));
    // The witness notes the count when the dialog is shown and again when it is hidden. One click
    // at the showing and two at the hiding mean that both buttons sounded before they changed the
    // dialog.
    EXPECT_EQ(witnessOn("Menu/dialogexit").clicksSeen.back(), 1u) << "the click came first";

    click("Menu/dialogexit/No");
    EXPECT_FALSE(active("Menu/dialogexit"));
    EXPECT_EQ(witnessOn("Menu/dialogexit").clicksSeen.back(), 2u);
    // A quit would take effect at the end of a frame, so one has to pass before a still running
    // engine shows that No did not ask for it.
    frames(1);
    EXPECT_TRUE(engine().running());

    // The second Exit also shows that the question can be opened again after No.
    click("Menu/Exit");
    click("Menu/dialogexit/Yes");
    EXPECT_TRUE(engine().running()) << "the quit comes at the end of the frame";
    frames(1);
    EXPECT_FALSE(engine().running());
}

TEST_F(MainMenuTest, TheStoreButtonsOpenTheGamesPageAndTheMakersPage) {
    kits::store::Store::configure("com.example.snowbound", DeveloperPage);
    openMainMenu();
    click("Menu/Rate");
    click("Menu/More");
    EXPECT_THAT(openedUrls(), ElementsAre(GamePage, DeveloperPage));
}

// Depends on no store settings being carried over from the tests that call Store::configure. Each
// press logs its own error, and the click still sounds for both.
TEST_F(MainMenuTest, AnUnconfiguredStoreOpensNothingAndSaysSo) {
    openMainMenu();
    click("Menu/Rate");
    click("Menu/More");
    EXPECT_THAT(openedUrls(), IsEmpty());
    EXPECT_THAT(errors(),
                ElementsAre("Store: the store address of the game's page is not configured; "
                            "nothing opened",
                            "Store: the store address of the developer page is not configured; "
                            "nothing opened"));
    EXPECT_THAT(sounds("Menu"), ElementsAre("Click", "Click"));
}

TEST_F(MainMenuTest, AMenuWithoutItsOwnAudioSourceIsReportedAndStillWorks) {
    // With false the audio source sits on another object. The single error belongs to the one
    // click that could not be played, and the dialog opens regardless.
    open("MainMenu_Snow", [](eng::Scene& s) { buildMainMenu(s, false); });
    click("Menu/Exit");
    EXPECT_TRUE(active("Menu/dialogexit"));
    EXPECT_THAT(errors(), ElementsAre("MainMenu_CH09 on 'Menu': no audio source to play the "
                                      "click Click"));
}

TEST_F(MainMenuTest, PlayOnTheLastSceneOfTheBuildOrderLoadsNothing) {
    // A build order of one scene, which open() cannot give since it registers all six. The menu is
    // at position 0, so Play looks for position 1 and finds none.
    start(eng::SceneRegistry().add("MainMenu_Snow", [](eng::Scene& s) { buildMainMenu(s); }));
    frames(1);
    click("Menu/Play");
    frames(1);
    EXPECT_EQ(loadedScene(), "MainMenu_Snow");
    EXPECT_THAT(errors(), ElementsAre("MainMenu_CH09 on 'Menu': no scene at build position 1, 1 "
                                      "from \"MainMenu_Snow\"; nothing loaded"));
}

// The plainer menu: "Menu" with MainMenu and the buttons the exit question swaps.
void buildPlainMenu(eng::Scene& s) {
    eng::GameObject& menu = s.createObject("Menu");
    auto& source = menu.addComponent<eng::AudioSource>();
    auto& screen = menu.addComponent<MainMenu>();
    screen.buttonSound = Click;
    using M = MainMenu;
    // Exit hides play, feedback, exitbt and playerobj1 through these references, and No shows them
    // again. ContinueBtn is handed over too but stays visible, while "more" and "video" are not
    // handed over at all.
    screen.play = &button<&M::Play>(s, menu, "play", screen);
    screen.ContinueBtn = &button<&M::Continue>(s, menu, "ContinueBtn", screen);
    screen.feedback = &button<&M::FeedBack>(s, menu, "feedback", screen);
    screen.exitbt = &button<&M::Exit>(s, menu, "exitbt", screen);
    screen.playerobj1 = &child(s, menu, "playerobj1");
    button<&M::moreapps>(s, menu, "more", screen);
    button<&M::mopubrewardedvideo>(s, menu, "video", screen);
    eng::GameObject& dialog = child(s, menu, "dialogexit", false);
    witness(dialog, source);
    screen.dialogexit = &dialog;
    button<&M::ButtonYes>(s, dialog, "Yes", screen);
    button<&M::ButtonNo>(s, dialog, "No", screen);
}

class PlainMainMenuTest : public MenuTest {
protected:
    void openPlainMenu() { open("MainMenu_Snow", buildPlainMenu); }
    // The values come in the order play, feedback, exitbt, playerobj1, which the expected lists
    // follow. ContinueBtn is left out because it must not change along with them.
    std::vector<bool> menuButtonsShown() {
        return {active("Menu/play"), active("Menu/feedback"), active("Menu/exitbt"),
                active("Menu/playerobj1")};
    }
};

TEST_F(PlainMainMenuTest, ExitSwapsTheMenuButtonsForTheQuestionAndNoSwapsThemBack) {
    openPlainMenu();
    click("Menu/exitbt");
    EXPECT_TRUE(active("Menu/dialogexit"));
    EXPECT_EQ(witnessOn("Menu/dialogexit").clicksSeen.back(), 1u) << "the click came first";
    EXPECT_THAT(menuButtonsShown(), ElementsAre(false, false, false, false));
    EXPECT_TRUE(active("Menu/ContinueBtn")) << "continue is not part of the swap";

    click("Menu/dialogexit/No");
    EXPECT_FALSE(active("Menu/dialogexit"));
    EXPECT_THAT(menuButtonsShown(), ElementsAre(true, true, true, true));

    click("Menu/exitbt");
    click("Menu/dialogexit/Yes");
    // Four presses, four sounds: exitbt, No, exitbt and Yes. Counted before the frame in which the
    // engine stops.
    EXPECT_EQ(sounds("Menu").size(), 4u);
    frames(1);
    EXPECT_FALSE(engine().running());
}

TEST_F(PlainMainMenuTest, ContinueNotesTheMenuWasLeftAndMovesOn) {
    openPlainMenu();
    // Play asks for the next scene, but the load waits for the coming frame, so the menu is still
    // there for the second press. Both requests count from the menu, so the game moves on by one
    // scene, not two.
    click("Menu/play");
    // The flag is static and must be true again before this test, or the check says nothing about
    // Play.
    EXPECT_TRUE(MainMenu::mainmenufirst) << "play leaves it as it was";
    click("Menu/ContinueBtn");
    EXPECT_FALSE(MainMenu::mainmenufirst);
    frames(1);
    EXPECT_EQ(loadedScene(), "ModeSelection");
}

TEST_F(PlainMainMenuTest, TheStoreButtonsOnlyClickAndTheVideoButtonDoesNothing) {
    // With the store configured, an empty list of opened pages can only mean that these buttons do
    // not ask for one.
    kits::store::Store::configure("com.example.snowbound", DeveloperPage);
    openPlainMenu();
    // Pressed first, while no sound has been played, so the empty list speaks for this button
    // alone.
    click("Menu/video");
    EXPECT_THAT(sounds("Menu"), IsEmpty());
    click("Menu/feedback");
    click("Menu/more");
    EXPECT_THAT(sounds("Menu"), ElementsAre("Click", "Click"));
    EXPECT_THAT(engine().application().openedUrls, IsEmpty());
    EXPECT_THAT(events(), IsEmpty());
}

} // namespace
} // namespace menu_tests
