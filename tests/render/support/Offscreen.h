#pragma once
// An offscreen renderer for a picture test, or the reason there is none.
// Tests call it through SNOWBOUND_OFFSCREEN_OR_SKIP, which skips the test
// with that reason printed.
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"
#include "tests/support/TestEngine.h"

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

namespace render_testing {

// A test over a real engine (testing_support::EngineTest) with an offscreen
// renderer of the given size, skipped with the reason where there is none.
template <int Width, int Height> class OffscreenEngineTest : public testing_support::EngineTest {
protected:
    static constexpr int pictureWidth = Width;
    static constexpr int pictureHeight = Height;

    void SetUp() override {
        testing_support::EngineTest::SetUp();
        auto made = makeOffscreen(Width, Height);
        if (auto* reason = std::get_if<std::string>(&made)) {
            GTEST_SKIP() << *reason;
        }
        renderer_ = std::move(std::get<std::unique_ptr<eng::gl::OffscreenRenderer>>(made));
    }
    void TearDown() override {
        testing_support::EngineTest::TearDown();
        renderer_.reset();
    }
    eng::gl::OffscreenRenderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<eng::gl::OffscreenRenderer> renderer_;
};

} // namespace render_testing
