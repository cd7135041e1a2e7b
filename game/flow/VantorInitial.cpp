#include "game/flow/VantorInitial.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "game/flow/CustomAnalytics.h"
#include "game/flow/WebAddress.h"

#include <exception>

using kits::push_sdk::DependencyStatus;
using kits::push_sdk::Message;
using kits::push_sdk::Messaging;

namespace {

constexpr std::string_view openedEvent = "Notification_Opened";
constexpr std::string_view receivedEvent = "Notification_Received";
constexpr std::string_view clickEvent = "Click";

// Message texts come from outside: control characters are written as escapes
// so that a sender cannot break or forge lines of the log.
std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out.push_back(c);
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\t') {
            out.append("\\t");
        } else {
            out.append("\\x");
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out;
}

// "{key: value, key2: value2}", in the data's order; "{}" when empty.
std::string describeData(const Message& message) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : message.data) {
        if (!first) {
            out.append(", ");
        }
        first = false;
        out.append(printable(key)).append(": ").append(printable(value));
    }
    out.push_back('}');
    return out;
}

std::string line(std::string_view prefix, std::string_view rest) {
    std::string out(prefix);
    out.append(rest);
    return out;
}

} // namespace

VantorInitial::VantorInitial(const VantorInitial& other) : eng::BehaviourOf<VantorInitial>(other) {}

void VantorInitial::start() {
    // The answer comes on a later frame, possibly after this behaviour is gone
    // or while it is being destroyed: then it has nothing left to listen for.
    Messaging::checkAndFixDependenciesAsync(
        [self = eng::Ref<VantorInitial>(this)](DependencyStatus status) {
            VantorInitial* vantor = self.get();
            if (vantor != nullptr && !vantor->destroyPending() &&
                !vantor->gameObject().destroyPending()) {
                vantor->onDependenciesChecked(status);
            }
        });
}

void VantorInitial::onDestroy() {
    unsubscribe();
}

void VantorInitial::onDependenciesChecked(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        subscribe();
        eng::Debug::logError(readyLine);
        return;
    }
    eng::Debug::logError(line(unresolvedLinePrefix, kits::push_sdk::toString(status)));
    eng::Debug::logError(unusableLine);
}

void VantorInitial::subscribe() {
    if (subscribed()) {
        return;
    }
    const eng::Ref<VantorInitial> self(this);
    tokenSubscription_ = Messaging::onTokenReceived([self](const std::string& token) {
        if (VantorInitial* vantor = self.get()) {
            vantor->onTokenReceived(token);
        }
    });
    messageSubscription_ = Messaging::onMessageReceived([self](const Message& message) {
        if (VantorInitial* vantor = self.get()) {
            vantor->onMessageReceived(message);
        }
    });
}

void VantorInitial::unsubscribe() {
    if (tokenSubscription_) {
        Messaging::unsubscribe(*tokenSubscription_);
        tokenSubscription_.reset();
    }
    if (messageSubscription_) {
        Messaging::unsubscribe(*messageSubscription_);
        messageSubscription_.reset();
    }
}

// The token identifies this device to the sender: it is never logged.
void VantorInitial::onTokenReceived(const std::string& /*token*/) {
    eng::Debug::log(tokenLine);
}

void VantorInitial::onMessageReceived(const Message& message) {
    try {
        reportMessage(message);
    } catch (const std::exception& e) {
        eng::Debug::logError(line(handlingFailedPrefix, e.what()));
    }
    // Each value is handled on its own, so one that fails does not stop the rest.
    for (const auto& entry : message.data) {
        try {
            handleValue(entry.second, message.notificationOpened);
        } catch (const std::exception& e) {
            eng::Debug::logError(line(handlingFailedPrefix, e.what()));
        }
    }
}

void VantorInitial::reportMessage(const Message& message) {
    eng::Debug::logError(line(fromLinePrefix, printable(message.from)));
    eng::Debug::logError(line(dataLinePrefix, describeData(message)));
    CustomAnalytics::logNotificationOpened(message.notificationOpened ? openedEvent
                                                                      : receivedEvent);
}

// Only http and https addresses are opened: a message may carry any text, and
// handing "file:", "intent:" or script addresses to the system is not safe.
void VantorInitial::handleValue(std::string_view value, bool notificationOpened) {
    eng::Debug::logError(line(dataLinePrefix, printable(value)));
    if (!notificationOpened) {
        return;
    }
    CustomAnalytics::logNotificationOpened(clickEvent);
    if (isWebAddress(value)) {
        eng::Application::openURL(value);
    } else {
        eng::Debug::logError(line(notWebAddressPrefix, printable(value)));
    }
}
