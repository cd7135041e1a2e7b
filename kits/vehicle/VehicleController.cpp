#include "kits/vehicle/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kits::vehicle {
namespace {

// The vehicles in the order they were given control, oldest first.
std::vector<eng::Ref<VehicleController>>& controlOrder() {
    static std::vector<eng::Ref<VehicleController>> order;
    return order;
}

const bool registered = eng::Statics::registerReset([] { controlOrder().clear(); });

constexpr eng::Vec3 defaultBodySize{2.0f, 1.5f, 4.0f};
// How far inside the body's outline the probes and the path rays run, so that
// they start inside its own collider.
constexpr float insideOutline = 0.9f;
// How far above the step height the wheel probes start.
constexpr float probeClearance = 0.05f;
// Surfaces facing up more than this are ground to drive on, not walls.
constexpr float walkableNormalY = 0.7f;
// Own colliders a ray may cross before it gives up, and how far inside one it
// goes on from.
constexpr int maxOwnCrossings = 4;
constexpr float ownPartSkip = 1e-3f;
// How far the front may press into what it meets, so the two touch and
// raise their collision hooks.
constexpr float contactDepth = 0.01f;
// The share of the full engine volume heard at a crawl.
constexpr float crawlVolume = 0.25f;

float moveToward(float value, float target, float step) {
    if (std::abs(target - value) <= step) {
        return target;
    }
    return value + std::copysign(step, target - value);
}

// An Euler angle read back in [0, 360) as -180..180.
float signedDegrees(float degrees) {
    const float wrapped = eng::math::wrapDegrees(degrees);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

float headingOf(const eng::Transform& t) {
    const eng::Vec3 f = t.forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) {
        return t.eulerAngles().y;
    }
    return glm::degrees(std::atan2(f.x, f.z));
}

} // namespace

void VehicleController::setCanControl(bool can) {
    canControl_ = can;
    if (can) {
        giveControl();
    }
}

void VehicleController::killOrStartEngine() {
    engineRunning_ = !engineRunning_;
}

float VehicleController::speed() const {
    return std::abs(forwardSpeed_);
}

// The engine is heard while it runs and the machine moves, and time runs.
bool VehicleController::engineHeard() const {
    return engineRunning_ && forwardSpeed_ != 0.0f && eng::Time::timeScale() > 0.0f;
}

float VehicleController::speedRatio() const {
    const float top = std::max(maxspeed, 1e-3f);
    return std::min(1.0f, speed() / top);
}

float VehicleController::engineSoundVolume() const {
    if (!engineHeard()) {
        return 0.0f;
    }
    return maxEngineSoundVolume * (crawlVolume + (1.0f - crawlVolume) * speedRatio());
}

float VehicleController::engineSoundPitch() const {
    if (!engineHeard()) {
        return 1.0f;
    }
    return 1.0f + (maxEngineSoundPitch - 1.0f) * speedRatio();
}

VehicleController* VehicleController::activePlayerVehicle() {
    const auto& order = controlOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        VehicleController* vehicle = it->get();
        if (vehicle != nullptr && vehicle->canControl_ && vehicle->isActiveAndEnabled()) {
            return vehicle;
        }
    }
    return nullptr;
}

void VehicleController::awake() {
    ensureKinematicBody();
    if (canControl_) {
        giveControl();
    }
}

void VehicleController::start() {
    takeBodySize();
}

void VehicleController::fixedUpdate() {
    const float dt = eng::Time::deltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const Pedals pedals = readPedals();
    updateSpeed(pedals, dt);

    eng::Transform& own = transform();
    const eng::Vec3 tilt = own.eulerAngles();
    const float heading = headingOf(own) + pedals.steer * turnDegreesPerUnit * forwardSpeed_ * dt;
    const eng::Quat pose =
        eng::math::fromEuler(eng::Vec3(signedDegrees(tilt.x), heading, signedDegrees(tilt.z)));

    float step = forwardSpeed_ * dt;
    if (step != 0.0f) {
        const float clear = clearDistanceAhead(pose, std::abs(step));
        if (clear < std::abs(step)) {
            // Up against something solid: as far as it, then standing.
            step = std::copysign(clear, step);
            forwardSpeed_ = 0.0f;
        }
    }
    followGround(own.position() + pose * eng::Vec3(0.0f, 0.0f, step), heading);
}

// Every frame, so the sound also stops when time is frozen.
void VehicleController::update() {
    updateEngineSound();
}

void VehicleController::onDisable() {
    if (eng::AudioSource* sound = engineSound.get(); sound != nullptr && sound->isPlaying()) {
        sound->stop();
    }
}

VehicleController::Pedals VehicleController::readPedals() {
    if (!canControl_ || !engineRunning_) {
        return Pedals{0.0f, 0.0f, 1.0f};
    }
    return Pedals{readAxis(throttleAxis), readAxis(steerAxis), std::max(0.0f, readAxis(brakeAxis))};
}

float VehicleController::readAxis(std::string_view axis) {
    const DrivingControls* pedals = controls.get();
    const float value = pedals != nullptr ? pedals->axis(axis) : 0.0f;
    if (std::isfinite(value)) {
        return std::clamp(value, -1.0f, 1.0f);
    }
    if (!badAxisReported_) {
        badAxisReported_ = true;
        eng::Debug::logError("VehicleController on '" + gameObject().path() + "': axis \"" +
                             std::string(axis) + "\" is not a number; read as 0");
    }
    return 0.0f;
}

// Throttle against the motion brakes before it reverses; no throttle rolls to
// a stop; the brakes come on top of either.
void VehicleController::updateSpeed(const Pedals& pedals, float dt) {
    float v = forwardSpeed_;
    if (pedals.throttle != 0.0f && v * pedals.throttle < 0.0f) {
        const float stopping = std::max(acceleration, brakeDeceleration(1.0f));
        v = moveToward(v, 0.0f, stopping * std::abs(pedals.throttle) * dt);
    } else if (pedals.throttle != 0.0f) {
        v += pedals.throttle * acceleration * dt;
    } else {
        v = moveToward(v, 0.0f, rollingDeceleration * dt);
    }
    v = moveToward(v, 0.0f, brakeDeceleration(pedals.brake) * dt);
    const float top = std::max(0.0f, maxspeed);
    forwardSpeed_ = std::clamp(v, -top, top);
}

float VehicleController::brakeDeceleration(float pedal) const {
    const float torque = std::max(0.0f, brakeTorque) * brakeDecelerationPerTorque;
    return torque * (pedal + std::max(0.0f, brakeInput));
}

// How far the body may go along its heading (reversing: backwards) before its
// front meets something solid: rays from inside the body at two heights and
// three places across it.
float VehicleController::clearDistanceAhead(eng::Quat pose, float distance) const {
    const float halfLength = bodySize.z * 0.5f;
    const float halfWidth = bodySize.x * 0.5f * insideOutline;
    const float low = stepHeight + probeClearance;
    const std::array<float, 2> heights{low, std::max(low, bodySize.y * 0.75f)};
    const std::array<float, 3> across{-halfWidth, 0.0f, halfWidth};
    const eng::Vec3 way = pose * eng::Vec3(0.0f, 0.0f, forwardSpeed_ < 0.0f ? -1.0f : 1.0f);
    const eng::Vec3 base = transform().position();
    float clear = distance;
    for (float h : heights) {
        for (float x : across) {
            Contact hit;
            const eng::Vec3 origin = base + pose * eng::Vec3(x, h, 0.0f);
            if (castRay(origin, way, halfLength + distance, hit) &&
                hit.normal.y <= walkableNormalY) {
                clear = std::min(clear, std::max(0.0f, hit.distance - halfLength + contactDepth));
            }
        }
    }
    return clear;
}

// Puts the body on the ground under `position`: its height is the mean of what
// the four wheel probes find, its pitch and roll come from their differences.
// A probe that finds nothing counts as level with the body.
void VehicleController::followGround(eng::Vec3 position, float heading) {
    const eng::Quat yaw = eng::math::fromEuler(eng::Vec3(0.0f, heading, 0.0f));
    const float halfWidth = bodySize.x * 0.5f * insideOutline;
    const float halfLength = bodySize.z * 0.5f * insideOutline;
    const float start = stepHeight + probeClearance;
    // Front left, front right, rear left, rear right.
    const std::array<eng::Vec2, 4> corners{
        eng::Vec2(-halfWidth, halfLength), eng::Vec2(halfWidth, halfLength),
        eng::Vec2(-halfWidth, -halfLength), eng::Vec2(halfWidth, -halfLength)};
    std::array<float, 4> ground{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const eng::Vec3 wheel = position + yaw * eng::Vec3(corners[i].x, 0.0f, corners[i].y);
        Contact hit;
        const bool found = castRay(wheel + eng::Vec3(0.0f, start, 0.0f),
                                   eng::Vec3(0.0f, -1.0f, 0.0f), start + maxDrop, hit);
        ground[i] = found ? hit.point.y : position.y;
    }
    const float front = (ground[0] + ground[1]) * 0.5f;
    const float rear = (ground[2] + ground[3]) * 0.5f;
    const float left = (ground[0] + ground[2]) * 0.5f;
    const float right = (ground[1] + ground[3]) * 0.5f;
    const float pitch = glm::degrees(std::atan2(rear - front, 2.0f * halfLength));
    const float roll = glm::degrees(std::atan2(right - left, 2.0f * halfWidth));
    position.y = (front + rear) * 0.5f;
    transform().setPosition(position);
    transform().setRotation(eng::math::fromEuler(eng::Vec3(pitch, heading, roll)));
}

// The nearest hit along the ray that is not one of the machine's own parts.
// A ray starting inside a collider does not hit it, so after an own part it
// goes on from just inside that part.
bool VehicleController::castRay(eng::Vec3 origin, eng::Vec3 direction, float maxDistance,
                                Contact& found) const {
    float travelled = 0.0f;
    for (int crossing = 0; crossing <= maxOwnCrossings && travelled < maxDistance; ++crossing) {
        eng::RaycastHit hit;
        if (!eng::Physics::raycast(origin, direction, hit, maxDistance - travelled, layerMask)) {
            return false;
        }
        if (hit.collider == nullptr || !isOwn(hit.collider->gameObject())) {
            found = Contact{hit.point, hit.normal, travelled + hit.distance};
            return true;
        }
        const float onward = hit.distance + ownPartSkip;
        travelled += onward;
        origin += direction * onward;
    }
    return false;
}

bool VehicleController::isOwn(const eng::GameObject& other) const {
    for (const eng::GameObject* o = &other; o != nullptr; o = o->parent()) {
        if (o == &gameObject()) {
            return true;
        }
    }
    return false;
}

void VehicleController::updateEngineSound() const {
    eng::AudioSource* sound = engineSound.get();
    if (sound == nullptr) {
        return;
    }
    sound->volume = engineSoundVolume();
    sound->pitch = engineSoundPitch();
    const bool heard = engineHeard();
    if (heard && !sound->isPlaying()) {
        sound->play();
    } else if (!heard && sound->isPlaying()) {
        sound->stop();
    }
}

// Left at zero, the size comes from the machine's own box collider.
void VehicleController::takeBodySize() {
    if (bodySize.x > 0.0f && bodySize.y > 0.0f && bodySize.z > 0.0f) {
        return;
    }
    const eng::Vec3 scale = glm::abs(transform().localScale());
    for (const eng::BoxCollider* box : gameObject().getComponents<eng::BoxCollider>()) {
        const eng::Vec3 size = glm::abs(box->size) * scale;
        if (!box->isTrigger && size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) {
            bodySize = size;
            return;
        }
    }
    bodySize = defaultBodySize;
}

// The controller moves the machine itself: its body follows the transform.
void VehicleController::ensureKinematicBody() {
    eng::RigidBody* body = getComponent<eng::RigidBody>();
    if (body == nullptr) {
        body = &gameObject().addComponent<eng::RigidBody>();
    }
    body->isKinematic = true;
    body->useGravity = false;
}

void VehicleController::giveControl() {
    auto& order = controlOrder();
    std::erase_if(order, [this](const eng::Ref<VehicleController>& entry) {
        const VehicleController* vehicle = entry.get();
        return vehicle == nullptr || vehicle == this;
    });
    order.emplace_back(this);
}

const eng::Operations& VehicleController::operations() const {
    static const eng::Operations table{
        eng::operation<&VehicleController::setCanControl>(),
        eng::operation<&VehicleController::killOrStartEngine>(),
    };
    return table;
}

} // namespace kits::vehicle
