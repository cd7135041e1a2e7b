#include "engine/time/Scheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/time/DueSort.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {
// Scaled time is a sum of float steps; a call due "now" must not miss its
// frame by a rounding error.
constexpr double dueTolerance = 1e-6;
constexpr double never = std::numeric_limits<double>::infinity();
} // namespace

Scheduler::Scheduler() : earliestDue_(never) {
    calls_.reserve(1024);
    running_.reserve(1024);
    sortScratch_.reserve(1024);
}

Behaviour* Scheduler::Call::target() const {
    // Only behaviours are scheduled, and a live handle still names the same one.
    return static_cast<Behaviour*>(Object::resolve(targetSlot, targetGeneration));
}

bool Scheduler::Call::targets(const Behaviour& b) const {
    return targetGeneration != 0 && targetSlot == b.handleSlot() &&
           targetGeneration == b.handleGeneration();
}

void Scheduler::push(Call call) {
    earliestDue_ = std::min(earliestDue_, call.due);
    calls_.push_back(call);
}

void Scheduler::schedule(Behaviour& target, const Operation& op, double now, float delay,
                         float every) {
    push(Call{now + std::max(0.0f, delay), nextOrder_++, target.handleSlot(),
              target.handleGeneration(), &op, every});
}

void Scheduler::runDue(double now) {
    const double limit = now + dueTolerance;
    if (earliestDue_ > limit) {
        return;
    }
    // One pass takes the due calls out, in scheduling order, and finds the
    // next earliest. Calls scheduled while this turn runs join calls_, so they
    // wait for the next turn, even with no delay.
    earliestDue_ = never;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].due <= limit) {
            running_.push_back(calls_[i]);
            continue;
        }
        earliestDue_ = std::min(earliestDue_, calls_[i].due);
        if (kept != i) {
            calls_[kept] = calls_[i];
        }
        ++kept;
    }
    calls_.resize(kept);
    sortByDue(running_, sortScratch_);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        const Call call = running_[i];
        running_[i].op = nullptr; // running now: no longer pending
        if (call.op == nullptr) {
            continue;
        }
        Behaviour* target = call.target();
        if (target == nullptr) {
            continue;
        }
        if (call.every > 0.0f) {
            Call next = call;
            next.due = call.due + call.every;
            next.order = nextOrder_++;
            push(next);
        }
        guarded(*target, call.op->name, [&] { call.op->call(*target, {}); });
    }
    running_.clear();
}

// Both look at the calls of a running turn as well: those not yet run are as
// pending as the rest.
void Scheduler::cancel(const Behaviour& target, std::string_view operation) {
    for (std::vector<Call>* calls : {&calls_, &running_}) {
        for (Call& call : *calls) {
            if (call.op != nullptr && call.targets(target) &&
                (operation.empty() || call.op->name == operation)) {
                call.op = nullptr;
            }
        }
    }
}

bool Scheduler::pending(const Behaviour& target, std::string_view operation) const {
    auto matches = [&](const Call& call) {
        return call.op != nullptr && call.targets(target) &&
               (operation.empty() || call.op->name == operation);
    };
    return std::any_of(calls_.begin(), calls_.end(), matches) ||
           std::any_of(running_.begin(), running_.end(), matches);
}

void Scheduler::dropDead() {
    auto dead = [](const Call& call) {
        return call.op == nullptr || call.target() == nullptr;
    };
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), dead), calls_.end());
    earliestDue_ = never;
    for (const Call& c : calls_) {
        earliestDue_ = std::min(earliestDue_, c.due);
    }
}

} // namespace eng
