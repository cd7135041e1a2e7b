/*
 * Builds the details page address from a checked package identifier, keeps it beside the developer
 * page address in one shared record, and hands either to the application to open. Both openers
 * share a helper that treats an empty address as not configured, so configure() has to succeed
 * before the game's page can open.
 */
#include "kits/store/Store.h"

#include "engine/app/Application.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace kits::store {
namespace {

struct Pages {
    std::string game;
    std::string developer;
};

Pages& pages() {
    static Pages configured;
    return configured;
}

// Hooks reset() into the engine's static reset during static initialisation; pages() builds its
// record on first use, so the order does not matter.
const bool registered = eng::Statics::registerReset([] { Store::reset(); });

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

// Configuration texts go into the log: control characters are written as
// escapes so that they cannot break or forge log lines.
std::string printable(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative; unconverted they would fail the
        // range test and index outside the hex table. Converted, UTF-8 text passes through
        // unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out.push_back(c);
        } else {
            out.append("\\x");
            // High half first: a newline, byte 10, is written with the digits 0a.
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0xF]);
        }
    }
    return out;
}

void open(const std::string& address, std::string_view page) {
    if (address.empty()) {
        eng::Debug::logError("Store: the store address of the " + std::string(page) +
                             " is not configured; nothing opened");
        return;
    }
    eng::Application::openURL(address);
}

} // namespace

bool Store::isPackageIdentifier(std::string_view text) {
    // The empty test is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), isIdentifierChar);
}

bool Store::configure(std::string_view packageIdentifier, std::string_view developerPageAddress) {
    if (!isPackageIdentifier(packageIdentifier)) {
        eng::Debug::logError("Store: \"" + printable(packageIdentifier) +
                             "\" is not a package identifier (letters, digits, '_' and '.' "
                             "only); the store is not configured with it");
        return false;
    }
    pages().game = std::string(detailsPagePrefix) + std::string(packageIdentifier);
    pages().developer = std::string(developerPageAddress);
    return true;
}

void Store::openGamePage() {
    open(pages().game, "game's page");
}

void Store::openDeveloperPage() {
    open(pages().developer, "developer page");
}

// The reference is to the live record, so a later configure() or reset() changes the text a holder
// sees.
const std::string& Store::gamePageAddress() {
    return pages().game;
}

const std::string& Store::developerPageAddress() {
    return pages().developer;
}

void Store::reset() {
    pages() = Pages{};
}

} // namespace kits::store
