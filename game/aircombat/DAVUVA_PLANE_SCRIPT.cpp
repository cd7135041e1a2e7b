/*
 * Flies a plane from gamepad input, one step per update. start() looks up the cannons, camera rig,
 * animators and sound, and a missing one is reported once and then skipped. Each update() runs the
 * flight steps in a fixed order and then places the camera rig, with the members carrying speeds,
 * toggles and lock-outs from one update to the next. Forward speed is zero or negative, and more
 * negative is faster. A collision puts the plane back at its start, standing still.
 */
#include "game/aircombat/DAVUVA_PLANE_SCRIPT.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::string_view CannonName1 = "DAVUVA CANNON ANIMATED";
constexpr std::string_view CannonName2 = "DAVUVA CANNON ANIMATED (1)";
constexpr std::string_view CameraRigName = "davuva plane main camera parent object";

constexpr std::string_view PitchFloat = "DAVUVA PLANE PITCH FLOAT";
constexpr std::string_view RollFloat = "DAVUVA PLANE ROLL FLOAT";
constexpr std::string_view FlyingFastBool = "DAVUVA PLANE IF FLYING FAST";
constexpr std::string_view WeaponsDoorBool = "DAVUVA PLANE WEAPONS DOOR BOOL";
constexpr std::string_view YawLeftBool = "DAVUVA PLANE YAW LEFT BOOL";
constexpr std::string_view YawRightBool = "DAVUVA PLANE YAW RIGHT BOOL";
constexpr std::string_view ExaustBool = "DAVUVA PLANE EXAUST BOOL";
constexpr std::string_view WheelsBool = "DAVUVA PLANE WHEELS BOOL";
constexpr std::string_view CannonBool = "DAVUVA CANNON BOOL";

const eng::Vec3 StartPosition{203.0f, 55.0f, 180.0f};

constexpr float AnimatorFeedEvery = 0.05f; // seconds
constexpr float RollPerStick = 2.0f;
constexpr float YawRate = 0.2f;
constexpr float DoorLockout = 0.5f;
// Taken off per update, not per second: 0.5 less 0.1 each time falls below zero after about six
// updates.
constexpr float DoorCountdown = 0.1f;
constexpr float ExhaustRise = 0.1f;
constexpr float ExhaustFall = 0.2f;
constexpr float ExhaustTop = 2.0f;
constexpr float ExhaustBottom = 0.1f;
// Rising by 0.1 and falling by 0.2 per update, a full 2.0 passes 1.8, 1.6 and 1.4 and is below
// this mark on the fourth update after release.
constexpr float ExhaustShows = 1.3f;
constexpr float FlyingSpeed = -0.08f; // a flying plane never gets slower
constexpr float BrakeBelow = 0.08f;
constexpr float BrakeStep = 0.0005f;
constexpr float ThrottleStep = 0.001f;
constexpr float Coast = 0.0001f;
constexpr float WheelsLockout = 1.0f;
// Also per update, so a lock-out of 1.0 lasts about 50 updates.
constexpr float WheelsCountdown = 0.02f;
constexpr float DpadPressed = -1.0f;
constexpr float EnginePitchRate = 0.8f; // per second
constexpr float EnginePitchTop = 2.1f;
constexpr float EnginePitchIdle = 1.5f;
constexpr float CameraOrbit = 179.0f; // degrees at full deflection

// Equality written with two comparisons. A NaN would count as the same as any number, but the
// values tested here come through axis(), which turns NaN into 0.
bool same(float a, float b) {
    return !(a < b) && !(b < a);
}
} // namespace

void DAVUVA_PLANE_SCRIPT::start() {
    findParts();
}

void DAVUVA_PLANE_SCRIPT::findParts() {
    davuvacannon1 = eng::GameObject::find(CannonName1);
    davuvacannon2 = eng::GameObject::find(CannonName2);
    plane_camera_parent = eng::GameObject::find(CameraRigName);
    if (eng::GameObject* cannon = davuvacannon1.get()) {
        davuvacannonanim1 = cannon->getComponentInParent<eng::Animator>();
    }
    if (eng::GameObject* cannon = davuvacannon2.get()) {
        davuvacannonanim2 = cannon->getComponentInParent<eng::Animator>();
    }
    anim = gameObject().getComponentInChildren<eng::Animator>();
    plane_audio = getComponent<eng::AudioSource>();

    // Reports a missing part under a key of its own; flight goes on, as the later steps test each
    // reference before using it.
    const auto need = [this](bool present, std::string_view what, const std::string& fault) {
        if (!present) {
            reportOnce(what, fault);
        }
    };
    need(davuvacannon1.get() != nullptr, CannonName1,
         "no object named '" + std::string(CannonName1) + "'; its cannon stays still");
    need(davuvacannon2.get() != nullptr, CannonName2,
         "no object named '" + std::string(CannonName2) + "'; its cannon stays still");
    need(plane_camera_parent.get() != nullptr, CameraRigName,
         "no object named '" + std::string(CameraRigName) + "'; the camera does not follow");
    // The animator is only missed when its cannon exists, so an absent cannon gives one error and
    // not two.
    need(davuvacannon1.get() == nullptr || davuvacannonanim1.get() != nullptr, "cannon1 animator",
         "'" + std::string(CannonName1) + "' has no Animator on it or above it");
    need(davuvacannon2.get() == nullptr || davuvacannonanim2.get() != nullptr, "cannon2 animator",
         "'" + std::string(CannonName2) + "' has no Animator on it or above it");
    need(anim.get() != nullptr, "anim", "the plane has no Animator on it or below it");
    need(plane_audio.get() != nullptr, "plane_audio",
         "the plane has no AudioSource; the engine stays silent");
}

// While time stands still (a paused game) nothing of the flight changes: the
// plane neither turns nor moves, its speed does not coast away, the toggles
// and lock-outs wait, and the camera stays where it is. Inputs given
// meanwhile are not read.
void DAVUVA_PLANE_SCRIPT::update() {
    if (eng::Time::timeScale() < eng::math::epsilon) {
        return;
    }
    flightStep();
    cameraStep();
}

// The order carries meaning. turn() uses the stick and yaw of the previous update, weaponsToggle()
// runs before weaponsDoor() so that a press acts at once, move() limits the speed before
// throttle() judges it, and engineSound() reads the is_accelerating that throttle() has just set.
void DAVUVA_PLANE_SCRIPT::flightStep() {
    turn();
    readStick();
    feedAnimator();
    weaponsToggle();
    weaponsDoor();
    yaw();
    exhaust();
    move();
    throttle();
    wheelsToggle();
    engineSound();
}

void DAVUVA_PLANE_SCRIPT::turn() {
    // Roll turns about x, yaw about y and pitch about z, in the plane's own axes.
    transform().rotate({roll_speed, yaw_speed, pitch_speed}, eng::Space::Self);
}

void DAVUVA_PLANE_SCRIPT::readStick() {
    horizontalaxis_pos = axis(HorizontalAxis);
    verticalaxis_pos = axis(VerticalAxis);
    pitch_speed = verticalaxis_pos;
    gyroX = verticalaxis_pos;
    gyroY = horizontalaxis_pos;
    roll_speed = RollPerStick * horizontalaxis_pos;
}

void DAVUVA_PLANE_SCRIPT::feedAnimator() {
    // Collects scaled time until it exceeds 0.05 s: with updates of 0.02 s, the third one (0.06)
    // feeds the animator. The excess is dropped by the reset to zero.
    gyrotiming += eng::Time::deltaTime();
    if (gyrotiming <= AnimatorFeedEvery) {
        return;
    }
    setFloat(PitchFloat, gyroX);
    setFloat(RollFloat, gyroY);
    // Speeds are negative, so "at most stall_speed" means at least that fast.
    setBool(anim.get(), FlyingFastBool, forward_speed <= stall_speed);
    gyroX = std::clamp(gyroX, -1.0f, 1.0f);
    gyroY = std::clamp(gyroY, -1.0f, 1.0f);
    gyrotiming = 0.0f;
}

void DAVUVA_PLANE_SCRIPT::weaponsToggle() {
    // One press flips the state once; the button must be seen released before the next press
    // counts.
    if (eng::Input::getButtonDown(XButton) && xbutton_ready) {
        xbutton_ready = false;
        xbutton_current = xbutton_current == 0 ? 1 : 0;
    }
    if (!eng::Input::getButton(XButton)) {
        xbutton_ready = true;
    }
}

void DAVUVA_PLANE_SCRIPT::weaponsDoor() {
    delaytime_forcannonweapondoor -= DoorCountdown;
    if (!eng::Input::getButton(XButton)) {
        return;
    }
    if (xbutton_current == 1) {
        setCannons(true);
        // Renewed on every update X is held in the open state, so the lock-out runs from the last
        // of them. Closing then needs X held at a moment when the lock-out has run below zero.
        delaytime_forcannonweapondoor = DoorLockout;
    } else if (delaytime_forcannonweapondoor < 0.0f) {
        setCannons(false);
        delaytime_forcannonweapondoor = 0.0f;
    }
}

void DAVUVA_PLANE_SCRIPT::setCannons(bool open) {
    setBool(anim.get(), WeaponsDoorBool, open);
    setBool(davuvacannonanim1.get(), CannonBool, open);
    setBool(davuvacannonanim2.get(), CannonBool, open);
}

// The right bumper wins when both are held.
void DAVUVA_PLANE_SCRIPT::yaw() {
    const bool left = eng::Input::getButton(LeftBumper);
    const bool right = eng::Input::getButton(RightBumper);
    setBool(anim.get(), YawLeftBool, left);
    if (left) {
        yaw_speed = -YawRate;
    }
    setBool(anim.get(), YawRightBool, right);
    // Tested after the left bumper so that its rate overwrites the left one; with both held, both
    // animator flags are still set.
    if (right) {
        yaw_speed = YawRate;
    }
    if (!left && !right) {
        yaw_speed = 0.0f;
    }
}

void DAVUVA_PLANE_SCRIPT::exhaust() {
    if (eng::Input::getButton(YButton)) {
        if (exaustfloat < ExhaustTop) {
            exaustfloat += ExhaustRise;
        }
    } else if (exaustfloat > ExhaustBottom) {
        exaustfloat -= ExhaustFall;
    }
    // At exactly the threshold neither branch runs and the animator keeps its last state.
    if (exaustfloat > ExhaustShows) {
        setBool(anim.get(), ExaustBool, true);
    } else if (exaustfloat < ExhaustShows) {
        setBool(anim.get(), ExaustBool, false);
    }
}

// The speed is held inside its envelope before the plane moves, so a plane
// braking at its floor never slips backward.
void DAVUVA_PLANE_SCRIPT::move() {
    // forward_constant is an acceleration per second, while forward_speed is the distance of one
    // update.
    forward_speed += forward_constant * eng::Time::deltaTime();
    // Passing -0.08 marks the plane as flying until reset_plane(). From then on a slower speed is
    // pulled back: -0.0799 after coasting becomes -0.08 again.
    if (forward_speed < FlyingSpeed) {
        is_flying = true;
    } else if (is_flying) {
        forward_speed = FlyingSpeed;
    }
    // max_speed is the lower bound, as faster is more negative.
    if (forward_speed < max_speed) {
        forward_speed = max_speed;
    }
    if (forward_speed > 0.0f) {
        forward_speed = 0.0f;
    }
    // The sign is turned here so that a negative speed moves the plane forward.
    transform().translate(localForward() * -forward_speed, eng::Space::Self);
}

// The slowest the plane may go: standing on the ground, or the flying speed.
float DAVUVA_PLANE_SCRIPT::speedFloor() const {
    return is_flying ? FlyingSpeed : 0.0f;
}

// Braking builds up only while there is speed left to lose.
void DAVUVA_PLANE_SCRIPT::throttle() {
    const bool brake = eng::Input::getButton(AButton);
    const bool accelerate = eng::Input::getButton(YButton);
    if (brake && forward_speed < BrakeBelow) {
        is_accelerating = false;
        // At the floor the acceleration stops growing; otherwise a long brake would pile up a
        // value that Y must first work off.
        if (forward_speed < speedFloor()) {
            forward_constant += BrakeStep;
        }
    }
    if (accelerate && forward_speed > max_speed) {
        is_accelerating = true;
        forward_constant -= ThrottleStep;
    }
    if (!brake && !accelerate) {
        is_accelerating = false;
        // Only releasing both buttons clears the acceleration; going straight from Y to A starts
        // braking from the value Y has built up.
        forward_constant = 0.0f;
        if (forward_speed < 0.0f) {
            forward_speed = std::min(forward_speed + Coast, 0.0f);
        }
    }
}

void DAVUVA_PLANE_SCRIPT::wheelsToggle() {
    dpad_down_current = axis(DpadDownAxis);
    if (dpad_down_delaytime > 0.0f) {
        dpad_down_delaytime -= WheelsCountdown;
    }
    // Ready again only once the lock-out is over and the axis is back at 0, so a pad held down
    // toggles once.
    if (dpad_down_delaytime <= 0.0f && same(dpad_down_current, 0.0f)) {
        dpad_down_ready = true;
    }
    // Only a full -1 counts as pressed; a partial deflection neither toggles nor makes ready.
    if (!same(dpad_down_current, DpadPressed) || !dpad_down_ready) {
        return;
    }
    if (dpad_down_select == 0) {
        setBool(anim.get(), WheelsBool, false);
        dpad_down_select = 1;
    } else {
        setBool(anim.get(), WheelsBool, true);
        dpad_down_select = 0;
    }
    dpad_down_ready = false;
    dpad_down_delaytime = WheelsLockout;
}

void DAVUVA_PLANE_SCRIPT::engineSound() {
    if (eng::AudioSource* audio = plane_audio.get()) {
        // The stored pitch is offset by one: between idle 1.5 and top 2.1 the source plays at 2.5
        // to 3.1.
        audio->pitch = plane_enginesound_pitch + 1.0f;
        audio->volume = plane_pitch_volume;
    }
    // On the ground the stored pitch stays as it is, also after a reset.
    if (!is_flying) {
        return;
    }
    // 0.8 per second takes 0.75 s from idle to top. The limits are tested before the step, so the
    // pitch can pass them by up to one step.
    const float step = EnginePitchRate * eng::Time::deltaTime();
    if (is_accelerating) {
        if (plane_enginesound_pitch < EnginePitchTop) {
            plane_enginesound_pitch += step;
        }
    } else if (plane_enginesound_pitch > EnginePitchIdle) {
        plane_enginesound_pitch -= step;
    }
}

void DAVUVA_PLANE_SCRIPT::cameraStep() {
    camera_multiplier = CameraOrbit;
    // Half deflection swings the rig by 89.5 degrees, and a centred stick brings it straight back
    // behind the plane's own angles.
    right_stick_horizontal = camera_multiplier * axis(HorizontalRightStick);
    right_stick_vertical = camera_multiplier * axis(VerticalRightStick);
    eng::GameObject* rig = plane_camera_parent.get();
    if (rig == nullptr) {
        return;
    }
    temp = transform().localPosition();
    const eng::Vec3 angles = transform().eulerAngles();
    plane_rot_X = angles.x;
    plane_rot_Y = angles.y;
    plane_rot_Z = angles.z;
    rig->transform().setPosition(temp);
    rig->transform().setEulerAngles(
        {plane_rot_X, plane_rot_Y + right_stick_horizontal, plane_rot_Z + right_stick_vertical});
}

void DAVUVA_PLANE_SCRIPT::onCollisionEnter(eng::Collision& /*collision*/) {
    eng::RigidBody* body = getComponent<eng::RigidBody>();
    if (body != nullptr) {
        // The body is kinematic only while the plane is being put back; a plane without a body is
        // reset all the same.
        body->isKinematic = true;
    }
    reset_plane();
    if (body != nullptr) {
        body->isKinematic = false;
    }
}

void DAVUVA_PLANE_SCRIPT::reset_plane() {
    // Cleared together with the speed: were the plane still marked as flying, the next move()
    // would pull the speed from 0 back to -0.08.
    is_flying = false;
    forward_speed = 0.0f;
    transform().setPosition(StartPosition);
    transform().setEulerAngles({0.0f, 0.0f, 0.0f});
}

// An axis that is not a number reads as centred, reported once per axis.
float DAVUVA_PLANE_SCRIPT::axis(std::string_view name) {
    const float value = eng::Input::getAxisRaw(name);
    // Infinities are caught as well as NaN. Either would spread through the speeds into the
    // plane's rotation and the camera angles.
    if (std::isfinite(value)) {
        return value;
    }
    reportOnce(name, "axis '" + std::string(name) + "' reads " + std::to_string(value) +
                         ", not a number; it counts as centred");
    return 0.0f;
}

void DAVUVA_PLANE_SCRIPT::setBool(eng::Animator* animator, std::string_view name, bool value) {
    if (animator != nullptr) {
        animator->setBool(name, value);
    }
}

void DAVUVA_PLANE_SCRIPT::setFloat(std::string_view name, float value) {
    if (eng::Animator* animator = anim.get()) {
        animator->setFloat(name, value);
    }
}

void DAVUVA_PLANE_SCRIPT::reportOnce(std::string_view what, const std::string& fault) {
    // Keyed by `what`, not by the message, so an axis that fails on every update logs one line
    // even if its reading changes.
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) {
        return;
    }
    reported_.emplace_back(what);
    eng::Debug::logError(location() + ": " + fault);
}

const eng::Operations& DAVUVA_PLANE_SCRIPT::operations() const {
    using Self = DAVUVA_PLANE_SCRIPT;
    // Built on the first call and shared by all planes.
    static const eng::Operations table{
        eng::operation<&Self::reset_plane>(),
    };
    return table;
}
