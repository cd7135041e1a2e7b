/*
 * Owns the coroutine frames handed to it, from release until they are destroyed, and drives them
 * through one shared resume step. Calls that run routine code raise resuming_ first; while it is
 * above zero, a stop only marks entries and a start only appends, so a routine that stops its own
 * owner does not have its frame destroyed while still running. The outermost call then sweeps out
 * finished, stopped and ownerless entries.
 */
#include "engine/time/RoutineRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"

#include <algorithm>

namespace eng {
namespace {
// Absorbs rounding in the clock: a wait due at 10.5 is taken at 10.4999995, since adding 1e-6
// passes 10.5.
constexpr double dueTolerance = 1e-6;
}

RoutineRunner::RoutineRunner() {
    routines_.reserve(256);
}

RoutineRunner::~RoutineRunner() {
    stopAll();
}

void RoutineRunner::start(Behaviour& owner, Routine routine, double now, std::uint64_t frame) {
    Handle h = routine.release();
    if (!h) {
        return;
    }
    h.promise().owner = Ref<Behaviour>(owner);
    routines_.push_back(h);
    ++resuming_;
    resume(h, now, frame);
    --resuming_;
    if (resuming_ == 0) {
        removeFinished();
    }
}

// The handle comes by value because the routine may start others, and that append can reallocate
// routines_.
void RoutineRunner::resume(Handle h, double now, std::uint64_t frame) {
    auto& p = h.promise();
    Behaviour* owner = p.owner.get();
    if (owner == nullptr) {
        p.stopped = true;
        return;
    }
    h.resume();
    if (p.error) {
        reportHookFailure(*owner, "routine", p.error);
        p.error = nullptr;
        p.stopped = true;
        return;
    }
    // Turns a new wait into a deadline just once: armed at 10.0 with 0.5 seconds, it falls due at
    // 10.5.
    if (!h.done() && !p.armed) {
        p.armed = true;
        p.waitFrame = frame;
        p.resumeAt = now + p.seconds;
    }
}

bool RoutineRunner::ready(const Routine::promise_type& p, double now, std::uint64_t frame) {
    // A wait begun in frame 7 cannot end before frame 8, so even a zero-second wait gives up the
    // rest of its frame.
    if (p.stopped || frame <= p.waitFrame) {
        return false;
    }
    switch (p.wait) {
    case WaitKind::Seconds:
        return now + dueTolerance >= p.resumeAt;
    case WaitKind::Frame:
    case WaitKind::None:
        return true;
    case WaitKind::Until:
        return p.until == nullptr || p.until->isDone();
    }
    return true;
}

void RoutineRunner::resumeDue(double now, std::uint64_t frame) {
    ++resuming_;
    // New routines started meanwhile are appended and wait for their own turn.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Handle h = routines_[i];
        if (h.done() || !ready(h.promise(), now, frame)) {
            continue;
        }
        resume(h, now, frame);
    }
    --resuming_;
    removeFinished();
}

void RoutineRunner::stop(const Behaviour& owner) {
    for (Handle h : routines_) {
        if (h.promise().owner.get() == &owner) {
            h.promise().stopped = true;
        }
    }
    if (resuming_ == 0) {
        removeFinished();
    }
}

void RoutineRunner::stopAll() {
    for (Handle h : routines_) {
        h.promise().stopped = true;
    }
    if (resuming_ == 0) {
        removeFinished();
    }
}

void RoutineRunner::removeFinished() {
    auto finished = [](Handle h) {
        return h.done() || h.promise().stopped || !h.promise().owner;
    };
    // Compacts in place, keeping the survivors in start order. Destroying a
    // frame runs the destructors of its locals, which may stop routines or
    // start new ones: meanwhile those only mark or append, as during resumes.
    ++resuming_;
    // kept never passes i, so a survivor is written only over a slot already visited.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Handle h = routines_[i];
        if (finished(h)) {
            h.destroy();
        } else {
            routines_[kept++] = h;
        }
    }
    routines_.resize(kept);
    --resuming_;
}

} // namespace eng
