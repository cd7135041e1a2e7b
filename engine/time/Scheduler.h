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
    std::size_t size() const { return heap_.size(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        Ref<Behaviour> target;
        const Operation* op;
        float every; // > 0 for a repeating call
    };
    static bool later(const Call& a, const Call& b);
    void push(Call call);
    Call pop();

    std::vector<Call> heap_;
    std::vector<Call> heldBack_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace eng
