#pragma once
// The bare class name of a type ("GameManager1", "Button"), from the compiler's
// own spelling of a template's signature.
#include <string_view>

namespace eng {

template <class T> constexpr std::string_view typeNameOf() {
    std::string_view sig = __PRETTY_FUNCTION__;
    auto begin = sig.find("T = ") + 4;
    auto end = sig.find_first_of(";]", begin);
    std::string_view full = sig.substr(begin, end - begin);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

} // namespace eng
