#pragma once
// Connects the game to the push-messaging SDK. Before the first frame it asks
// the SDK to check its dependencies; once they are available it listens for
// registration tokens and messages, reports received and opened notifications
// through CustomAnalytics, and opens the web addresses an opened notification
// carries. It stops listening when destroyed.
#include "engine/core/Behaviour.h"
#include "kits/push_sdk/Messaging.h"

#include <optional>
#include <string>
#include <string_view>

class VantorInitial : public eng::BehaviourOf<VantorInitial> {
public:
    static constexpr std::string_view readyLine = "Push messaging is ready";
    static constexpr std::string_view unresolvedLinePrefix =
        "Could not resolve all push messaging dependencies: ";
    static constexpr std::string_view unusableLine = "Push messaging cannot be used on this device";
    static constexpr std::string_view tokenLine = "Received a push registration token";
    static constexpr std::string_view fromLinePrefix = "Received a new message from: ";
    static constexpr std::string_view dataLinePrefix = "Received a new message Data Value: ";
    static constexpr std::string_view handlingFailedPrefix =
        "Push messaging cannot be used while handling a message: ";
    static constexpr std::string_view notWebAddressPrefix =
        "Push message value is not a web address and was not opened: ";

    VantorInitial() = default;
    // A copy listens to nothing until its own dependency check answers.
    VantorInitial(const VantorInitial& other);

    void start() override;
    void onDestroy() override;

    // What the SDK's two events call.
    void onTokenReceived(const std::string& token);
    void onMessageReceived(const kits::push_sdk::Message& message);

    bool subscribed() const { return tokenSubscription_.has_value(); }

private:
    void onDependenciesChecked(kits::push_sdk::DependencyStatus status);
    void subscribe();
    void unsubscribe();
    void reportMessage(const kits::push_sdk::Message& message);
    void handleValue(std::string_view value, bool notificationOpened);

    std::optional<kits::push_sdk::Messaging::Subscription> tokenSubscription_;
    std::optional<kits::push_sdk::Messaging::Subscription> messageSubscription_;
};
