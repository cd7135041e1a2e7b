#pragma once
// An offscreen renderer for a picture test, or the reason there is none.
// Tests call it through SNOWBOUND_OFFSCREEN_OR_SKIP, which skips the test
// with that reason printed.
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"

#include <memory>
#include <string>
#include <variant>

namespace render_testing {

inline std::variant<std::unique_ptr<eng::gl::OffscreenRenderer>, std::string>
makeOffscreen(int width, int height) {
    try {
        return std::make_unique<eng::gl::OffscreenRenderer>(width, height);
    } catch (const eng::gl::RendererUnavailable& error) {
        return std::string("no offscreen OpenGL here: ") + error.what();
    }
}

} // namespace render_testing

#define SNOWBOUND_OFFSCREEN_OR_SKIP(name, width, height)                                           \
    auto name##Made = render_testing::makeOffscreen(width, height);                                \
    if (auto* reason = std::get_if<std::string>(&name##Made)) {                                    \
        GTEST_SKIP() << *reason;                                                                   \
    }                                                                                              \
    eng::gl::OffscreenRenderer& name =                                                             \
        *std::get<std::unique_ptr<eng::gl::OffscreenRenderer>>(name##Made)

// Skips the test, saying why, where no offscreen picture can be drawn (for
// tests that draw through the executable).
#define SNOWBOUND_SKIP_WITHOUT_OFFSCREEN()                                                         \
    do {                                                                                           \
        auto probe = render_testing::makeOffscreen(4, 4);                                          \
        if (auto* reason = std::get_if<std::string>(&probe)) {                                     \
            GTEST_SKIP() << *reason;                                                               \
        }                                                                                          \
    } while (false)
