#pragma once
// The hunter's on-screen controls: turns the look, walk and jump input, the
// touch regions and the fire and zoom buttons into calls on the first-person
// controller and the weapon handler on the same object, keeps the shared
// count of bullets left on screen, and shows a notice when "Fire1" is pressed
// with none left.
//
// Each frame, in this order: look input from "Mouse X"/"Mouse Y"; walk from
// "Horizontal"/"Vertical"; the aim and move regions polled (their results
// unused: the polls keep their stroke and knob current); jump while "Jump" is
// held; a press in the shoot region shoots (every frame it is held) while a
// bullet is left; a release in the zoom region zooms and flips `zoom`; the
// slider shown exactly while zoomed; "Fire1" shoots when a bullet is left;
// "Fire2" zooms and flips `zoom`. Both fire controls show the count left
// after a shot. With none left a shot is refused with the notice: once per
// "Fire1" press, and once per press held in the shoot region (a finger held
// there is not refused again every frame). While the game is stopped (time
// scale 0: the pause dialog, the frozen start, an outcome dialog) both fire
// controls do nothing at all: no shot, no notice.
//
// It is the kit's ammo counter while it exists: each shot the rifle fires
// lowers bulletCount by one. A hunt starts with `levelBullets` in the rifle.
// The touch regions are never drawn nor anchored again here: they keep the
// AreaTouch they were set up with.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hunting/TouchScreenVal1.h"
#include "kits/fpskit/AmmoCounter.h"
#include "kits/fpskit/FirstPersonController.h"
#include "kits/fpskit/WeaponHandler.h"

#include <array>
#include <string_view>

class FPSInputControllerMobile : public eng::BehaviourOf<FPSInputControllerMobile>,
                                 public kits::fpskit::AmmoCounter {
public:
    static constexpr std::string_view DontShoot = "Dont shoot ";
    static constexpr float NoBulletNoticeSeconds = 2.0f;

    // The names it reads: the hunting controls' look and walk axes (axesRead)
    // and fire and zoom buttons (buttonsRead), the device's jump button.
    static constexpr std::string_view LookX = "Mouse X";
    static constexpr std::string_view LookY = "Mouse Y";
    static constexpr std::string_view WalkX = "Horizontal";
    static constexpr std::string_view WalkY = "Vertical";
    static constexpr std::string_view FireButton = "Fire1";
    static constexpr std::string_view ZoomButton = "Fire2";
    static constexpr std::string_view JumpButton = "Jump";
    static constexpr std::array<std::string_view, 4> axesRead{LookX, LookY, WalkX, WalkY};
    static constexpr std::array<std::string_view, 2> buttonsRead{FireButton, ZoomButton};
    static constexpr std::array<std::string_view, 1> deviceButtonsRead{JumpButton};

    // Bullets left, for the whole program; 0 at start-up and after a reset.
    static inline int bulletCount = 0;

    TouchScreenVal1 touchMove;
    TouchScreenVal1 touchAim;
    TouchScreenVal1 touchShoot;
    TouchScreenVal1 touchZoom;
    eng::Ref<eng::Slider> slider; // the scope's zoom, shown only while zoomed in
    bool zoom = false;
    eng::Ref<eng::GameObject> bulletButton; // carries the on-screen fire button
    eng::Ref<eng::GameObject> NoBullet;     // the notice for a shot refused
    eng::Ref<eng::Text> showBullet;         // the bullets left
    // What bulletCount becomes as the level starts (0 or more).
    int levelBullets = 10;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override {}

    void SetFalse();
    // Wired to the slider: steps the scope one magnification step per whole
    // slider unit moved since the last call, in either direction.
    void changeZoom();
    void ActiveButton();

    // The kit's ammo counter.
    int bulletsLeft() const override { return bulletCount; }
    void spendBullet() override { --bulletCount; }

    const eng::Operations& operations() const override;

private:
    void look();
    void pollRegions();
    void jump();
    void touchFire();
    void touchToggleZoom();
    void fire1();
    void fire2();
    void shootAndShowCount();
    void refuseShot();
    void toggleZoom();
    void showCount();
    void reportMissingParts() const;

    eng::Ref<kits::fpskit::WeaponHandler> gunHanddle;
    eng::Ref<kits::fpskit::FirstPersonController> FPSmotor;
    int lastvalue = 0;
    // The press held in the shoot region was refused already.
    bool touchShotRefused = false;
};
