/*
 * Adds up scaled time from the last enable and destroys its own object once the stay time is
 * reached.
 */
#include "kits/fpskit/RemoveBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace kits::fpskit {

void RemoveBody::onEnable() {
    elapsed_ = 0.0f;
}

void RemoveBody::update() {
    if (removed_) {
        return;
    }
    if (!std::isfinite(bodyStayTime)) {
        if (!badTimeReported_) {
            badTimeReported_ = true;
            eng::Debug::logError("RemoveBody on '" + gameObject().path() +
                                 "': bodyStayTime is not a finite number; the body stays");
        }
        return;
    }
    elapsed_ += eng::Time::deltaTime();
    // A stay time of 0 or less removes the body on the first update.
    if (elapsed_ >= bodyStayTime) {
        // onEnable does not clear this flag, so destruction is requested only once even if the
        // component is enabled again.
        removed_ = true;
        eng::destroy(gameObject());
    }
}

} // namespace kits::fpskit
