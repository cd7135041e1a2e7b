/*
 * Turns screen pixels into world-space rays and points. Both public conversions go through
 * viewDirection, which works in the camera's own axes, and then apply the object's rotation and
 * position. Bad settings are logged and replaced in local copies, so the camera's fields keep
 * their values and the report repeats on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"

#include <cmath>
#include <string>

namespace eng {
namespace {

constexpr float defaultFieldOfView = 60.0f;
constexpr float defaultNear = 0.3f;

void report(const Camera& camera, const std::string& what) {
    Debug::logError("Camera on '" + camera.gameObject().path() + "': " + what);
}

// Where the pixel lies on the plane one metre in front, in the camera's own
// axes: x right, y up, z forward.
Vec3 viewDirection(const Camera& camera, Vec2 pixel) {
    float fov = camera.fieldOfView;
    // Written as a negated range test so that NaN, which fails every comparison, is caught too.
    if (!(fov > 0.0f && fov < 180.0f)) {
        report(camera,
               "field of view " + std::to_string(fov) + " is outside (0, 180) degrees; 60 is used");
        fov = defaultFieldOfView;
    }
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) {
        report(camera, "the screen point is not a number; the screen's centre is used");
        pixel = Vec2(width, height) * 0.5f;
    }
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    const float halfWidth = halfHeight * width / height;
    // Maps 0..width to -1..1, then scales to the plane. At 60 degrees on 1920x1080, the top-right
    // corner gives x = 1.026, y = 0.577.
    const float x = (pixel.x / width * 2.0f - 1.0f) * halfWidth;
    const float y = (pixel.y / height * 2.0f - 1.0f) * halfHeight;
    return Vec3(x, y, 1.0f);
}

} // namespace

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    float nearPlane = nearClipPlane;
    if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) {
        report(*this, "near plane " + std::to_string(nearPlane) +
                          " is not a positive number; 0.3 is used");
        nearPlane = defaultNear;
    }
    const Vec3 view = viewDirection(*this, pixel);
    const Quat rotation = transform().rotation();
    Ray ray;
    // view has z = 1, so scaling it before normalizing puts the origin on the near plane itself,
    // not at that distance along the ray.
    ray.origin = transform().position() + rotation * (view * nearPlane);
    ray.direction = glm::normalize(rotation * view);
    return ray;
}

Vec3 Camera::screenToWorldPoint(Vec2 pixel, float depth) const {
    return transform().position() + transform().rotation() * (viewDirection(*this, pixel) * depth);
}

} // namespace eng
