#pragma once
// Whether a text from outside (a push message's data, say) may be handed to
// the system to open: only absolute http or https addresses with a host.
#include <string_view>

// True for "http://HOST..." or "https://HOST..." (scheme in any case) with a
// non-empty host, an optional numeric port, no backslash before the path, and
// no spaces or control characters anywhere. Everything else (other schemes, relative paths,
// "javascript:", "file:", "intent:") is refused.
bool isWebAddress(std::string_view text);
