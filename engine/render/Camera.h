#pragma once
// A perspective camera looking along its object's forward axis (+z), up
// along the object's up axis, over the whole screen (eng::Screen).
// Screen points are pixels from the bottom-left corner, y up.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
};

class Camera final : public BehaviourOf<Camera> {
public:
    float fieldOfView = 60.0f; // degrees, top to bottom of the screen
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    float aspect() const; // screen width over height
    // The ray from the near plane through the pixel. A field of view outside
    // (0, 180) degrees, a near plane that is not positive, or a point that is
    // not a number is reported naming the camera, and a safe value used (a
    // point that is not a number: the screen's centre).
    Ray screenPointToRay(Vec2 pixel) const;
    // The world point `depth` metres in front of the camera (along its
    // forward axis) under the pixel.
    Vec3 screenToWorldPoint(Vec2 pixel, float depth) const;
};

} // namespace eng
