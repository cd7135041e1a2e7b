#pragma once
// Timed calls by operation name, in scaled time. Calls due in the same frame
// run by due time, then in the order they were scheduled; a call made while
// the calls run waits for the next frame's turn, even with no delay.
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;
struct Operation;

class Scheduler {
public:
    Scheduler();

    void schedule(Behaviour& target, const Operation& op, double now, float delay, float every);
    // Runs every call due by `now` that was scheduled before this run began.
    void runDue(double now);
    // An empty name cancels every call of the target.
    void cancel(const Behaviour& target, std::string_view operation);
    bool pending(const Behaviour& target, std::string_view operation) const;
    // Drops calls whose behaviour is gone.
    void dropDead();
    std::size_t size() const { return calls_.size(); }

private:
    // Plain data, so calls are copied about without touching handles: the
    // target is kept by its handle slot and generation and resolved when it fires.
    struct Call {
        double due;
        std::uint64_t order;
        std::uint32_t targetSlot;
        std::uint32_t targetGeneration;
        const Operation* op;
        float every; // > 0 for a repeating call
        Behaviour* target() const;
        bool targets(const Behaviour& b) const;
    };
    void push(Call call);

    // Waiting calls in scheduling order; a turn takes out the due ones and
    // sorts only those by due time. Nothing is looked at while the earliest
    // is not due.
    std::vector<Call> calls_;
    std::vector<Call> running_; // the turn's calls, in order; those not yet run are pending
    std::vector<Call> sortScratch_;
    double earliestDue_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace eng
