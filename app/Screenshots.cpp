#include "app/Screenshots.h"

#include "app/Printable.h"
#include "engine/app/Engine.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

#if SNOWBOUND_RENDERER
#include "app/ScreenshotView.h"
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"
#endif

namespace app {
namespace {

// Frame times are sums of float steps.
constexpr double timeSlack = 1e-9;

[[noreturn]] void cannotDraw(const Screenshot& first, const std::string& why) {
    throw ScreenshotError(fmt::format("--screenshot \"{}\": cannot draw offscreen: {}",
                                      printable(first.argument), why));
}

} // namespace

#if SNOWBOUND_RENDERER
static_assert(largestPictureSide == eng::gl::OffscreenRenderer::largestSide);

class Screenshots::Renderer {
public:
    Renderer(const PictureOptions& options) {
        try {
            offscreen_ =
                std::make_unique<eng::gl::OffscreenRenderer>(options.width, options.height);
        } catch (const eng::gl::RendererUnavailable& error) {
            cannotDraw(options.screenshots.front(), error.what());
        } catch (const std::invalid_argument& error) {
            cannotDraw(options.screenshots.front(), error.what());
        }
    }
    eng::gl::Picture draw(eng::Engine& engine) {
        return offscreen_->draw(engine, screenshotView(engine));
    }

private:
    std::unique_ptr<eng::gl::OffscreenRenderer> offscreen_;
};
#else
class Screenshots::Renderer {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    Renderer(const PictureOptions& options) {
        cannotDraw(options.screenshots.front(),
                   "this build has no renderer (install libegl-dev, libgl-dev and libimgui-dev "
                   "and build again)");
    }
    Picture draw(eng::Engine&) { return {}; }
};
#endif

Screenshots::Screenshots(PictureOptions options)
    : options_(std::move(options)), taken_(options_.screenshots.size(), false) {
    if (!options_.screenshots.empty()) {
        renderer_ = std::make_unique<Renderer>(options_);
    }
}

Screenshots::~Screenshots() = default;

void Screenshots::takeDue(eng::Engine& engine) {
    const double now = engine.time().unscaledTime;
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        const Screenshot& shot = options_.screenshots[i];
        if (taken_[i] || shot.at > now + timeSlack) {
            continue;
        }
        taken_[i] = true;
        const auto picture = renderer_->draw(engine);
        errno = 0;
        if (stbi_write_png(shot.file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                           picture.width * 4) == 0) {
            unwritten_.push_back(
                fmt::format("--screenshot \"{}\": cannot write the picture to \"{}\": {}",
                            printable(shot.argument), printable(shot.file),
                            errno != 0 ? std::strerror(errno) : "the PNG was not written"));
        }
    }
}

std::vector<std::string> Screenshots::problems(double endedAt) const {
    std::vector<std::string> problems = unwritten_;
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        if (!taken_[i]) {
            problems.push_back(fmt::format("--screenshot \"{}\": not taken: the run ended at "
                                           "{:.3f} s",
                                           printable(options_.screenshots[i].argument), endedAt));
        }
    }
    return problems;
}

} // namespace app
