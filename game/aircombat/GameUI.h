#pragma once
// The air battle's HUD, run on every GUI pass. Playing, it writes the kills,
// the player's hit points and the ammunition or reload progress into the
// retained texts and swaps the weapon icons as the player reaches the next
// weapon; after game over it opens the level's failure dialog; paused, it
// draws the pause screen with its "Resume" and "Main menu" buttons.
//
// The pause screen opens and closes with the level's pause: the P key asks
// the level to pause and opens it; the scene wires the level's pause button
// to OpenPauseScreen and the pause panel's buttons to ClosePauseScreen; its
// own "Resume" resumes the level too.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightPlayerController.h"
#include "kits/flightkit/WeaponController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameManager;

class GameUI : public eng::BehaviourOf<GameUI> {
public:
    // The key that pauses and resumes, as the device's input names it.
    static constexpr std::string_view PauseKey = "P";
    static constexpr int PlayMode = 0;
    static constexpr int GameOverMode = 1;
    static constexpr int PauseMode = 2;
    static constexpr int IconCount = 4;

    eng::Ref<eng::Text> killedtext;
    eng::Ref<eng::Text> healthtext;
    eng::Ref<eng::Text> Reloadingtext;
    eng::Ref<eng::Text> ammotext;
    int totalenemies = 0;
    std::shared_ptr<eng::GUISkin> skin;
    std::shared_ptr<eng::Texture2D> Logo;
    int Mode = PlayMode;
    std::vector<eng::Ref<eng::GameObject>> weaponicons;
    eng::AudioClip buttonsound;

    void start() override;
    void onGUI() override;

    // Opens the level's failure dialog.
    void death();
    // Playing, the HUD turns to its pause screen; in any other mode nothing changes.
    void OpenPauseScreen();
    // Paused, the HUD goes back to play; in any other mode nothing changes.
    // Time is left as the caller set it.
    void ClosePauseScreen();

    const eng::Operations& operations() const override;

    // The weapon whose selection the icons wait for.
    int awaitedWeapon() const { return i; }

private:
    void pausePass();
    void gameOverPass();
    void playPass();
    void pauseKey();
    void findPlayer();
    void showKills();
    void showHealth(kits::flightkit::FlightPlayerController& player);
    void swapIcons(kits::flightkit::WeaponController* w);
    void showAmmo(kits::flightkit::WeaponController* w);
    void showReload(const kits::flightkit::Launcher& launcher);
    void showRounds(const kits::flightkit::Launcher& launcher);
    kits::flightkit::DamageManager* playerDamage(kits::flightkit::FlightPlayerController& player);
    void resume();
    void resumeLevel();
    void toMainMenu();
    void setIconActive(int index, bool active);
    bool firstReport(std::string_view what);
    void warnOnce(std::string_view what, const std::string& fault);
    void errorOnce(std::string_view what, const std::string& fault);

    eng::Ref<GameManager> game;
    eng::Ref<kits::flightkit::FlightPlayerController> play;
    eng::Ref<kits::flightkit::WeaponController> weapon;
    // The player's hit points, found once and again only once it is gone.
    eng::Ref<kits::flightkit::DamageManager> damage_;
    int i = 1;

    // What a text last showed: it is rewritten only when its number changes
    // (or another text takes its place).
    struct Shown {
        std::uint32_t slot = 0; // the text's reference: slot and generation
        std::uint32_t generation = 0;
        int number = 0;
        int other = 0;
        // True when the text `ref` names already shows these numbers;
        // otherwise notes them as shown.
        bool still(const eng::RefBase& ref, int n, int o = 0);
    };
    Shown kills_;
    Shown health_;
    Shown reload_;
    Shown rounds_;

    bool deathScheduled_ = false;
    std::uint64_t pauseKeyFrame_ = 0;
    bool pauseKeyTaken_ = false;
    std::vector<std::string> reported_;
};
