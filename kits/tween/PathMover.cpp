/*
 * Spends each frame's travel distance along a list of points. start() checks the path once, places
 * the object and picks the next point; update() then walks from point to point, with after()
 * choosing each successor. An index equal to path.size() marks the end of the path and sets the
 * finished flag, which stops further updates.
 */
#include "kits/tween/PathMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace kits::tween {

void PathMover::pause() {
    paused_ = true;
}

void PathMover::resume() {
    paused_ = false;
}

void PathMover::start() {
    if (!validPath()) {
        broken_ = true;
        eng::Debug::logError("PathMover on '" + gameObject().path() +
                             "': the path needs at least one point, all finite; it does not move");
        return;
    }
    transform().setPosition(path.front());
    next_ = after(0);
    // With a single point after(0) gives 1, the path's size, so the mover is finished at once even
    // when looping.
    finished_ = next_ == path.size();
}

bool PathMover::validPath() const {
    if (path.empty()) {
        return false;
    }
    for (const eng::Vec3& p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return false;
        }
    }
    return true;
}

bool PathMover::validSpeed() {
    if (std::isfinite(speed) && speed >= 0.0f) {
        return true;
    }
    // The speed is checked on each moving frame but reported once; movement goes on when a valid
    // speed is set again.
    if (!badSpeedReported_) {
        badSpeedReported_ = true;
        eng::Debug::logError("PathMover on '" + gameObject().path() + "': speed " +
                             std::to_string(speed) +
                             " is not a finite number, 0 or more; it does not move");
    }
    return false;
}

// For three points, after(0) is 1, and after(2) is 0 when looping or 3 when not.
std::size_t PathMover::after(std::size_t index) const {
    if (index + 1 < path.size()) {
        return index + 1;
    }
    return loop && path.size() > 1 ? 0 : path.size();
}

// Covers speed x frame time along the path, passing as many points as that
// reaches, but at most one lap a frame (a lap of zero length ends it too).
void PathMover::update() {
    if (broken_ || paused_ || finished_ || !validSpeed()) {
        return;
    }
    float remaining = speed * eng::Time::deltaTime();
    eng::Transform& own = transform();
    eng::Vec3 at = own.position();
    eng::Vec3 heading{0.0f, 0.0f, 0.0f};
    for (std::size_t passed = 0; remaining > 0.0f && passed <= path.size(); ++passed) {
        const eng::Vec3 target = path[next_];
        const eng::Vec3 toTarget = target - at;
        const float distance = glm::length(toTarget);
        // A point already reached has no direction: skipping it avoids a division by zero and
        // keeps the heading of the previous leg.
        if (distance > 0.0f) {
            heading = toTarget / distance;
        }
        // With 12 units to spend and points 5 and then 10 further on, the first leg uses 5 and the
        // object stops 7 into the second.
        if (distance > remaining) {
            at += heading * remaining;
            break;
        }
        at = target;
        remaining -= distance;
        next_ = after(next_);
        if (next_ == path.size()) {
            finished_ = true;
            break;
        }
    }
    own.setPosition(at);
    // The heading stays zero in a frame without movement, and the rotation is then left as it was.
    if (orientToPath && glm::length(heading) > 0.0f) {
        own.setRotation(eng::math::lookRotation(heading));
    }
}

const eng::Operations& PathMover::operations() const {
    static const eng::Operations table{
        eng::operation<&PathMover::pause>(),
        eng::operation<&PathMover::resume>(),
    };
    return table;
}

} // namespace kits::tween
