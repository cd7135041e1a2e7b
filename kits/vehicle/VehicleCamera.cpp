/*
 * Places the camera rig once a frame from a followed object and a mode number. Public calls only
 * change stored state: the target, the mode and the orbit angles with their timer. update then
 * ages the timer and may ease the orbit back, and lateUpdate reads the result and writes the
 * transform through place, unless a showcase camera on the same object has taken over. The
 * cinematic mode alone carries a placement from frame to frame, guarded by a flag that a new
 * target or mode clears.
 */
#include "kits/vehicle/VehicleCamera.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/vehicle/ShowcaseCamera.h"
#include "kits/vehicle/VehicleCameraSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kits::vehicle {
namespace {

// Yaw of a transform's forward, degrees about the vertical.
float headingOf(const eng::Transform& t) {
    const eng::Vec3 f = t.forward();
    // Pointing straight up or down, the forward has no horizontal part to take a yaw from, so the
    // Euler yaw stands in.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) {
        return t.eulerAngles().y;
    }
    return glm::degrees(std::atan2(f.x, f.z));
}

// Moves an angle toward 0 by at most `step` degrees, the short way round.
float towardZero(float degrees, float step) {
    // fmod keeps the sign and leaves a value inside -360..360, which the branches fold to
    // -180..180: 270 becomes -90, and a step of 10 then gives -80.
    float signedAngle = std::fmod(degrees, 360.0f);
    if (signedAngle > 180.0f) {
        signedAngle -= 360.0f;
    } else if (signedAngle < -180.0f) {
        signedAngle += 360.0f;
    }
    // Landing exactly on 0 keeps the angle from overshooting and swinging about it.
    if (std::abs(signedAngle) <= step) {
        return 0.0f;
    }
    return signedAngle - std::copysign(step, signedAngle);
}

} // namespace

void VehicleCamera::setTarget(eng::GameObject& vehicle) {
    target_ = vehicle;
    // Makes the cinematic view take a new spot by this target, even if the old spot is still in
    // range.
    cinematicPlaced_ = false;
    if (vehicle.getComponent<VehicleCameraSettings>() == nullptr) {
        eng::Debug::logWarning("VehicleCamera on '" + gameObject().path() + "': target '" +
                               vehicle.path() +
                               "' has no VehicleCameraSettings; using distance 10 and height 3");
    }
}

void VehicleCamera::removeTarget() {
    target_ = nullptr;
}

void VehicleCamera::changeCamera(int mode) {
    if (mode < 0 || mode >= modeCount) {
        eng::Debug::logError("VehicleCamera on '" + gameObject().path() + "': no camera mode " +
                             std::to_string(mode) + " (modes are 0 to " +
                             std::to_string(modeCount - 1) + ")");
        return;
    }
    mode_ = mode;
    // Cleared even when the mode is unchanged, so choosing cinematic again moves the camera to a
    // fresh spot.
    cinematicPlaced_ = false;
}

void VehicleCamera::setOrbitPosition(float x, float y) {
    orbitX_ = x;
    orbitY_ = y;
    orbitTimer_ = 0.0f;
}

void VehicleCamera::update() {
    const float dt = eng::Time::deltaTime();
    // Counts with orbitReturn off too, so switching it on late can start the return at once.
    orbitTimer_ += dt;
    if (orbitReturn && orbitTimer_ > orbitReturnDelay) {
        returnOrbit(dt);
    }
}

void VehicleCamera::lateUpdate() {
    const eng::GameObject* followed = target_.get();
    if (followed == nullptr || showcaseTakesOver()) {
        return;
    }
    place(followed->transform());
}

bool VehicleCamera::showcaseTakesOver() const {
    // Looked up afresh each time, so enabling or disabling the showcase camera takes effect
    // without telling this class.
    const ShowcaseCamera* showcase = getComponent<ShowcaseCamera>();
    return showcase != nullptr && showcase->isActiveAndEnabled() && showcase->target;
}

void VehicleCamera::place(const eng::Transform& followed) {
    switch (mode_) {
    case ThirdPerson:
        placeThirdPerson(followed);
        break;
    case FirstPerson:
        placeInTargetFrame(followed, firstPersonOffset);
        break;
    case Wheel:
        placeInTargetFrame(followed, wheelOffset);
        break;
    case Fixed:
        // Only the rotation is written, so the rig keeps its position from the previous mode.
        lookAt(followed.position());
        break;
    case Cinematic:
        placeCinematic(followed);
        break;
    case Top:
        transform().setPosition(followed.position() + eng::Vec3(0.0f, topHeight, 0.0f));
        transform().setRotation(eng::math::fromEuler(eng::Vec3(90.0f, headingOf(followed), 0.0f)));
        break;
    default:
        break;
    }
}

// Behind by the distance and above by the height, turned round the target by
// the orbit angles; the view tilts down by the pitch (and the vertical orbit).
void VehicleCamera::placeThirdPerson(const eng::Transform& followed) {
    // These fallbacks are the numbers quoted in setTarget's warning; change them together.
    float distance = 10.0f;
    float height = 3.0f;
    if (const auto* settings = followed.gameObject().getComponent<VehicleCameraSettings>()) {
        distance = settings->distance;
        height = settings->height;
    }
    const float yaw = headingOf(followed) + orbitX_;
    const eng::Quat orbit = eng::math::fromEuler(eng::Vec3(orbitY_, yaw, 0.0f));
    // The height is added after the orbit turn, so it stays vertical. With distance 10, height 3
    // and a vertical orbit of 30, the camera is 8.66 back and 5 + 3 = 8 up.
    const eng::Vec3 offset =
        orbit * eng::Vec3(0.0f, 0.0f, -distance) + eng::Vec3(0.0f, height, 0.0f);
    transform().setPosition(followed.position() + offset);
    transform().setRotation(eng::math::fromEuler(eng::Vec3(tpsPitchAngle + orbitY_, yaw, 0.0f)));
}

void VehicleCamera::placeInTargetFrame(const eng::Transform& followed, eng::Vec3 offset) {
    transform().setPosition(followed.transformPoint(offset));
    transform().setRotation(followed.rotation());
}

// Stands ahead of the target and off to its side, and waits there for it to
// pass; once it is out of range, moves ahead again.
void VehicleCamera::placeCinematic(const eng::Transform& followed) {
    const eng::Vec3 at = followed.position();
    // With a range of 30 the new spot is 15 ahead, 7.5 aside and 2 up, about 16.9 from the target,
    // so it holds until the target has driven well past.
    if (!cinematicPlaced_ || glm::length(transform().position() - at) > cinematicRange) {
        const eng::Vec3 ahead = followed.forward() * (cinematicRange * 0.5f);
        const eng::Vec3 aside = followed.right() * (cinematicRange * 0.25f);
        transform().setPosition(at + ahead + aside + eng::Vec3(0.0f, 2.0f, 0.0f));
        cinematicPlaced_ = true;
    }
    lookAt(at);
}

void VehicleCamera::lookAt(eng::Vec3 point) {
    // Standing on the point leaves no direction to look along, so the rotation is kept.
    if (glm::length(point - transform().position()) > 1e-4f) {
        transform().lookAt(point);
    }
}

void VehicleCamera::returnOrbit(float dt) {
    // A negative speed counts as 0, so the orbit cannot be driven away from its rest position.
    const float step = std::max(0.0f, orbitReturnSpeed) * dt;
    orbitX_ = towardZero(orbitX_, step);
    orbitY_ = towardZero(orbitY_, step);
}

const eng::Operations& VehicleCamera::operations() const {
    static const eng::Operations table{
        eng::operation<&VehicleCamera::removeTarget>(),
        eng::operation<&VehicleCamera::changeCamera>(),
        eng::operation<&VehicleCamera::setOrbitPosition>(),
    };
    return table;
}

} // namespace kits::vehicle
