#pragma once
// Whether this test program (and so the executable beside it) was built with
// the address sanitizer: whole runs there take several times as long.

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underSanitizers = true;
#else
inline constexpr bool underSanitizers = false;
#endif
#else
inline constexpr bool underSanitizers = false;
#endif

} // namespace testing_support
