/*
 * Copies text byte by byte, replacing ASCII control characters with visible escapes. Backslashes
 * pass unchanged, so the result is for reading and can't be reliably turned back into the
 * original.
 */
#include "app/Printable.h"

#include <fmt/format.h>

namespace app {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and so less
        // than 0x20; as unsigned they pass through untouched.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += fmt::format("\\x{:02x}", byte);
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace app
