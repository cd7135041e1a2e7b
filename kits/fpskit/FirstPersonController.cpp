/*
 * Stores look and move input as it arrives and turns it into a walker heading, a camera pitch and
 * a world walking direction. Each update turns the view first and then rotates the stored move
 * input by the new yaw, so the walk follows the view within the same frame. Yaw and pitch are kept
 * here as plain angles and written out to the transforms; awake() reads them back once so the
 * first turn starts from the placed pose.
 */
#include "kits/fpskit/FirstPersonController.h"

#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/Time.h"
#include "kits/fpskit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

namespace kits::fpskit {
namespace {

eng::InstanceRef<FirstPersonController>& playerSlot() {
    static eng::InstanceRef<FirstPersonController> slot;
    return slot;
}

// Degrees folded into (-180, 180].
float signedDegrees(float degrees) {
    const float wrapped = eng::math::wrapDegrees(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

// The y scale an object's shapes get: its own times its ancestors'.
float heightScaleOf(const eng::GameObject& object) {
    // Multiplies the local scales up the parent chain: 2 under a parent of 0.5 gives 1. The
    // absolute value at the end keeps a mirrored object's height positive.
    float scale = 1.0f;
    for (const eng::GameObject* o = &object; o != nullptr; o = o->parent()) {
        scale *= o->transform().localScale().y;
    }
    return std::abs(scale);
}

} // namespace

void FirstPersonController::awake() {
    playerSlot() = this;
    yaw_ = eng::math::yawOf(walkerObject().transform().rotation());
    if (eng::GameObject* camera = view.get(); camera != nullptr && camera != &walkerObject()) {
        // Euler x grows downwards while pitch_ grows upwards, hence the minus: a camera at 350
        // degrees folds to -10 and gives a pitch of 10, looking up.
        pitch_ = -signedDegrees(camera->transform().localEulerAngles().x);
    }
}

FirstPersonController* FirstPersonController::player() {
    return playerSlot().get();
}

eng::GameObject& FirstPersonController::walkerObject() const {
    eng::GameObject* own = walker.get();
    return own != nullptr ? *own : gameObject();
}

CharacterMotor* FirstPersonController::motor() const {
    return walkerObject().getComponent<CharacterMotor>();
}

eng::CharacterController* FirstPersonController::capsule() const {
    return walkerObject().getComponent<eng::CharacterController>();
}

float FirstPersonController::capsuleHeight() const {
    const eng::CharacterController* walkerCapsule = capsule();
    if (walkerCapsule == nullptr) {
        return 0.0f;
    }
    return walkerCapsule->height * heightScaleOf(walkerObject());
}

void FirstPersonController::setLookInput(eng::Vec2 input) {
    if (!std::isfinite(input.x) || !std::isfinite(input.y)) {
        eng::Debug::logError(location() + ": look input is not a number; the view stays as it is");
        return;
    }
    lookInput_ = input;
}

void FirstPersonController::move(eng::Vec3 input) {
    if (!std::isfinite(input.x) || !std::isfinite(input.z)) {
        eng::Debug::logError(location() + ": move input is not a number; the walk stays as it is");
        return;
    }
    eng::Vec3 flat(input.x, 0.0f, input.z);
    // Only longer input is shortened, so a half-pushed stick still walks slowly, while (1, 0, 1)
    // becomes about (0.71, 0, 0.71).
    if (glm::length(flat) > 1.0f) {
        flat = glm::normalize(flat);
    }
    moveInput_ = flat;
    // Handed on at once as well as in update(), so the motor has the new direction even if this
    // controller has already updated this frame.
    applyMoveInput();
}

void FirstPersonController::applyMoveInput() {
    if (CharacterMotor* walking = motor()) {
        const eng::Quat heading = eng::math::fromEuler(eng::Vec3(0.0f, yaw_, 0.0f));
        walking->inputMoveDirection = heading * moveInput_;
    }
}

void FirstPersonController::applyPitch() {
    eng::GameObject* camera = view.get();
    if (camera == nullptr || camera == &walkerObject()) {
        return; // pitching the walker would tip its capsule over
    }
    const eng::Vec3 euler = camera->transform().localEulerAngles();
    camera->transform().setLocalEulerAngles(eng::Vec3(-pitch_, euler.y, euler.z));
}

void FirstPersonController::update() {
    // The turn is per frame and not scaled by delta time, so a pause has to be tested for here.
    if (eng::Time::timeScale() > 0.0f && (lookInput_.x != 0.0f || lookInput_.y != 0.0f)) {
        yaw_ = eng::math::wrapDegrees(yaw_ + lookInput_.x * lookSensitivity);
        // std::clamp needs its lower bound first; ordering the two limits keeps the call valid
        // even when minPitch is set above maxPitch.
        pitch_ = std::clamp(pitch_ + lookInput_.y * lookSensitivity, std::min(minPitch, maxPitch),
                            std::max(minPitch, maxPitch));
        walkerObject().transform().setRotation(eng::math::fromEuler(eng::Vec3(0.0f, yaw_, 0.0f)));
        applyPitch();
    }
    applyMoveInput();
}

} // namespace kits::fpskit
