/*
 * Turns a pointer click into a thrown cube. update() finds the camera by its tag at every click,
 * so a camera that was replaced is picked up without any wiring, and throwCube() builds the cube
 * in this object's scene, aims it through pointUnderPointer() and schedules its removal. start()
 * settles cubeLifetime beforehand.
 */
#include "game/hunting/FPSControllerShoot.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

namespace {
constexpr std::string_view MainCameraTag = "MainCamera";
} // namespace

void FPSControllerShoot::start() {
    // Written as a negated test so that NaN, which fails every comparison, is replaced as well as
    // negative numbers.
    if (!(cubeLifetime >= 0.0f)) {
        eng::Debug::logError(location() + ": cubeLifetime " + std::to_string(cubeLifetime) +
                             " is not 0 or more seconds; cubes go after " +
                             std::to_string(DefaultCubeLifetime) + " s");
        cubeLifetime = DefaultCubeLifetime;
    }
}

void FPSControllerShoot::update() {
    if (!eng::Input::getKeyDown(PrimaryPointerButton)) {
        return;
    }
    eng::GameObject* camera = eng::GameObject::findWithTag(MainCameraTag);
    if (camera == nullptr) {
        eng::Debug::logError(location() + ": no object tagged \"MainCamera\" to throw a cube from");
        return;
    }
    throwCube(camera->transform());
}

void FPSControllerShoot::throwCube(const eng::Transform& camera) {
    const eng::Vec3 target =
        pointUnderPointer(camera, eng::Input::mousePosition(), AimDistance, cameraFieldOfView);

    eng::GameObject& cube = gameObject().scene().createObject(std::string(CubeName));
    cube.transform().setPosition(camera.position());
    cube.addComponent<eng::BoxCollider>();
    eng::RigidBody& body = cube.addComponent<eng::RigidBody>();
    cube.transform().lookAt(target);

    const eng::Vec3 direction = eng::math::normalized(target - transform().position());
    body.addRelativeForce(direction * velocity);
    eng::destroy(cube, cubeLifetime);
}

// Maps the pointer to -1..1 on both axes and scales it to the size of the view at that distance.
// With 60 degrees and distance 10 the half height is tan(30) * 10, about 5.77; on a 1920 x 1080
// screen the half width is then about 10.26. A pointer at the centre gives (0, 0, 10), a point
// straight ahead, which the camera's rotation and position take into the world.
eng::Vec3 FPSControllerShoot::pointUnderPointer(const eng::Transform& camera, eng::Vec2 pointer,
                                                float distance, float fieldOfView) {
    const float width = static_cast<float>(eng::Screen::width());
    const float height = static_cast<float>(eng::Screen::height());
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    const float halfWidth = halfHeight * width / height;
    const eng::Vec3 local{(pointer.x / width * 2.0f - 1.0f) * halfWidth,
                          (pointer.y / height * 2.0f - 1.0f) * halfHeight, distance};
    return camera.position() + camera.rotation() * local;
}
