/*
 * Switching a behaviour on or off is passed to LifecycleAccess, while timed calls and routines are
 * passed to the Runtime of the scene that holds its object. Names are looked up in the table from
 * operations(), which a class overrides to offer any. A scene may have no runtime; scheduling,
 * cancelling and starting routines then do nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <string>

namespace eng {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the lifecycle call, so hooks run from there read the new state.
    enabled_ = enabled;
    if (enabled) {
        LifecycleAccess::bringUp(*this);
    } else {
        LifecycleAccess::bringDown(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

const Operations& Behaviour::operations() const {
    // Static because callers receive a reference; classes without operations share this empty
    // table.
    static const Operations none;
    return none;
}

bool Behaviour::call(std::string_view name, std::span<const Value> args) {
    // The argument count is part of the lookup, so a known name with the wrong number of arguments
    // gives false.
    const Operation* op = operations().find(name, args.size());
    if (op == nullptr) {
        return false;
    }
    op->call(*this, args);
    return true;
}

namespace {
// Needs an owner, since gameObject() dereferences it. The result may be null.
Runtime* runtimeOf(const Behaviour& b) {
    return b.gameObject().scene().runtime();
}
} // namespace

void Behaviour::invoke(std::string_view operation, float delay) {
    // An interval of zero stands for a single run.
    invokeRepeating(operation, delay, 0.0f);
}

void Behaviour::invokeRepeating(std::string_view operation, float firstDelay, float every) {
    // The name is resolved now, not when the time comes, so a wrong one is logged at the call that
    // used it.
    const Operation* op = operations().find(operation, 0);
    if (op == nullptr) {
        Debug::logError(std::string(typeName()) + ": no operation named \"" +
                        std::string(operation) + "\" to invoke");
        return;
    }
    if (Runtime* rt = runtimeOf(*this)) {
        rt->scheduleCall(*this, *op, firstDelay, every);
    }
}

// The template overloads pass the result of a dynamic_cast as ownMember. Their static_assert only
// proves that the method belongs to some behaviour class, not to this object's.
void Behaviour::scheduleOwn(bool ownMember, const Operation& op, float firstDelay, float every) {
    if (!ownMember) {
        Debug::logError(std::string(typeName()) + ": \"" + std::string(op.name) +
                        "\" is not one of its operations");
        return;
    }
    if (Runtime* rt = runtimeOf(*this)) {
        rt->scheduleCall(*this, op, firstDelay, every);
    }
}

void Behaviour::cancelInvoke() {
    if (Runtime* rt = runtimeOf(*this)) {
        // The empty name means every pending call of this behaviour.
        rt->cancelCalls(*this, {});
    }
}

void Behaviour::cancelInvoke(std::string_view operation) {
    // Passed on, an empty name would cancel everything, as in the overload above.
    if (operation.empty()) {
        return;
    }
    if (Runtime* rt = runtimeOf(*this)) {
        rt->cancelCalls(*this, operation);
    }
}

bool Behaviour::isInvoking(std::string_view operation) const {
    Runtime* rt = runtimeOf(*this);
    return rt != nullptr && rt->hasPendingCall(*this, operation);
}

void Behaviour::startRoutine(Routine routine) {
    if (Runtime* rt = runtimeOf(*this)) {
        // The routine is moved into the runtime; with no runtime it is simply destroyed on return.
        rt->startRoutine(*this, std::move(routine));
    }
}

void Behaviour::stopAllRoutines() {
    if (Runtime* rt = runtimeOf(*this)) {
        rt->stopRoutines(*this);
    }
}

} // namespace eng
