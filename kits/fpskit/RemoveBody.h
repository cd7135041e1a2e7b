#pragma once
// Removes a dead body: while enabled on an active object it counts scaled
// time, and once `bodyStayTime` seconds have passed since it was last enabled
// it destroys its object. Disabling it (or deactivating the object) stops the
// count; enabling it again starts from 0. The stay time may change while it
// counts; the new value holds from then on. A stay time that is not a finite
// number is logged as an error naming the object, and the body stays.
#include "engine/core/Behaviour.h"

namespace kits::fpskit {

class RemoveBody : public eng::BehaviourOf<RemoveBody> {
public:
    float bodyStayTime = 15.0f; // seconds

    // Seconds counted since it was last enabled.
    float elapsed() const { return elapsed_; }

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
    bool removed_ = false;
    bool badTimeReported_ = false;
};

} // namespace kits::fpskit
