// Fuzzes the handling of a received push message: the input bytes become the
// sender and the data's keys and values. Whatever they hold, handling must
// not crash or throw, must open only web addresses taken from the values (and
// only for an opened notification), must send one analytics event for the
// message plus one per value when opened, and must keep every log line on one
// line with no control characters.
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "game/flow/VantorInitial.h"
#include "game/flow/WebAddress.h"
#include "kits/analytics_sdk/Analytics.h"
#include "kits/push_sdk/Messaging.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kits::push_sdk::Message;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "push_data_fuzz: %s\n", what.c_str());
    std::abort();
}

// First byte: bit 0 says whether the notification was opened. The rest,
// split at NUL bytes: the sender, then key, value, key, value...
Message messageFrom(std::string_view bytes) {
    Message message;
    if (bytes.empty()) {
        return message;
    }
    message.notificationOpened = (static_cast<unsigned char>(bytes.front()) & 1) != 0;
    bytes.remove_prefix(1);
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (begin <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', begin), bytes.size());
        fields.emplace_back(bytes.substr(begin, end - begin));
        begin = end + 1;
    }
    message.from = fields.front();
    for (std::size_t i = 1; i < fields.size(); i += 2) {
        message.data.emplace_back(fields[i], i + 1 < fields.size() ? fields[i + 1] : "");
    }
    return message;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool hasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

void checkAddressRule(std::string_view text) {
    if (!isWebAddress(text)) {
        return;
    }
    if (!startsWithIgnoringCase(text, "http://") && !startsWithIgnoringCase(text, "https://")) {
        fail("accepted an address that is not http or https");
    }
    if (hasControlOrSpace(text)) {
        fail("accepted an address with a space or control character");
    }
}

void checkOpened(const Message& message) {
    const std::vector<std::string>& opened = eng::Application::state().openedUrls;
    if (!message.notificationOpened && !opened.empty()) {
        fail("opened an address for a notification that was not opened");
    }
    if (opened.size() > message.data.size()) {
        fail("opened more addresses than the message carried");
    }
    for (const std::string& url : opened) {
        const bool fromData = std::any_of(message.data.begin(), message.data.end(),
                                          [&](const auto& entry) { return entry.second == url; });
        if (!fromData || !isWebAddress(url)) {
            fail("opened an address that is not one of the message's web addresses");
        }
    }
}

void checkEvents(const Message& message) {
    const std::size_t expected = 1 + (message.notificationOpened ? message.data.size() : 0);
    if (kits::analytics_sdk::Analytics::events().size() != expected) {
        fail("sent the wrong number of analytics events");
    }
}

void checkLogLines() {
    for (const eng::LogEntry& entry : eng::Debug::sink().entries()) {
        const bool control = std::any_of(entry.text.begin(), entry.text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        });
        if (control) {
            fail("a log line holds a control character");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kits::analytics_sdk::Analytics::reset();
    eng::Debug::sink().clear();
    eng::Application::state().openedUrls.clear();

    checkAddressRule(bytes);
    const Message message = messageFrom(bytes);
    for (const auto& entry : message.data) {
        checkAddressRule(entry.second);
    }

    static VantorInitial vantor;
    try {
        vantor.onMessageReceived(message);
    } catch (const std::exception& error) {
        fail(std::string("handling threw: ") + error.what());
    }
    checkOpened(message);
    checkEvents(message);
    checkLogLines();
    return 0;
}
