/*
 * Drives the air-combat HUD through whole frames and checks what it shows and changes: texts,
 * weapon icons, the GUI draw list, time scale, cursor and reported events. A test starts the
 * scene, changes state directly on a launcher, the weapons, the game or the HUD's Mode, and then
 * steps frames so that the HUD picks the change up. The parameterised suites repeat one scenario
 * over reload progress or over the number of GUI passes. Warnings and errors are counted after
 * several frames, so a message repeated per frame would fail the test.
 */
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/aircombat/AirCombatSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::AirCombatTest;

// Empties launcher 0 and runs its reload on until `left` of it remains; time
// then stands still so the HUD reads the same progress on every pass.
void reloadUntil(kits::flightkit::Launcher& launcher, float left) {
    // With one round and a one-second reload, a single shot empties the launcher and the progress
    // equals 1 - left: for left = 0.25, tick(0.75) leaves a quarter to go, which the HUD shows as
    // 75%.
    launcher.rounds = 1;
    launcher.capacity = 1;
    launcher.reloadTime = 1.0f;
    // A failed ASSERT leaves only this helper, which is why it has to return void; the calling
    // test goes on to its own checks.
    ASSERT_TRUE(launcher.takeShot());
    launcher.tick(1.0f - left);
}

// One row of the reload table: `left` is the part of the reload still to run, `text` the wording
// expected, and `shown` whether the text is still enabled. The wording is checked for hidden texts
// too.
struct ReloadCase {
    float left;
    std::string text;
    bool shown;
};

class ReloadTextTest : public AirCombatTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTextTest, ShowsThePercentDoneUntilNinetySeven) {
    startPlaying();
    // Stops time before the frame below; a running frame would add to the reload and move the
    // percentage away from the one the row expects.
    eng::Time::setTimeScale(0.0f);
    reloadUntil(launcher(0), GetParam().left);
    frames(1);
    EXPECT_EQ(text("Reloadingtext").text, GetParam().text);
    EXPECT_EQ(text("Reloadingtext").enabled(), GetParam().shown);
}

// The last two rows sit at and past the cut-off: with 0.03 left the text is already hidden at 97%,
// yet it is still written.
INSTANTIATE_TEST_SUITE_P(Progress, ReloadTextTest,
                         ::testing::Values(ReloadCase{1.0f, "Reloading 0%", true},
                                           ReloadCase{0.25f, "Reloading 75%", true},
                                           ReloadCase{0.03f, "Reloading 97%", false},
                                           ReloadCase{0.02f, "Reloading 98%", false}));

TEST_F(AirCombatTest, RoundsLeftShowTheAmmunitionAndHideTheReload) {
    startPlaying();
    launcher(0).rounds = 12;
    // Switched on by hand so that finding it off afterwards proves the HUD hid it, not that it was
    // off from the start.
    text("Reloadingtext").setEnabled(true);
    frames(1);
    EXPECT_EQ(text("ammotext").text, "12");
    EXPECT_TRUE(text("ammotext").enabled());
    EXPECT_FALSE(text("Reloadingtext").enabled());
}

TEST_F(AirCombatTest, InfiniteAmmunitionNeverShowsTheRounds) {
    startPlaying();
    launcher(0).infiniteAmmo = true;
    // Zero rounds is the state that would otherwise bring up a reload; with infinite ammunition
    // the rounds text must stay off over several frames.
    launcher(0).rounds = 0;
    weapons().fire();
    frames(3);
    EXPECT_FALSE(text("ammotext").enabled());
}

TEST_F(AirCombatTest, HealthShowsThePlayersHitPoints) {
    startPlaying();
    player().getComponent<kits::flightkit::DamageManager>()->applyDamage(30, nullptr);
    frames(1);
    EXPECT_EQ(text("healthtext").text, std::to_string(PlayerHitPoints - 30));
}

// A text is written only when its number changes: a mark put over it stays
// until the number it shows moves on.
TEST_F(AirCombatTest, TextsAreRewrittenOnlyWhenTheirNumberChanges) {
    startPlaying();
    // Lets the HUD write its first values, so the marks below replace texts whose numbers it has
    // already seen.
    frames(1);
    const std::vector<std::string> names{"killedtext", "healthtext", "ammotext"};
    for (const std::string& name : names) {
        text(name).text = "mark";
    }
    frames(3);
    for (const std::string& name : names) {
        EXPECT_EQ(text(name).text, "mark") << name << " was rewritten unchanged";
    }
    // One score call counts as one kill here, so the text moves from no kills to 1/10.
    game().AddScore(250);
    player().getComponent<kits::flightkit::DamageManager>()->applyDamage(5, nullptr);
    // Read before the shot, because the expected text is this count less the round fired.
    const int rounds = launcher(0).rounds;
    ASSERT_TRUE(weapons().fire());
    frames(1);
    EXPECT_EQ(text("killedtext").text, "1/10");
    EXPECT_EQ(text("healthtext").text, std::to_string(PlayerHitPoints - 5));
    EXPECT_EQ(text("ammotext").text, std::to_string(rounds - 1));
}

// The player's DamageManager is looked up once; when it is destroyed the HUD
// reports it, and a new one is found and shown.
TEST_F(AirCombatTest, AReplacedDamageManagerIsFoundAgain) {
    startPlaying();
    frames(1);
    eng::destroy(*player().getComponent<kits::flightkit::DamageManager>());
    // Two frames pass without the component but one error is expected, so the report must not
    // repeat per frame.
    frames(2);
    EXPECT_EQ(errorsNaming("has no DamageManager"), 1);
    // The new component gets its own value, so 55 in the text can only come from a fresh lookup.
    player().addComponent<kits::flightkit::DamageManager>().hitPoints = 55;
    frames(1);
    EXPECT_EQ(text("healthtext").text, "55");
}

// Ten score calls fill the text to 10/10, then a real kill credited to the player raises Killed to
// 11. The counter itself is not capped; only the text stays at its last valid value.
TEST_F(AirCombatTest, KillsPastTheTotalKeepTheLastCount) {
    startPlaying();
    for (int kill = 0; kill < 10; ++kill) {
        game().AddScore(250);
    }
    frames(1);
    EXPECT_EQ(text("killedtext").text, "10/10");
    kill("Enemy 1", &player());
    frames(1);
    EXPECT_EQ(game().Killed, 11);
    EXPECT_EQ(text("killedtext").text, "10/10");
}

// The HUD swaps icons only when the weapon it awaits is selected. After the start it awaits 1, so
// jumping to 2 leaves icon 0 up and plays no sound, while 1, 2, 3, 0 in order moves the icon at
// each step.
TEST_F(AirCombatTest, IconsWaitForTheNextWeaponInTheCycle) {
    startPlaying();
    weapons().selectWeapon(2);
    frames(2);
    EXPECT_TRUE(iconShown(0));
    EXPECT_FALSE(iconShown(2));
    EXPECT_EQ(hud().awaitedWeapon(), 1);
    EXPECT_TRUE(hudSounds().empty());

    const std::vector<int> cycle{1, 2, 3, 0};
    for (int weapon : cycle) {
        weapons().selectWeapon(weapon);
        frames(1);
        // The weapon before this one in the cycle: 2 gives 1, and 0 wraps back to 3.
        const int before = weapon == 0 ? 3 : weapon - 1;
        EXPECT_TRUE(iconShown(weapon)) << weapon;
        EXPECT_FALSE(iconShown(before)) << weapon;
    }
    EXPECT_EQ(hud().awaitedWeapon(), 1);
    // Four accepted changes give four clicks; the jump to weapon 2 added none.
    EXPECT_EQ(hudSounds(), std::vector<std::string>(4, "weapon click"));
}

TEST_F(AirCombatTest, TakingTheAwaitedWeaponHidesTheReloadText) {
    startPlaying();
    text("Reloadingtext").setEnabled(true);
    // Rounds left hide the reload text as well, so infinite ammunition keeps the round count from
    // being what hides it here.
    launcher(1).infiniteAmmo = true;
    weapons().selectWeapon(1);
    frames(1);
    EXPECT_FALSE(text("Reloadingtext").enabled());
}

// Runs its tests with one, two and three GUI passes in a frame; the outcome must not depend on how
// often the HUD's GUI code runs.
class PassesTest : public AirCombatTest, public ::testing::WithParamInterface<int> {
protected:
    void startWithPasses() {
        Setup setup;
        setup.guiPasses = GetParam();
        startPlaying(setup);
    }
};

TEST_P(PassesTest, PausedFreezesUnlocksAndResumeRestartsTime) {
    startWithPasses();
    // Locks and hides the cursor first, otherwise the unlocked and visible state checked below
    // could be the one it started with.
    eng::Cursor::setLockState(eng::CursorLockMode::Locked);
    eng::Cursor::setVisible(false);
    hud().Mode = GameUI::PauseMode;
    frames(1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::None);
    EXPECT_TRUE(eng::Cursor::visible());
    EXPECT_FALSE(player().getComponent<kits::flightkit::FlightPlayerController>()->active);

    // The injected click takes effect in the next frame step. Mode and time scale are checked
    // right after that frame, the flight controller one frame later.
    eng::GUI::injectClick("Resume");
    frames(1);
    EXPECT_EQ(hud().Mode, GameUI::PlayMode);
    EXPECT_EQ(timeScale(), 1.0f);
    frames(1);
    EXPECT_TRUE(player().getComponent<kits::flightkit::FlightPlayerController>()->active);
}

// P pauses the level once a press, whatever the passes, and turns the HUD to
// its pause screen, where P does nothing; after Resume it pauses again.
TEST_P(PassesTest, OnePauseKeyPausesTheLevelOnce) {
    startWithPasses();
    const std::string pause = "level_started_GamePlay_Pause_8";
    engine().input().pressKey("P");
    frames(1);
    EXPECT_EQ(eventCount(pause), 1);
    EXPECT_TRUE(active("Canvas/pausedPanel"));
    EXPECT_EQ(hud().Mode, GameUI::PauseMode);
    engine().input().releaseKey("P");
    frames(2);
    // A fresh press while the pause screen is up: the event count has to stay at one.
    engine().input().pressKey("P");
    frames(1);
    EXPECT_EQ(eventCount(pause), 1);
    // Released before Resume so that P is not still held when play returns; the later press is
    // then a new one.
    engine().input().releaseKey("P");
    eng::GUI::injectClick("Resume");
    frames(2);
    EXPECT_EQ(hud().Mode, GameUI::PlayMode);
    EXPECT_EQ(timeScale(), 1.0f);
    engine().input().pressKey("P");
    frames(1);
    EXPECT_EQ(eventCount(pause), 2);
}

INSTANTIATE_TEST_SUITE_P(PerFrame, PassesTest, ::testing::Values(1, 2, 3));

TEST_F(AirCombatTest, MainMenuRestoresTimeAndLoadsTheMainMenu) {
    startPlaying();
    hud().Mode = GameUI::PauseMode;
    frames(1);
    eng::GUI::injectClick("Main menu");
    // The first frame handles the click and restores time; the scene change is checked after the
    // second.
    frames(1);
    EXPECT_EQ(timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(eng::SceneManager::getActiveScene().name, SceneNames::MainMenu);
    EXPECT_EQ(errorsNaming("GameUI"), 0);
}

// The level's pause buttons reach the HUD through these two operations; they
// turn between play and the pause screen and leave a game over as it is.
TEST_F(AirCombatTest, ThePauseWiringTurnsOnlyBetweenPlayAndPause) {
    // A mode to start from, the operation called by name, and the mode expected right after the
    // call, with no frame in between.
    struct Case {
        int from;
        const char* operation;
        int to;
    };
    const Case cases[] = {
        {GameUI::PlayMode, "OpenPauseScreen", GameUI::PauseMode},
        {GameUI::PauseMode, "OpenPauseScreen", GameUI::PauseMode},
        {GameUI::GameOverMode, "OpenPauseScreen", GameUI::GameOverMode},
        {GameUI::PauseMode, "ClosePauseScreen", GameUI::PlayMode},
        {GameUI::PlayMode, "ClosePauseScreen", GameUI::PlayMode},
        {GameUI::GameOverMode, "ClosePauseScreen", GameUI::GameOverMode},
    };
    startPlaying();
    for (const Case& c : cases) {
        hud().Mode = c.from;
        hud().call(c.operation);
        EXPECT_EQ(hud().Mode, c.to) << c.operation << " from mode " << c.from;
    }
}

TEST_F(AirCombatTest, GameOverOpensTheFailureDialogOnceAfterTwoSeconds) {
    startPlaying();
    kill("Player", &object("Enemy 1"));
    frames(1);
    EXPECT_EQ(hud().Mode, GameUI::GameOverMode);
    // Checks lie on both sides of the two-second delay: nothing at about 1.9 s, the dialog at
    // about 2.1 s. The 30 frames that follow would expose a second opening.
    seconds(1.9);
    EXPECT_FALSE(active("Canvas/failedPanel"));
    seconds(0.2);
    EXPECT_TRUE(active("Canvas/failedPanel"));
    EXPECT_EQ(timeScale(), 0.0f);
    frames(30);
    EXPECT_FALSE(hud().isInvoking<&GameUI::death>());
    EXPECT_EQ(eventCount("level_started_GamePlay_Fail_8"), 1);
}

TEST_F(AirCombatTest, PauseScreenDrawsItsLabelLogoAndButtons) {
    Setup setup;
    setup.skin = true;
    startPlaying(setup);
    EXPECT_TRUE(eng::GUI::drawList().empty());
    // The skin's label is upper left at size 16, whereas the Pause label below is drawn centred at
    // the same size, so the alignment differs from the skin and the size does not.
    EXPECT_EQ(eng::GUI::skin().name, "battle");
    EXPECT_EQ(eng::GUI::skin().label.alignment, eng::GuiAlignment::UpperLeft);
    EXPECT_EQ(eng::GUI::skin().label.fontSize, 16);

    hud().Mode = GameUI::PauseMode;
    frames(1);
    const float w = static_cast<float>(eng::Screen::width());
    // Halves in whole pixels before converting, so an odd width of 1025 gives 512, not 512.5; the
    // expected rectangles rely on this.
    const float midX = static_cast<float>(eng::Screen::width() / 2);
    const float midY = static_cast<float>(eng::Screen::height() / 2);
    const auto list = eng::GUI::drawList();
    // Fatal on purpose of the indexing below: with fewer than four entries, list[0] to list[3]
    // would read past the end.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, eng::GuiDrawKind::Label);
    EXPECT_EQ(list[0].text, "Pause");
    EXPECT_EQ(list[0].alignment, eng::GuiAlignment::MiddleCentre);
    EXPECT_EQ(list[0].fontSize, 16);
    EXPECT_EQ(list[0].rect, (eng::Rect{0, midY + 10, w, 30}));
    EXPECT_EQ(list[1].kind, eng::GuiDrawKind::Texture);
    EXPECT_EQ(list[1].rect, (eng::Rect{midX - LogoWidth / 2, midY - 150, LogoWidth, LogoHeight}));
    EXPECT_EQ(list[2].kind, eng::GuiDrawKind::Button);
    EXPECT_EQ(list[2].text, "Resume");
    // A 300 wide button starts 150 left of the middle. The two buttons are 50 apart and 40 high,
    // which leaves a gap of 10.
    EXPECT_EQ(list[2].rect, (eng::Rect{midX - 150, midY + 50, 300, 40}));
    EXPECT_EQ(list[3].kind, eng::GuiDrawKind::Button);
    EXPECT_EQ(list[3].text, "Main menu");
    EXPECT_EQ(list[3].rect, (eng::Rect{midX - 150, midY + 100, 300, 40}));
}

// Weapon 1 would have an icon among the three, yet it stays hidden: a short list turns off icon
// switching as a whole, while the rounds text keeps working.
TEST_F(AirCombatTest, FewerThanFourIconsAreSkippedWithOneWarning) {
    Setup setup;
    setup.icons = 3;
    startPlaying(setup);
    weapons().selectWeapon(1);
    launcher(1).rounds = 7;
    frames(5);
    EXPECT_EQ(warningsNaming("weaponicons holds 3"), 1);
    EXPECT_FALSE(iconShown(1));
    EXPECT_EQ(text("ammotext").text, "7");
}

TEST_F(AirCombatTest, AWeaponOutsideTheLaunchersIsSkippedWithOneWarning) {
    startPlaying();
    // Set directly, past selectWeapon, to put the HUD in front of an index with no launcher. The
    // kill count must still be updated.
    weapons().currentWeapon = 7;
    game().AddScore(250);
    frames(5);
    EXPECT_EQ(warningsNaming("current weapon 7"), 1);
    EXPECT_EQ(text("killedtext").text, "1/10");
}

} // namespace
