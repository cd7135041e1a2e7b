#pragma once
// Stand-in for the vehicle package's camera, on the camera rig object. After
// each frame's updates it places its own object by the target machine and the
// camera mode:
//   0 third-person: behind the target by its VehicleCameraSettings distance
//     and above it by the height, facing the target's heading, tilted down by
//     tpsPitchAngle; the orbit angles turn it round the target (x about the
//     vertical, y up over it);
//   1 first-person: at `firstPersonOffset` in the target's frame, facing its way;
//   2 wheel: at `wheelOffset` in the target's frame (beside a front wheel),
//     facing its way;
//   3 fixed: stays where it is and looks at the target;
//   4 cinematic: stands beside the target's path, looking at it, and moves
//     ahead again once the target is `cinematicRange` away;
//   5 top: `topHeight` above the target, looking straight down.
// A target without VehicleCameraSettings uses the defaults (distance 10,
// height 3) and is reported once, as a warning, when it is set. While an
// enabled ShowcaseCamera on the same object has a target, it leaves the
// placing to it.
//
// The orbit-return timer counts the scaled seconds since the orbit was last
// placed (setOrbitPosition restarts it at 0). With `orbitReturn` on, once it
// passes `orbitReturnDelay` the orbit eases back behind the target; it is off
// by default, so a view the game places stays put.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace kits::vehicle {

class VehicleCamera : public eng::BehaviourOf<VehicleCamera> {
public:
    enum Mode { ThirdPerson = 0, FirstPerson, Wheel, Fixed, Cinematic, Top };
    static constexpr int modeCount = 6;

    float tpsPitchAngle = 10.0f; // degrees, down
    eng::Vec3 firstPersonOffset{0.0f, 1.8f, 0.5f};
    eng::Vec3 wheelOffset{-1.6f, 0.5f, 1.2f};
    float cinematicRange = 30.0f;
    float topHeight = 25.0f;
    bool orbitReturn = false;
    float orbitReturnDelay = 2.0f;
    float orbitReturnSpeed = 90.0f; // degrees a second

    void setTarget(eng::GameObject& vehicle);
    void removeTarget();
    eng::GameObject* target() const { return target_.get(); }

    // 0..5 as above; another value logs an error and changes nothing.
    void changeCamera(int mode);
    int cameraMode() const { return mode_; }

    // Horizontal and vertical orbit angles in degrees.
    void setOrbitPosition(float x, float y);
    float orbitX() const { return orbitX_; }
    float orbitY() const { return orbitY_; }
    float orbitResetTimer() const { return orbitTimer_; }

    void update() override;
    void lateUpdate() override;

    const eng::Operations& operations() const override;

private:
    bool showcaseTakesOver() const;
    void place(const eng::Transform& followed);
    void placeThirdPerson(const eng::Transform& followed);
    void placeInTargetFrame(const eng::Transform& followed, eng::Vec3 offset);
    void placeCinematic(const eng::Transform& followed);
    void lookAt(eng::Vec3 point);
    void returnOrbit(float dt);

    eng::Ref<eng::GameObject> target_;
    int mode_ = ThirdPerson;
    float orbitX_ = 0.0f;
    float orbitY_ = 0.0f;
    float orbitTimer_ = 0.0f;
    bool cinematicPlaced_ = false;
};

} // namespace kits::vehicle
