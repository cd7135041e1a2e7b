#include "engine/time/Scheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"

#include <algorithm>

namespace eng {
namespace {
// Scaled time is a sum of float steps; a call due "now" must not miss its
// frame by a rounding error.
constexpr double dueTolerance = 1e-6;
} // namespace

Scheduler::Scheduler() {
    heap_.reserve(1024);
    heldBack_.reserve(64);
}

bool Scheduler::later(const Call& a, const Call& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void Scheduler::push(Call call) {
    heap_.push_back(call);
    std::push_heap(heap_.begin(), heap_.end(), later);
}

Scheduler::Call Scheduler::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Call call = heap_.back();
    heap_.pop_back();
    return call;
}

void Scheduler::schedule(Behaviour& target, const Operation& op, double now, float delay,
                         float every) {
    push(Call{now + std::max(0.0f, delay), nextOrder_++, Ref<Behaviour>(target), &op, every});
}

void Scheduler::runDue(double now) {
    const std::uint64_t cutoff = nextOrder_;
    while (!heap_.empty() && heap_.front().due <= now + dueTolerance) {
        Call call = pop();
        if (call.order >= cutoff) {
            heldBack_.push_back(call);
            continue;
        }
        Behaviour* target = call.target.get();
        if (target == nullptr || call.op == nullptr) {
            continue;
        }
        if (call.every > 0.0f) {
            push(Call{call.due + call.every, nextOrder_++, call.target, call.op, call.every});
        }
        guarded(*target, call.op->name, [&] { call.op->call(*target, {}); });
    }
    for (const Call& call : heldBack_) {
        push(call);
    }
    heldBack_.clear();
}

// Both look at the calls held back by a running turn as well: those are as
// pending as the rest.
void Scheduler::cancel(const Behaviour& target, std::string_view operation) {
    for (std::vector<Call>* calls : {&heap_, &heldBack_}) {
        for (Call& call : *calls) {
            if (call.op != nullptr && call.target.get() == &target &&
                (operation.empty() || call.op->name == operation)) {
                call.op = nullptr;
            }
        }
    }
}

bool Scheduler::pending(const Behaviour& target, std::string_view operation) const {
    auto matches = [&](const Call& call) {
        return call.op != nullptr && call.target.get() == &target &&
               (operation.empty() || call.op->name == operation);
    };
    return std::any_of(heap_.begin(), heap_.end(), matches) ||
           std::any_of(heldBack_.begin(), heldBack_.end(), matches);
}

void Scheduler::dropDead() {
    auto dead = [](const Call& call) { return call.op == nullptr || !call.target; };
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dead), heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), later);
}

} // namespace eng
