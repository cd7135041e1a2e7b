#pragma once
// Where the picture is seen from: a pose and a lens, by default the scene's
// active camera; its view and projection for a picture's aspect. The engine's space has y up and
// the camera looking along its +z; the view turns that into OpenGL's (looking along -z) by
// mirroring z, so nothing comes out mirrored.
//
// The active camera is the last enabled Camera on an active object, the
// loaded scene's after the persistent scene's, in scene order: a scene
// switches cameras (vehicle, showcase, bullet-follow, plane) by activating
// one and deactivating the others.
#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>

#include <functional>
#include <optional>

namespace eng {
class Camera;
class Engine;
class GameObject;
class Transform;
} // namespace eng

namespace eng::gl {

using Mat4 = glm::mat4;

// The object's world matrix: its parents' poses and scales, then its own.
Mat4 worldMatrix(const Transform& transform);

struct ViewPoint {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0};
    float farPlane = 1000.0f;
};

struct Lens {
    float fieldOfView = 60.0f; // degrees, top to bottom
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};
Lens lensOf(const Camera& camera);

// A pose (an object's transform; none: nothing to see but the sky) and a lens.
struct ViewSource {
    const Transform* pose = nullptr;
    Lens lens;
    // Objects (with their children) the host keeps out of the picture.
    std::function<bool(const GameObject&)> hidden;
    // Objects (with their children) drawn as a backdrop, only where nothing
    // else is: a floor whose top is a terrain's surface shows round the
    // terrain, and the terrain's pits show through it.
    std::function<bool(const GameObject&)> backdrop;
    // Where the eye stands instead of the pose's position (the pose still
    // turns the view): a chase view pulled in front of what hides its machine.
    std::optional<Vec3> eye;
};

const Camera* activeCamera(Engine& engine);
// The active camera's pose and lens (no pose without one).
ViewSource activeView(Engine& engine);
// An unusable field of view or clip planes get safe values.
ViewPoint viewFrom(const ViewSource& source, float aspect);

} // namespace eng::gl
