/*
 * Routes each frame's axes, touch regions and buttons to the first-person controller and weapon
 * handler found in awake(). Both fire controls check for a stopped game and then bulletCount
 * before they reach shootAndShowCount() or refuseShot(); both zoom controls meet in toggleZoom().
 * bulletCount is static, so start() has to refill it for each hunt. References are tested again at
 * each use, so a missing part disables only its own feature.
 */
#include "game/hunting/FPSInputControllerMobile.h"

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/state/Activation.h"
#include "kits/controls/HuntingControls.h"
#include "kits/controls/OnScreenButton.h"
#include "kits/fpskit/CharacterMotor.h"

#include <cmath>
#include <string>

namespace {

using kits::controls::HuntingControls;

constexpr int FramesPerSecond = 60;

// The pause and the dialogs stop the game (time scale 0); under them a shot
// would kill and start the bullet-follow camera, which slows time down from
// 0 and so lets the level run on beneath the panel.
bool gameStopped() {
    return eng::Time::timeScale() <= 0.0f;
}

// The constant exists for its initialiser, which registers the reset as the program loads; a
// static count outlives any one component, so its reset cannot depend on an instance.
const bool registered =
    eng::Statics::registerReset([] { FPSInputControllerMobile::bulletCount = 0; });

} // namespace

void FPSInputControllerMobile::awake() {
    FPSmotor = getComponent<kits::fpskit::FirstPersonController>();
    gunHanddle = getComponent<kits::fpskit::WeaponHandler>();
    kits::fpskit::AmmoCounter::set(this);
    reportMissingParts();
}

void FPSInputControllerMobile::reportMissingParts() const {
    auto missing = [this](std::string_view what) {
        eng::Debug::logError(location() + ": no " + std::string(what) +
                             " on its object; that part of the controls does nothing");
    };
    if (!FPSmotor) {
        missing("FirstPersonController");
    }
    if (!gunHanddle) {
        missing("WeaponHandler");
    }
}

void FPSInputControllerMobile::start() {
    auto unset = [this](std::string_view field) {
        eng::Debug::logError(location() + ": " + std::string(field) +
                             " is not set; what it shows is skipped");
    };
    if (!slider) {
        unset("slider");
    }
    if (!showBullet) {
        unset("showBullet");
    }
    if (!NoBullet) {
        unset("NoBullet");
    }
    if (!bulletButton) {
        unset("bulletButton");
    }
    if (levelBullets < 0) {
        eng::Debug::logError(location() + ": levelBullets " + std::to_string(levelBullets) +
                             " is below 0; the hunt starts with 0 bullets");
    }
    // Read once, here: a level that changes levelBullets has to do so before start(). A value of
    // -3 gives 0 bullets, 10 gives 10.
    bulletCount = levelBullets < 0 ? 0 : levelBullets;

    zoom = false;
    if (eng::Slider* s = slider.get()) {
        s->gameObject().setActive(false);
    }
    eng::Time::setTargetFrameRate(FramesPerSecond);
    showCount();
}

void FPSInputControllerMobile::update() {
    look();
    pollRegions();
    jump();
    touchFire();
    touchToggleZoom();
    if (eng::Slider* s = slider.get()) {
        // Runs after touchToggleZoom(), so a release shows or hides the slider in the same frame;
        // a flip made by fire2() below reaches it in the next.
        s->gameObject().setActive(zoom);
    }
    fire1();
    fire2();
}

void FPSInputControllerMobile::look() {
    if (kits::fpskit::FirstPersonController* motor = FPSmotor.get()) {
        motor->setLookInput({HuntingControls::getAxis(LookX), HuntingControls::getAxis(LookY)});
        motor->move({HuntingControls::getAxis(WalkX), 0.0f, HuntingControls::getAxis(WalkY)});
    }
}

void FPSInputControllerMobile::pollRegions() {
    static_cast<void>(touchAim.OnDragDirection(true));
    static_cast<void>(touchMove.OnTouchDirection(false));
}

void FPSInputControllerMobile::jump() {
    kits::fpskit::FirstPersonController* controller = FPSmotor.get();
    if (controller == nullptr) {
        return;
    }
    if (kits::fpskit::CharacterMotor* motor = controller->motor()) {
        // Written every frame rather than on a press, so letting go of the button also clears it.
        motor->inputJump = eng::Input::getButton(JumpButton);
    }
}

void FPSInputControllerMobile::touchFire() {
    if (!touchShoot.OnTouchPress()) {
        // Cleared before the stopped-game test, so a finger lifted during a pause still ends the
        // refusal. With 0 bullets, a press held for three frames is refused on the first and
        // ignored on the next two.
        touchShotRefused = false;
        return;
    }
    if (gameStopped()) {
        return;
    }
    if (bulletCount > 0) {
        shootAndShowCount();
    } else if (!touchShotRefused) {
        touchShotRefused = true;
        refuseShot();
    }
}

void FPSInputControllerMobile::touchToggleZoom() {
    if (touchZoom.OnTouchRelease()) {
        toggleZoom();
    }
}

// The flag flips even without a weapon handler, so the slider still follows the controls. A zoom
// release and a "Fire2" press in one frame flip it twice and leave it as it was.
void FPSInputControllerMobile::toggleZoom() {
    if (kits::fpskit::WeaponHandler* weapons = gunHanddle.get()) {
        weapons->zoom();
    }
    zoom = !zoom;
}

void FPSInputControllerMobile::fire1() {
    if (!HuntingControls::getButtonDown(FireButton) || gameStopped()) {
        return;
    }
    // getButtonDown() reports a press once, so unlike touchFire() this needs no flag to keep the
    // refusal from repeating.
    if (bulletCount <= 0) {
        refuseShot();
        return;
    }
    shootAndShowCount();
}

// The count is not lowered here: spendBullet() does that when the rifle fires. The text is
// refreshed afterwards so that it shows what is left.
void FPSInputControllerMobile::shootAndShowCount() {
    if (kits::fpskit::WeaponHandler* weapons = gunHanddle.get()) {
        weapons->shoot();
    }
    showCount();
}

// The count is hidden and the notice shown for a while.
void FPSInputControllerMobile::refuseShot() {
    eng::Debug::log(DontShoot);
    if (eng::Text* count = showBullet.get()) {
        count->gameObject().setActive(false);
    }
    setActiveIfAssigned(NoBullet, true);
    invoke<&FPSInputControllerMobile::SetFalse>(NoBulletNoticeSeconds);
}

void FPSInputControllerMobile::fire2() {
    if (HuntingControls::getButtonDown(ZoomButton)) {
        toggleZoom();
    }
}

void FPSInputControllerMobile::showCount() {
    if (eng::Text* count = showBullet.get()) {
        count->text = std::to_string(bulletCount);
    }
}

void FPSInputControllerMobile::SetFalse() {
    setActiveIfAssigned(NoBullet, false);
}

void FPSInputControllerMobile::changeZoom() {
    eng::Slider* s = slider.get();
    if (s == nullptr) {
        eng::Debug::logError(location() + ": changeZoom without a slider; the scope stays");
        return;
    }
    const float value = s->value();
    // Converting NaN or an infinity to int is undefined behaviour, so such a value stops here and
    // lastvalue keeps its old step.
    if (!std::isfinite(value)) {
        eng::Debug::logError(location() + ": the zoom slider's value is not a number; the "
                                          "scope stays");
        return;
    }
    const int a = static_cast<int>(value); // toward zero
    kits::fpskit::WeaponHandler* weapons = gunHanddle.get();
    // The step points from lastvalue toward a, so the loop is sure to land on a. Going from 2 to 5
    // makes three calls with 1, from 5 to 3 two calls with -1, and an equal value none.
    const int step = a < lastvalue ? -1 : 1;
    for (int i = lastvalue; i != a; i += step) {
        if (weapons != nullptr) {
            weapons->zoomAdjust(step);
        }
    }
    lastvalue = a;
}

void FPSInputControllerMobile::ActiveButton() {
    eng::GameObject* button = bulletButton.get();
    kits::controls::OnScreenButton* fire =
        button != nullptr ? button->getComponent<kits::controls::OnScreenButton>() : nullptr;
    if (fire == nullptr) {
        eng::Debug::logError(location() + ": ActiveButton: " +
                             (button == nullptr ? std::string("bulletButton is not set")
                                                : button->path() + " has no OnScreenButton"));
        return;
    }
    fire->setEnabled(true);
}

const eng::Operations& FPSInputControllerMobile::operations() const {
    using Self = FPSInputControllerMobile;
    static const eng::Operations table{
        eng::operation<&Self::SetFalse>(),
        eng::operation<&Self::changeZoom>(),
        eng::operation<&Self::ActiveButton>(),
    };
    return table;
}
