#pragma once
// The bucket's fill-angle sensor: while the bucket (tag "Bucket") is inside
// its volume the bucket counts as being at the fill angle.
#include "engine/core/Behaviour.h"

class settrigger : public eng::BehaviourOf<settrigger> {
public:
    void onTriggerEnter(eng::Collider& col) override;
    void onTriggerExit(eng::Collider& col) override;
};
