/*
 * Runs the air battle's HUD as a small state machine: each GUI pass goes by Mode to the play,
 * pause or game-over pass, while the pause key, the pause screen's buttons and the two public
 * pause methods change Mode. The play pass polls the player's weapons and hit points through
 * references that can go empty, and looks the player up again once it is gone. Numbers reach the
 * retained texts through Shown records, so an unchanged value is not formatted again. Faults met
 * while drawing are logged once per key, as they would otherwise repeat on every pass.
 */
#include "game/aircombat/GameUI.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/aircombat/GameManager.h"
#include "game/flow/GameDialogs.h"
#include "game/flow/GameManager1.h"
#include "game/flow/OwnSound.h"
#include "game/state/SceneNames.h"
#include "kits/flightkit/DamageManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr std::string_view PauseLabel = "Pause";
constexpr std::string_view ResumeLabel = "Resume";
constexpr std::string_view MainMenuLabel = "Main menu";
constexpr std::string_view ReloadingPrefix = "Reloading ";
constexpr std::string_view PercentSign = "%";
constexpr std::string_view KillSeparator = "/";

// The pause screen names the menu by the name it had before the scenes were
// renamed; it loads the main menu.
constexpr std::string_view OldMainMenuName = "Mainmenu";

constexpr float DeathDelay = 2.0f;
constexpr int PlayFontSize = 30;
constexpr int SideFontSize = 16;
constexpr int ReloadShownBelow = 97; // percent done; from here on the text is hidden

// Vertical offsets from the screen's middle. The label spans 10 to 40, Resume 50 to 90 and Main
// menu 100 to 140, so a change to a height or an offset must keep them from overlapping.
constexpr float PauseLabelOffset = 10.0f;
constexpr float PauseLabelHeight = 30.0f;
constexpr float LogoRise = 150.0f;
// Must stay half of ButtonWidth, or the buttons are no longer centred.
constexpr float ButtonHalfWidth = 150.0f;
constexpr float ButtonWidth = 300.0f;
constexpr float ButtonHeight = 40.0f;
constexpr float ResumeOffset = 50.0f;
constexpr float MainMenuOffset = 100.0f;

// Any name but the old one passes through unchanged. The result may view the caller's characters,
// so it must not outlive them.
std::string_view sceneToLoad(std::string_view name) {
    return name == OldMainMenuName ? SceneNames::MainMenu : name;
}

void setLabelStyle(eng::GuiAlignment alignment) {
    eng::GUI::skin().label.alignment = alignment;
}

// An unset text is passed over silently; callers that want it reported look the text up
// themselves.
void setTextEnabled(eng::Ref<eng::Text>& text, bool enabled) {
    if (eng::Text* t = text.get()) {
        t->setEnabled(enabled);
    }
}
} // namespace

void GameUI::start() {
    // The GameManager is looked up here only, unlike the player, which playPass searches for
    // again.
    game = eng::findObjectOfType<GameManager>();
    findPlayer();
    if (kits::flightkit::WeaponController* w = weapon.get()) {
        eng::Debug::log(std::to_string(w->currentWeapon));
    }
}

void GameUI::findPlayer() {
    play = eng::findObjectOfType<kits::flightkit::FlightPlayerController>();
    weapon = play ? play->getComponent<kits::flightkit::WeaponController>() : nullptr;
    // Drops the former plane's hit points, which could otherwise still be found and shown for the
    // new plane.
    damage_ = nullptr;
}

kits::flightkit::DamageManager*
GameUI::playerDamage(kits::flightkit::FlightPlayerController& player) {
    // While no DamageManager is found the reference stays empty, so each call searches again and
    // one added later is picked up.
    if (kits::flightkit::DamageManager* found = damage_.get()) {
        return found;
    }
    damage_ = kits::flightkit::findDamageManager(player.gameObject());
    return damage_.get();
}

// A mismatch is recorded at once, before the caller has written anything. A caller that then
// cannot write must clear the record, or the number would count as shown.
bool GameUI::Shown::still(const eng::RefBase& ref, int n, int o) {
    if (slot == ref.slot() && generation == ref.generation() && number == n && other == o) {
        return true;
    }
    slot = ref.slot();
    generation = ref.generation();
    number = n;
    other = o;
    return false;
}

void GameUI::onGUI() {
    // Set again only when another skin took its place (setting one is kept).
    if (skin && &eng::GUI::skin() != skin.get()) {
        eng::GUI::setSkin(skin);
    }
    // Mode is a public int, so a value outside the three modes is possible; it draws nothing.
    switch (Mode) {
    case PauseMode:
        pausePass();
        break;
    case GameOverMode:
        gameOverPass();
        break;
    case PlayMode:
        playPass();
        break;
    default:
        break;
    }
}

void GameUI::pausePass() {
    if (kits::flightkit::FlightPlayerController* p = play.get()) {
        // Set on every paused pass; playPass sets it back to true on every playing pass, so the
        // controller's active flag follows Mode.
        p->active = false;
    }
    eng::Cursor::setLockState(eng::CursorLockMode::None);
    eng::Cursor::setVisible(true);
    eng::Time::setTimeScale(0.0f);

    // Halved as integers, so positions fall on whole pixels: a width of 1001 gives a middle of
    // 500.
    const int halfWidth = eng::Screen::width() / 2;
    const int halfHeight = eng::Screen::height() / 2;
    const auto width = static_cast<float>(eng::Screen::width());
    const auto midX = static_cast<float>(halfWidth);
    const auto midY = static_cast<float>(halfHeight);

    setLabelStyle(eng::GuiAlignment::MiddleCentre);
    eng::GUI::label({0.0f, midY + PauseLabelOffset, width, PauseLabelHeight}, PauseLabel);
    if (Logo) {
        // With a 1000 wide screen and a 301 wide logo this is 500 - 150 = 350.
        const int logoX = halfWidth - Logo->width() / 2;
        eng::GUI::drawTexture(eng::Vec2{static_cast<float>(logoX), midY - LogoRise}, *Logo);
    } else {
        errorOnce("Logo", "no Logo is set; the pause screen shows none");
    }
    const float buttonX = midX - ButtonHalfWidth;
    if (eng::GUI::button({buttonX, midY + ResumeOffset, ButtonWidth, ButtonHeight}, ResumeLabel)) {
        resume();
    }
    if (eng::GUI::button({buttonX, midY + MainMenuOffset, ButtonWidth, ButtonHeight},
                         MainMenuLabel)) {
        toMainMenu();
    }
}

void GameUI::resume() {
    // Mode has to leave PauseMode along with the time scale: another pausePass would set the scale
    // back to 0.
    Mode = PlayMode;
    eng::Time::setTimeScale(1.0f);
    resumeLevel();
}

// The level's pause panel closes with the HUD's pause screen, as its own
// Resume would close it.
void GameUI::resumeLevel() {
    GameDialogs* dialogs = GameDialogs::instance.get();
    GameManager1* level = GameManager1::instance.get();
    if (dialogs == nullptr || level == nullptr) {
        return;
    }
    // The level is resumed only if its panel is really showing, since the HUD's pause screen can
    // also be opened without it through OpenPauseScreen.
    const eng::GameObject* panel = dialogs->pausedPanel.get();
    if (panel != nullptr && panel->activeInHierarchy()) {
        level->OnTapResume();
    }
}

void GameUI::OpenPauseScreen() {
    if (Mode == PlayMode) {
        Mode = PauseMode;
    }
}

void GameUI::ClosePauseScreen() {
    if (Mode == PauseMode) {
        Mode = PlayMode;
    }
}

void GameUI::toMainMenu() {
    // Time and Mode are restored before the load, so a load that throws leaves the HUD in play
    // mode with time running, not frozen on the pause screen.
    eng::Time::setTimeScale(1.0f);
    Mode = PlayMode;
    const std::string_view scene = sceneToLoad(OldMainMenuName);
    try {
        eng::SceneManager::loadScene(scene);
    } catch (const std::exception& e) {
        eng::Debug::logError(location() + ": cannot load the scene '" + std::string(scene) +
                             "' for \"" + std::string(MainMenuLabel) + "\": " + e.what());
    }
}

// Game over asks for the failure dialog once, two seconds on; the dialog
// stops time, so a call made on every pass would pile up unrun.
void GameUI::gameOverPass() {
    if (deathScheduled_) {
        return;
    }
    // Never cleared, so one HUD schedules the dialog at most once in its life.
    deathScheduled_ = true;
    invoke<&GameUI::death>(DeathDelay);
}

void GameUI::death() {
    if (GameDialogs* dialogs = GameDialogs::instance.get()) {
        dialogs->Dia_Failed();
        return;
    }
    eng::Debug::logError(location() +
                         ": no GameDialogs in the scene; the failure dialog is not shown");
}

void GameUI::playPass() {
    pauseKey();
    if (Mode != PlayMode) {
        return; // paused by the key: the pause screen shows from the next pass
    }
    kits::flightkit::FlightPlayerController* player = play.get();
    if (player == nullptr) {
        // The search result is used from the next pass on; until a player is found, neither the
        // texts nor the icons are updated.
        findPlayer();
        return;
    }
    player->active = true;
    // This is the skin's own label style, not a copy, so the alignment and font size set here stay
    // in force for later labels drawn with that skin.
    eng::GUIStyle& label = eng::GUI::skin().label;
    label.alignment = eng::GuiAlignment::UpperLeft;
    label.fontSize = PlayFontSize;
    showKills();
    label.alignment = eng::GuiAlignment::UpperRight;
    showHealth(*player);
    label.fontSize = SideFontSize;
    kits::flightkit::WeaponController* w = weapon.get();
    swapIcons(w);
    label.alignment = eng::GuiAlignment::UpperRight;
    showAmmo(w);
    label.alignment = eng::GuiAlignment::UpperLeft;
}

// The key reads down in every pass of its frame; the pause is asked for once.
void GameUI::pauseKey() {
    if (!eng::Input::getKeyDown(PauseKey)) {
        return;
    }
    const std::uint64_t frame = eng::Time::frameCount();
    // The flag tells a press already taken in frame 0 from the initial value of pauseKeyFrame_,
    // which is also 0.
    if (pauseKeyTaken_ && pauseKeyFrame_ == frame) {
        return;
    }
    pauseKeyTaken_ = true;
    pauseKeyFrame_ = frame;
    if (GameManager1* level = GameManager1::instance.get()) {
        level->OnTapPause();
        OpenPauseScreen();
        return;
    }
    errorOnce("GameManager1", "P was pressed but the scene has no GameManager1 to pause it");
}

void GameUI::showKills() {
    GameManager* g = game.get();
    if (g == nullptr) {
        errorOnce("GameManager", "the scene has no GameManager; the kills are not shown");
        return;
    }
    if (kills_.still(killedtext, g->Killed, totalenemies)) {
        return;
    }
    eng::Text* text = killedtext.get();
    if (text == nullptr) {
        // Forgets the numbers still() has just noted, as no text shows them.
        kills_ = {};
        errorOnce("killedtext", "killedtext is not set; the kills are not shown");
        return;
    }
    // With totalenemies at 5, three kills read "3/5"; a count of 6 would leave the text as it was.
    if (totalenemies >= g->Killed) {
        text->text =
            std::to_string(g->Killed) + std::string(KillSeparator) + std::to_string(totalenemies);
    }
}

void GameUI::showHealth(kits::flightkit::FlightPlayerController& player) {
    kits::flightkit::DamageManager* damage = playerDamage(player);
    if (damage == nullptr) {
        errorOnce("DamageManager", "the player's plane '" + player.gameObject().path() +
                                       "' has no DamageManager; its hit points are not shown");
        return;
    }
    if (health_.still(healthtext, damage->hitPoints)) {
        return;
    }
    if (eng::Text* text = healthtext.get()) {
        text->text = std::to_string(damage->hitPoints);
    } else {
        health_ = {};
        errorOnce("healthtext", "healthtext is not set; the hit points are not shown");
    }
}

// The index is not checked against the vector here: swapIcons makes sure there are at least
// IconCount entries and passes 0 to IconCount - 1.
void GameUI::setIconActive(int index, bool active) {
    if (eng::GameObject* icon = weaponicons[static_cast<std::size_t>(index)].get()) {
        icon->setActive(active);
        return;
    }
    errorOnce("weaponicons " + std::to_string(index),
              "weaponicons entry " + std::to_string(index) + " is not set");
}

// The icons follow the weapons in their cycle 0, 1, 2, 3: each time the
// awaited one is taken in hand, its icon replaces the one before it.
void GameUI::swapIcons(kits::flightkit::WeaponController* w) {
    if (w == nullptr) {
        errorOnce("WeaponController",
                  "the player's plane has no WeaponController; no weapon is shown");
        return;
    }
    if (weaponicons.size() < IconCount) {
        warnOnce("weaponicons", "weaponicons holds " + std::to_string(weaponicons.size()) +
                                    " entries, not " + std::to_string(IconCount) +
                                    "; the weapon icons stay as they are");
        return;
    }
    // The awaited weapon moves on after each swap, so the swap and its sound happen once per
    // selection and not on every pass. Going from weapon 0 straight to 2 while 1 is awaited
    // changes no icon.
    if (w->currentWeapon != i) {
        return;
    }
    // With i at 1, icon 0 goes off, icon 1 comes on and 2 is awaited next; with i at 0, the icon
    // switched off is 3.
    setIconActive(i == 0 ? IconCount - 1 : i - 1, false);
    // Clears the previous weapon's reload text. showRounds would not do so for a weapon with
    // infinite ammunition, because it returns before reaching that text.
    setTextEnabled(Reloadingtext, false);
    setIconActive(i, true);
    playOnOwnSource(*this, buttonsound);
    i = i + 1 == IconCount ? 0 : i + 1;
}

void GameUI::showAmmo(kits::flightkit::WeaponController* w) {
    if (w == nullptr) {
        return;
    }
    const kits::flightkit::Launcher* launcher = w->currentLauncher();
    if (launcher == nullptr) {
        warnOnce("launcher", "the current weapon " + std::to_string(w->currentWeapon) +
                                 " is not one of the " + std::to_string(w->launchers.size()) +
                                 " launchers; its ammunition is not shown");
        return;
    }
    // An empty launcher whose reload is not under way goes to showRounds and reads "0".
    if (launcher->rounds <= 0 && launcher->reloadProgress() > 0.0f) {
        showReload(*launcher);
    } else {
        showRounds(*launcher);
    }
}

void GameUI::showReload(const kits::flightkit::Launcher& launcher) {
    if (launcher.infiniteAmmo) {
        setTextEnabled(Reloadingtext, false);
        return;
    }
    eng::Text* text = Reloadingtext.get();
    if (text == nullptr) {
        errorOnce("Reloadingtext", "Reloadingtext is not set; the reload is not shown");
        return;
    }
    // reloadProgress is the part still to go and falls towards 0: 0.25 left gives "Reloading 75%".
    // Rounding down keeps the text from running ahead of the reload.
    const int percent = static_cast<int>(std::floor((1.0f - launcher.reloadProgress()) * 100.0f));
    // Enabled on every pass, apart from the number check, because a swap or showRounds may have
    // hidden the text while its number stayed the same.
    text->setEnabled(true);
    if (!reload_.still(Reloadingtext, percent)) {
        text->text =
            std::string(ReloadingPrefix) + std::to_string(percent) + std::string(PercentSign);
    }
    // Comes after the enabling above, so the last few percent end the pass hidden: with 0.02 left
    // the text is already gone.
    if (percent >= ReloadShownBelow) {
        text->setEnabled(false);
    }
}

void GameUI::showRounds(const kits::flightkit::Launcher& launcher) {
    if (launcher.infiniteAmmo) {
        setTextEnabled(ammotext, false);
        return;
    }
    eng::Text* text = ammotext.get();
    if (text == nullptr) {
        errorOnce("ammotext", "ammotext is not set; the rounds are not shown");
        return;
    }
    text->setEnabled(true);
    setTextEnabled(Reloadingtext, false);
    if (!rounds_.still(ammotext, launcher.rounds)) {
        text->text = std::to_string(launcher.rounds);
    }
}

// Only the key is compared, not the message, so a fault whose numbers change is still logged once.
// Icons carry their index in the key and are reported separately.
bool GameUI::firstReport(std::string_view what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) {
        return false;
    }
    // Stores its own copy of the key, since callers may pass a view of a temporary string.
    reported_.emplace_back(what);
    return true;
}

void GameUI::warnOnce(std::string_view what, const std::string& fault) {
    if (firstReport(what)) {
        eng::Debug::logWarning(location() + ": " + fault);
    }
}

void GameUI::errorOnce(std::string_view what, const std::string& fault) {
    if (firstReport(what)) {
        eng::Debug::logError(location() + ": " + fault);
    }
}

const eng::Operations& GameUI::operations() const {
    // Built on the first call and shared by all instances; the returned reference stays valid
    // afterwards. It must keep the two pause methods, which the scene's buttons are wired to.
    static const eng::Operations table{
        eng::operation<&GameUI::death>(),
        eng::operation<&GameUI::OpenPauseScreen>(),
        eng::operation<&GameUI::ClosePauseScreen>(),
    };
    return table;
}
