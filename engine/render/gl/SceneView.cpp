/*
 * Finds the camera to draw from and turns its pose and lens into view and projection matrices.
 * activeView takes a camera from activeCamera and packs it into a ViewSource, which viewFrom later
 * reads for a given aspect. The source points at the camera object's transform rather than copying
 * it, so it must not outlive that object. viewFrom reads the pose without a test, so a source with
 * no pose has to be turned away first.
 */
#include "engine/render/gl/SceneView.h"

#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

const Camera* lastCameraIn(Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    const Camera* found = nullptr;
    for (GameObject* object : scene->objectsInOrder()) {
        if (!object->activeInHierarchy() || object->destroyPending()) {
            continue;
        }
        const auto* camera = object->getComponent<Camera>();
        if (camera != nullptr && camera->enabled()) {
            found = camera;
        }
    }
    return found;
}

Mat4 localMatrix(const Transform& transform) {
    return glm::translate(Mat4(1.0f), transform.localPosition()) *
           glm::mat4_cast(transform.localRotation()) *
           glm::scale(Mat4(1.0f), transform.localScale());
}

} // namespace

Mat4 worldMatrix(const Transform& transform) {
    Mat4 world = localMatrix(transform);
    // Each parent multiplies from the left, so the object's own matrix acts on a point first and
    // the root's last.
    for (const Transform* parent = transform.parent(); parent != nullptr;
         parent = parent->parent()) {
        world = localMatrix(*parent) * world;
    }
    return world;
}

const Camera* activeCamera(Engine& engine) {
    if (const Camera* loaded = lastCameraIn(engine.activeScene())) {
        return loaded;
    }
    return lastCameraIn(&engine.persistentScene());
}

Lens lensOf(const Camera& camera) {
    return Lens{camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane};
}

ViewSource activeView(Engine& engine) {
    const Camera* camera = activeCamera(engine);
    if (camera == nullptr) {
        return {};
    }
    return ViewSource{&camera->gameObject().transform(), lensOf(*camera), {}, {}, {}};
}

ViewPoint viewFrom(const ViewSource& source, float aspect) {
    const Transform& transform = *source.pose;
    const Lens& camera = source.lens;
    const Vec3 eye = source.eye.value_or(transform.position());
    // Built from position and rotation alone: a scaled parent does not stretch the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(transform.rotation());
    ViewPoint view;
    view.eye = eye;
    // With the eye at z = 2 looking along +z, a point at z = 7 becomes 5 by the inverse and -5 by
    // the mirroring.
    view.view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
    const bool usableFov = std::isfinite(camera.fieldOfView) && camera.fieldOfView > 0.0f &&
                           camera.fieldOfView < 180.0f;
    const float fov = usableFov ? camera.fieldOfView : 60.0f;
    const float nearPlane = std::isfinite(camera.nearClipPlane) && camera.nearClipPlane > 0.0f
                                ? camera.nearClipPlane
                                : 0.3f;
    // Measured against the near plane just chosen, so far stays beyond near: an unusable far plane
    // with near at 800 gives 1600.
    const float farPlane = std::isfinite(camera.farClipPlane) && camera.farClipPlane > nearPlane
                               ? camera.farClipPlane
                               : std::max(1000.0f, nearPlane * 2.0f);
    view.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    view.farPlane = farPlane;
    return view;
}

} // namespace eng::gl
