/*
 * Plays the part of a push service inside the process. One shared state holds the dependency
 * status and a subscriber list for each event; subscribing appends a handler under a fresh id, and
 * a delivery calls the handlers of its own list before it returns. A dependency check goes through
 * the runtime's queue when an engine is running. Nothing here takes a lock, so calls from several
 * threads need their own ordering.
 */
#include "kits/push_sdk/Messaging.h"

#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"

#include <algorithm>
#include <optional>

namespace kits::push_sdk {
namespace {

template <class Handler> struct Subscriber {
    Messaging::Subscription id;
    Handler handler;
};

struct State {
    DependencyStatus status = DependencyStatus::Available;
    std::vector<Subscriber<Messaging::TokenHandler>> tokenSubscribers;
    std::vector<Subscriber<Messaging::MessageHandler>> messageSubscribers;
    // Never reset, so an id kept from before a reset cannot match a newer subscription.
    Messaging::Subscription nextId = 1;
};

// Built on first use, so a caller that runs during static initialisation finds it ready whatever
// order the source files are initialised in.
State& state() {
    static State instance;
    return instance;
}

// Initialising this constant is what hooks reset() into the engine's static reset; the value
// itself is not read here.
const bool registered = eng::Statics::registerReset([] { Messaging::reset(); });

// An empty handler is stored and given an id as well: it is included in the subscriber counts, but
// deliver() passes over it.
template <class Handler>
Messaging::Subscription subscribe(std::vector<Subscriber<Handler>>& list, Handler handler) {
    const Messaging::Subscription id = state().nextId++;
    list.push_back(Subscriber<Handler>{id, std::move(handler)});
    return id;
}

template <class Handler>
bool removeId(std::vector<Subscriber<Handler>>& list, Messaging::Subscription id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.id == id; });
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

// Returns a copy rather than a reference: a handler that subscribes or unsubscribes during its own
// call may reallocate the vector or erase its entry, which would destroy the function while it
// runs.
template <class Handler>
std::optional<Handler> handlerOf(const std::vector<Subscriber<Handler>>& list,
                                 Messaging::Subscription id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.id == id; });
    if (found == list.end()) {
        return std::nullopt;
    }
    return found->handler;
}

// Calls every subscriber that was there when the delivery began, in
// subscription order. A handler may subscribe or unsubscribe meanwhile: each
// one is looked up again (and copied) before its call, so one removed by an
// earlier handler is skipped and the list may grow safely.
template <class Handler, class Arg>
void deliver(const std::vector<Subscriber<Handler>>& list, const Arg& arg) {
    // Ids are fixed up front. With subscribers 1, 2 and 3, if handler 1 removes 2 and adds 4, the
    // calls are 1 and 3; 4 waits for the next delivery.
    std::vector<Messaging::Subscription> ids;
    ids.reserve(list.size());
    for (const auto& s : list) {
        ids.push_back(s.id);
    }
    for (Messaging::Subscription id : ids) {
        // The first test drops an id removed meanwhile, the second an empty std::function, which
        // would throw when called.
        if (std::optional<Handler> handler = handlerOf(list, id); handler && *handler) {
            (*handler)(arg);
        }
    }
}

} // namespace

std::string_view toString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

void Messaging::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (!continuation) {
        return;
    }
    // The answer is the status configured when the check was asked for.
    const DependencyStatus status = state().status;
    if (eng::Runtime* runtime = eng::Runtime::current()) {
        runtime->post([continuation = std::move(continuation), status] { continuation(status); });
        return;
    }
    continuation(status);
}

Messaging::Subscription Messaging::onTokenReceived(TokenHandler handler) {
    return subscribe(state().tokenSubscribers, std::move(handler));
}

Messaging::Subscription Messaging::onMessageReceived(MessageHandler handler) {
    return subscribe(state().messageSubscribers, std::move(handler));
}

void Messaging::unsubscribe(Subscription subscription) {
    State& s = state();
    // Both lists draw ids from one counter, so an id is in at most one of them and the second
    // search is needed only when the first finds nothing.
    if (!removeId(s.tokenSubscribers, subscription)) {
        removeId(s.messageSubscribers, subscription);
    }
}

std::size_t Messaging::subscriberCount() {
    return tokenSubscriberCount() + messageSubscriberCount();
}

std::size_t Messaging::tokenSubscriberCount() {
    return state().tokenSubscribers.size();
}

std::size_t Messaging::messageSubscriberCount() {
    return state().messageSubscribers.size();
}

bool Messaging::hasMessageListeners() {
    const auto& list = state().messageSubscribers;
    return std::any_of(list.begin(), list.end(), [](const auto& s) { return bool(s.handler); });
}

void Messaging::setDependencyStatus(DependencyStatus status) {
    state().status = status;
}

void Messaging::deliverToken(const std::string& token) {
    deliver(state().tokenSubscribers, token);
}

void Messaging::deliverMessage(const Message& message) {
    deliver(state().messageSubscribers, message);
}

// Called from inside a handler, this also cuts the running delivery short, since the ids still to
// come are no longer found.
void Messaging::reset() {
    State& s = state();
    s.status = DependencyStatus::Available;
    s.tokenSubscribers.clear();
    s.messageSubscribers.clear();
}

} // namespace kits::push_sdk
