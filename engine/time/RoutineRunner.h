#pragma once
// Runs waiting routines: each frame, resumes those whose wait is over.
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace eng {

class Behaviour;

class RoutineRunner {
public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine until its first wait; keeps it if it waits.
    void start(Behaviour& owner, Routine routine, double now, std::uint64_t frame);
    // Resumes the routines whose wait is over by this frame and time.
    void resumeDue(double now, std::uint64_t frame);
    void stop(const Behaviour& owner);
    void stopAll();
    std::size_t size() const { return routines_.size(); }

private:
    using Handle = Routine::Handle;
    void resume(Handle h, double now, std::uint64_t frame);
    static bool ready(const Routine::promise_type& p, double now, std::uint64_t frame);
    void removeFinished();

    std::vector<Handle> routines_;
    int resuming_ = 0;
};

} // namespace eng
