/*
 * Decides by text alone, with no lookup, whether an address may be opened. The checks narrow step
 * by step: characters of the whole text, then the scheme, then the authority up to the path, and
 * last the host that hostOf cuts from it.
 */
#include "game/flow/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast matters: where char is signed, bytes from 0x80 up would be negative and count as
// control characters.
bool isSpaceOrControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal would otherwise read past the end of a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// True for an empty text, so a colon with no port after it passes.
bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The host of "user@host:port" (or "[v6]:port"); empty when malformed.
std::string_view hostOf(std::string_view authority) {
    // The last '@' counts: "a@b@host" yields "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        // A close at 1 means "[]", an empty host.
        if (close == std::string_view::npos || close == 1) {
            return {};
        }
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !isDigits(rest.substr(1)))) {
            return {};
        }
        return authority.substr(0, close + 1);
    }
    const auto colon = authority.find(':');
    // The first colon is used, so in "a:b:80" the rest, "b:80", is not numeric and is refused.
    if (colon != std::string_view::npos && !isDigits(authority.substr(colon + 1))) {
        return {};
    }
    return authority.substr(0, colon);
}

} // namespace

bool isWebAddress(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), isSpaceOrControl)) {
        return false;
    }
    constexpr std::string_view separator = "://";
    const auto schemeEnd = text.find(separator);
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = text.substr(0, schemeEnd);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) {
        return false;
    }
    const std::string_view afterScheme = text.substr(schemeEnd + separator.size());
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    // Parsers disagree on whether a backslash ends the host: refuse it there.
    if (authority.find('\\') != std::string_view::npos) {
        return false;
    }
    return !hostOf(authority).empty();
}
