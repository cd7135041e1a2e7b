#pragma once
// Text from the game or from a script, made safe to print as part of one
// line: control characters become escapes (a newline prints as the two
// characters `\n`), so no text can break a line or forge another.
#include <string>
#include <string_view>

namespace app {

std::string printable(std::string_view text);

} // namespace app
