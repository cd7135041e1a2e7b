/*
 * Throws a physics cube when the primary pointer button goes down. start() corrects the lifetime
 * once; update() then finds the tagged camera at each press and calls throwCube() only when that
 * object has a Camera, so throwCube() can take it by reference.
 */
#include "game/hunting/FPSControllerShoot.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

#include <string>

namespace {
constexpr std::string_view MainCameraTag = "MainCamera";
} // namespace

void FPSControllerShoot::start() {
    // Negating the test catches NaN too, which a plain `< 0.0f` would let through: -1 and NaN both
    // become 10, while 0 is kept.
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
    // Looked up at each press and not kept, so a throw uses whichever object carries the tag at
    // that moment.
    eng::GameObject* main = eng::GameObject::findWithTag(MainCameraTag);
    if (main == nullptr) {
        eng::Debug::logError(location() + ": no object tagged \"MainCamera\" to throw a cube from");
        return;
    }
    const auto* camera = main->getComponent<eng::Camera>();
    if (camera == nullptr) {
        eng::Debug::logError(location() + ": no Camera on '" + main->path() +
                             "' to aim through; no cube is thrown");
        return;
    }
    throwCube(*camera);
}

void FPSControllerShoot::throwCube(const eng::Camera& camera) {
    const eng::Vec3 target = camera.screenToWorldPoint(eng::Input::mousePosition(), AimDistance);

    eng::GameObject& cube = gameObject().scene().createObject(std::string(CubeName));
    cube.transform().setPosition(camera.transform().position());
    cube.addComponent<eng::BoxCollider>();
    eng::RigidBody& body = cube.addComponent<eng::RigidBody>();
    // The position has to be set before this, since the facing depends on where the cube stands.
    cube.transform().lookAt(target);

    const eng::Vec3 direction = eng::math::normalized(target - transform().position());
    body.addRelativeForce(direction * velocity);
    eng::destroy(cube, cubeLifetime);
}
