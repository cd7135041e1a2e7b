/*
 * Eases an object between two poses, position and rotation together. up and down choose the
 * destination and take one step at once, and update repeats the step while manage is set. Nothing
 * here clears manage on arrival.
 */
#include "game/machines/check.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace {
constexpr float TravelRate = 5.0f; // share of the remaining way per second of frame time
} // namespace

void check::update() {
    if (manage) {
        travel();
    }
}

void check::up() {
    eng::Debug::log("Up");
    manage = true;
    toEnd = true;
    travel();
}

void check::down() {
    eng::Debug::log("down");
    // manage is left as it stands: after up() the way back continues every frame, but if it is
    // false this call makes a single step.
    toEnd = false;
    travel();
}

// One step toward the pose travelled to; both poses must be set.
void check::travel() {
    const eng::Transform* from = startpos.get();
    const eng::Transform* to = endpos.get();
    if (from == nullptr || to == nullptr) {
        if (!faultReported) {
            faultReported = true;
            eng::Debug::logError("check on '" + gameObject().path() +
                                 "': startpos and endpos must both be assigned");
        }
        return;
    }
    const eng::Transform& target = toEnd ? *to : *from;
    // At 0.02 s the share is 0.1. A 0.5 s frame would give 2.5, and the clamp to 1 lands on the
    // pose instead of overshooting it.
    const float t = std::clamp(TravelRate * eng::Time::deltaTime(), 0.0f, 1.0f);
    eng::Transform& self = transform();
    self.setPosition(glm::mix(self.position(), target.position(), t));
    self.setRotation(glm::slerp(self.rotation(), target.rotation(), t));
}

const eng::Operations& check::operations() const {
    using Self = check;
    static const eng::Operations table{
        eng::operation<&Self::up>(),
        eng::operation<&Self::down>(),
    };
    return table;
}
