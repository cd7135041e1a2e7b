#pragma once
// Stand-in for the vehicle package's showcase camera, on the camera rig
// object: while enabled it circles its target slowly (scaled time), at
// `distance` from it and `height` above it, looking at it. It starts from
// the bearing the rig has when it is enabled, so the view does not jump
// round. Scenes usually add it disabled and enable it for an ending.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace kits::vehicle {

class ShowcaseCamera : public eng::BehaviourOf<ShowcaseCamera> {
public:
    eng::Ref<eng::Transform> target;
    float distance = 12.0f;
    float height = 4.0f;
    float orbitSpeed = 12.0f; // degrees a second

    // The bearing round the target, degrees about the vertical.
    float angle() const { return angle_; }

    void onEnable() override;
    void lateUpdate() override;

private:
    void takeBearing();

    float angle_ = 0.0f;
    bool bearingTaken_ = false;
};

} // namespace kits::vehicle
