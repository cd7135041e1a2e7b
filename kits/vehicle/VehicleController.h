#pragma once
// Stand-in for the vehicle package's controller, on a machine's root object.
//
// The machine is a kinematic body: each physics step it reads the named axes
// "Drive Throttle", "Drive Steer" and "Drive Brake" (-1..1) through its
// on-screen driving controls (`controls`), turns them into a forward speed
// along its heading and moves its transform. The axes reach it only that way:
// with its controls hidden, or none assigned, it reads 0 on every axis, so it
// rolls to a stop and does not steer. Its speed is bounded by `maxspeed` both
// ways; braking (the brake axis, scaled by `brakeTorque`, plus the holding
// brake `brakeInput`) slows it harder than rolling does. Steering turns the
// heading in proportion to the speed, so a machine at rest does not turn on
// the spot.
//
// It follows the ground: four downward rays from a little above its wheels
// (the corners of `bodySize`) give the height and the tilt. It is stopped by
// solid colliders ahead: rays along its path, as far as it would move this
// step, stop it at the first hit. Its own colliders never count: the rays
// start inside them, and any other own collider they meet is skipped. A
// step lower than `stepHeight` is driven over; a higher one stops it. Hits
// whose surface faces up (a slope) are ground, not walls.
//
// Not controlled (setCanControl(false)) or with its engine off, it ignores
// the axes and brakes to a stop. Engines run from creation; control is given
// at creation too, so the machine made last is the active player vehicle
// until another is given control or it loses it.
//
// Its engine sound (`engineSound`, when set) plays only while the engine runs
// and the machine moves (and time runs): louder and higher the faster it goes,
// up to maxEngineSoundVolume and maxEngineSoundPitch at top speed. Standing,
// frozen or with the engine off it is stopped and its volume is 0.
//
// A RigidBody is added to the object when it has none; the body is made
// kinematic and gravity-free, since this controller moves it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "kits/vehicle/DrivingControls.h"

#include <string_view>

namespace kits::vehicle {

class VehicleController : public eng::BehaviourOf<VehicleController> {
public:
    static constexpr std::string_view throttleAxis = "Drive Throttle";
    static constexpr std::string_view steerAxis = "Drive Steer";
    static constexpr std::string_view brakeAxis = "Drive Brake";

    float maxspeed = 30.0f; // units a second
    float brakeTorque = 500.0f;
    float brakeInput = 0.0f; // a holding brake on top of the pedal; 0 is off
    float maxEngineSoundVolume = 1.0f;
    float maxEngineSoundPitch = 1.5f; // at top speed; 1 at a crawl

    // Handling. Accelerations in units a second per second.
    float acceleration = 8.0f;
    float rollingDeceleration = 1.5f;
    // Deceleration per unit of brake torque at full brake.
    float brakeDecelerationPerTorque = 0.02f;
    // Heading change per unit driven at full steering lock.
    float turnDegreesPerUnit = 3.0f;
    // Width, height and length of the machine in its own frame; its transform
    // sits at the middle of its base. Zero: read from the first solid box
    // collider on this object when the machine starts (2 x 1.5 x 4 without one).
    eng::Vec3 bodySize{0.0f, 0.0f, 0.0f};
    float stepHeight = 0.5f; // steps lower than this are driven over
    float maxDrop = 50.0f;   // how far below the wheels the ground is looked for
    // The layers the ground and path rays see.
    int layerMask = eng::Physics::allLayers;
    // The on-screen pedals and steering the player's axes come through.
    eng::Ref<DrivingControls> controls;
    // Sounds the engine while the machine moves, when set.
    eng::Ref<eng::AudioSource> engineSound;

    void setCanControl(bool can);
    bool canControl() const { return canControl_; }
    void killOrStartEngine();
    bool engineRunning() const { return engineRunning_; }

    float speed() const; // units a second, >= 0
    int direction() const { return forwardSpeed_ < 0.0f ? -1 : 1; }
    // Signed: negative while reversing.
    float forwardSpeed() const { return forwardSpeed_; }
    // What the engine sound plays at now: volume 0 while it is silent.
    float engineSoundVolume() const;
    float engineSoundPitch() const;

    // The vehicle most recently given control that can still be controlled
    // (and is active and enabled), or nullptr.
    static VehicleController* activePlayerVehicle();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    const eng::Operations& operations() const override;

private:
    struct Pedals {
        float throttle = 0.0f;
        float steer = 0.0f;
        float brake = 0.0f;
    };
    // What one ray found: where, the surface's facing and how far along.
    struct Contact {
        eng::Vec3 point{};
        eng::Vec3 normal{};
        float distance = 0.0f;
    };

    Pedals readPedals();
    float readAxis(std::string_view axis);
    void updateSpeed(const Pedals& pedals, float dt);
    float brakeDeceleration(float pedal) const;
    float clearDistanceAhead(eng::Quat pose, float distance) const;
    void followGround(eng::Vec3 position, float heading);
    bool castRay(eng::Vec3 origin, eng::Vec3 direction, float maxDistance, Contact& found) const;
    bool isOwn(const eng::GameObject& other) const;
    bool engineHeard() const;
    float speedRatio() const;
    void updateEngineSound() const;
    void takeBodySize();
    void ensureKinematicBody();
    void giveControl();

    bool canControl_ = true;
    bool engineRunning_ = true;
    bool badAxisReported_ = false;
    float forwardSpeed_ = 0.0f;
};

} // namespace kits::vehicle
