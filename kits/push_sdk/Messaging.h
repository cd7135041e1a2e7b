#pragma once
// Stand-in for the push-messaging SDK: a dependency check answered on the next
// frame, and two events (registration token received, message received) that
// the runner and tests raise by hand.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kits::push_sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view toString(DependencyStatus status);

struct Message {
    std::string from;
    // Key-value texts in the order the sender gave them.
    std::vector<std::pair<std::string, std::string>> data;
    bool notificationOpened = false;
};

class Messaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;
    using Subscription = std::size_t;

    // The answer arrives through `continuation` at the next frame (at once
    // when no engine is running).
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    static Subscription onTokenReceived(TokenHandler handler);
    static Subscription onMessageReceived(MessageHandler handler);
    // Ids are never reused; an unknown or already removed id is ignored.
    static void unsubscribe(Subscription subscription);
    // Both events together, and each on its own.
    static std::size_t subscriberCount();
    static std::size_t tokenSubscriberCount();
    static std::size_t messageSubscriberCount();
    // Whether a delivered message would reach anyone: a subscriber with a handler.
    static bool hasMessageListeners();

    // The other side: what the device would deliver. The status answers the
    // checks asked for from now on (Available until set). Deliveries call the
    // subscribers of that event in subscription order; a handler's exception
    // reaches the caller and the later subscribers miss that delivery.
    static void setDependencyStatus(DependencyStatus status);
    static void deliverToken(const std::string& token);
    static void deliverMessage(const Message& message);

    // Forgets every subscriber and the configured status. Also run by
    // eng::resetStatics().
    static void reset();
};

} // namespace kits::push_sdk
