#pragma once
// Moves its object along a path of world points at a steady speed, in scaled
// time, from the first point to the last (then round again when `loop`), and
// turns it to face the way it goes when `orientToPath`. It can be paused and
// resumed; paused, the object stands where it is.
//
// At its start the object is put on the first point. A path without points,
// a point that is not finite or a speed that is negative or not finite is
// logged as an error naming the object, and the object does not move.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace kits::tween {

class PathMover : public eng::BehaviourOf<PathMover> {
public:
    std::vector<eng::Vec3> path; // world points, in driving order
    float speed = 10.0f;         // units a second
    bool loop = false;           // after the last point, on to the first again
    bool orientToPath = true;

    void pause();
    void resume();
    bool paused() const { return paused_; }
    // At the last point of a path that does not loop.
    bool finished() const { return finished_; }

    void start() override;
    void update() override;

    const eng::Operations& operations() const override;

private:
    bool validPath() const;
    bool validSpeed();
    // The point after `index`, or path.size() when the path ends there.
    std::size_t after(std::size_t index) const;

    std::size_t next_ = 0; // the point it is heading for
    bool paused_ = false;
    bool finished_ = false;
    bool broken_ = false; // a bad path: it never moves
    bool badSpeedReported_ = false;
};

} // namespace kits::tween
