/*
 * Eases an object toward one pose and snaps it back to another. Nothing here clears manage, so
 * once up has run, update keeps stepping until other code resets it.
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
        up();
    }
}

// One step toward the end pose.
void check::up() {
    eng::Debug::log("Up");
    // Set before the pose check, so the motion starts by itself once both poses are assigned.
    manage = true;
    if (!posesAssigned()) {
        return;
    }
    const eng::Transform& target = *endpos;
    // A 0.02 s frame gives 0.1; past 0.2 s the clamp lands on the end pose instead of overshooting
    // it.
    const float t = std::clamp(TravelRate * eng::Time::deltaTime(), 0.0f, 1.0f);
    eng::Transform& self = transform();
    self.setPosition(glm::mix(self.position(), target.position(), t));
    self.setRotation(glm::slerp(self.rotation(), target.rotation(), t));
}

void check::down() {
    eng::Debug::log("down");
    if (!posesAssigned()) {
        return;
    }
    transform().setPosition(startpos->position());
    transform().setRotation(startpos->rotation());
}

bool check::posesAssigned() {
    if (startpos && endpos) {
        return true;
    }
    // One flag serves both up and down, and keeps the per-frame calls from repeating the error.
    if (!faultReported) {
        faultReported = true;
        eng::Debug::logError("check on '" + gameObject().path() +
                             "': startpos and endpos must both be assigned");
    }
    return false;
}

const eng::Operations& check::operations() const {
    using Self = check;
    static const eng::Operations table{
        eng::operation<&Self::up>(),
        eng::operation<&Self::down>(),
    };
    return table;
}
