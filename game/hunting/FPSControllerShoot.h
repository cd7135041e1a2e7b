#pragma once
// Throws a physics cube from the main camera at each click of the primary
// pointer button: the cube starts at the camera, faces the point 10 units in
// front of the camera under the pointer, and is pushed toward that point (as
// seen from this object) by `velocity`, as a force in the cube's own frame.
// Each cube is removed `cubeLifetime` seconds of game time after it was
// thrown, so a long hunt does not fill the scene with them.
//
// The main camera is the object tagged "MainCamera"; the point under the
// pointer is found through a perspective view of `cameraFieldOfView` degrees
// (vertical) over the screen. Without a main camera a click throws nothing
// and says so.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <string_view>

class FPSControllerShoot : public eng::BehaviourOf<FPSControllerShoot> {
public:
    static constexpr std::string_view PrimaryPointerButton = eng::InputState::primaryPointer;
    static constexpr std::string_view CubeName = "Cube";
    static constexpr float AimDistance = 10.0f;
    static constexpr float DefaultCubeLifetime = 10.0f;

    float velocity = 1000.0f;
    float cubeLifetime = DefaultCubeLifetime; // seconds of game time; 0 or more
    float cameraFieldOfView = 60.0f;          // degrees, vertical

    void start() override;
    void update() override;

    // The world point `distance` in front of `camera` under the screen point
    // `pointer` (pixels, origin bottom-left), for a view of `fieldOfView`
    // degrees over the current screen.
    static eng::Vec3 pointUnderPointer(const eng::Transform& camera, eng::Vec2 pointer,
                                       float distance, float fieldOfView);

private:
    void throwCube(const eng::Transform& camera);
};
