#pragma once
// While one lives, the leak checker of a sanitizer build ignores what is
// allocated: the driver (Mesa, llvmpipe) keeps caches and compiled shaders
// for the life of the process and frees them from exit handlers of its own,
// after the checker has looked. Held only around calls into EGL and GL, so
// our own allocations stay checked. Nothing at all in other builds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define SNOWBOUND_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SNOWBOUND_LEAK_CHECKER 1
#endif

#if SNOWBOUND_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace eng::gl {

class DriverAllocations {
public:
#if SNOWBOUND_LEAK_CHECKER
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    DriverAllocations() {} // user-provided: a guard is never an unused variable
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace eng::gl
