#pragma once
// Throws a physics cube from the main camera at each click of the primary
// pointer button: the cube starts at the camera, faces the point 10 units in
// front of the camera under the pointer, and is pushed toward that point (as
// seen from this object) by `velocity`, as a force in the cube's own frame.
// Each cube is removed `cubeLifetime` seconds of game time after it was
// thrown, so a long hunt does not fill the scene with them.
//
// The main camera is the object tagged "MainCamera"; the point under the
// pointer is found through that camera's own projection (its eng::Camera:
// field of view and screen), so it stays under the pointer whatever view the
// camera has. Without a main camera, or without a Camera on it, a click
// throws nothing and says so.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <string_view>

namespace eng {
class Camera;
}

class FPSControllerShoot : public eng::BehaviourOf<FPSControllerShoot> {
public:
    static constexpr std::string_view PrimaryPointerButton = eng::InputState::primaryPointer;
    static constexpr std::string_view CubeName = "Cube";
    static constexpr float AimDistance = 10.0f;
    static constexpr float DefaultCubeLifetime = 10.0f;

    float velocity = 1000.0f;
    float cubeLifetime = DefaultCubeLifetime; // seconds of game time; 0 or more

    void start() override;
    void update() override;

private:
    void throwCube(const eng::Camera& camera);
};
