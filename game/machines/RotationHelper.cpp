/*
 * Drives a car's visible state through two phases. Starting hides the fire and paints the body,
 * physics steps turn the wheels, and Oncollid switches to the crashed look. The wheels do not
 * depend on the path mover, so pausing it leaves them turning.
 */
#include "game/machines/RotationHelper.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "kits/tween/PathMover.h"

namespace {
constexpr std::size_t wheelCount = 4;
constexpr float degreesPerSecond = 10.0f;
} // namespace

void RotationHelper::start() {
    if (eng::GameObject* flames = fire.get()) {
        flames->setActive(false);
    }
    if (CarMaterial) {
        CarMaterial->color = CarColor;
    }
}

// An unset or destroyed wheel among the four is passed over.
void RotationHelper::fixedUpdate() {
    if (tire.size() != wheelCount) {
        return;
    }
    // With multiplier 2 and a 0.02 s step this is 0.4 degrees; a negative multiplier spins the
    // wheels backwards.
    const float turn = multiplier * degreesPerSecond * eng::Time::deltaTime();
    for (const eng::Ref<eng::GameObject>& wheel : tire) {
        if (eng::GameObject* w = wheel.get()) {
            w->transform().rotate(eng::Vec3(turn, 0.0f, 0.0f));
        }
    }
}

void RotationHelper::Oncollid() {
    if (auto* mover = getComponent<kits::tween::PathMover>()) {
        mover->pause();
    } else {
        // A missing mover is only logged, and the fire and crash colour below still apply.
        eng::Debug::logError("RotationHelper.Oncollid on '" + gameObject().path() +
                             "': no PathMover on the object to stop");
    }
    if (eng::GameObject* flames = fire.get()) {
        flames->setActive(true);
    }
    if (CarMaterial) {
        CarMaterial->color = DistroyColor;
    }
}

const eng::Operations& RotationHelper::operations() const {
    static const eng::Operations table{
        eng::operation<&RotationHelper::Oncollid>(),
    };
    return table;
}
