/*
 * Draws and saves the pictures of a run as their times come up. The constructor makes the renderer
 * and then the movie, takeDue is called after a frame and shares one drawing between all that need
 * it, and finish gathers the problems. Failed writes are stored and not thrown, so the run carries
 * on. Two versions of the nested Renderer share one interface, and the build setting picks between
 * them.
 */
#include "app/Screenshots.h"

#include "app/MovieRecorder.h"
#include "app/Printable.h"
#include "engine/app/Engine.h"

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <optional>

#if SNOWBOUND_RENDERER
#include "app/ScreenshotView.h"
#include "engine/render/gl/OffscreenRenderer.h"
#include "engine/render/gl/RendererUnavailable.h"
#endif
#include "engine/render/gl/Picture.h"

namespace app {
namespace {

// Frame times are sums of float steps.
constexpr double timeSlack = 1e-9;

// The first picture option, for the message when none can be drawn.
std::string firstPictureOption(const PictureOptions& options) {
    // Expects at least one picture option to be set: with no screenshots the movie is taken to be
    // the one asked for. The constructor below makes sure of that before it builds a renderer.
    if (!options.screenshots.empty()) {
        return fmt::format("--screenshot \"{}\"", printable(options.screenshots.front().argument));
    }
    return fmt::format("--movie \"{}\"", printable(options.movie.path));
}

[[noreturn]] void cannotDraw(const PictureOptions& options, const std::string& why) {
    throw ScreenshotError(
        fmt::format("{}: cannot draw offscreen: {}", firstPictureOption(options), why));
}

} // namespace

#if SNOWBOUND_RENDERER
// Keeps the limit that the options use equal to the renderer's own; changing one alone stops the
// build.
static_assert(largestPictureSide == eng::gl::OffscreenRenderer::largestSide);

class Screenshots::Renderer {
public:
    Renderer(const PictureOptions& options) {
        // Both a missing renderer and a refused size reach the caller as a ScreenshotError naming
        // the option.
        try {
            offscreen_ =
                std::make_unique<eng::gl::OffscreenRenderer>(options.width, options.height);
        } catch (const eng::gl::RendererUnavailable& error) {
            cannotDraw(options, error.what());
        } catch (const std::invalid_argument& error) {
            cannotDraw(options, error.what());
        }
    }
    eng::gl::Picture draw(eng::Engine& engine) {
        return offscreen_->draw(engine, screenshotView(engine));
    }

private:
    std::unique_ptr<eng::gl::OffscreenRenderer> offscreen_;
};
#else
// The constructor throws in every case, so no object of this class comes to exist. The draw method
// is here so that takeDue compiles in both builds.
class Screenshots::Renderer {
public:
    using Picture = eng::gl::Picture;
    Renderer(const PictureOptions& options) {
        cannotDraw(options,
                   "this build has no renderer (install libegl-dev, libgl-dev and libimgui-dev "
                   "and build again)");
    }
    Picture draw(eng::Engine&) { return {}; }
};
#endif

// The flags are sized from options_ and not from the parameter, which has been moved from by then.
// This needs options_ to stay declared before taken_ in the class.
Screenshots::Screenshots(PictureOptions options, std::ostream* progress)
    : options_(std::move(options)), taken_(options_.screenshots.size(), false) {
    if (!options_.screenshots.empty() || options_.movie.wanted()) {
        renderer_ = std::make_unique<Renderer>(options_);
    }
    if (options_.movie.wanted() && options_.movie.start == nullptr) {
        throw ScreenshotError(
            fmt::format("--movie \"{}\": this build has no movie encoder (install libavcodec-dev, "
                        "libavformat-dev, libswscale-dev and libavutil-dev and build again)",
                        printable(options_.movie.path)));
    }
    if (options_.movie.wanted()) {
        movie_ = options_.movie.start(options_.movie, options_.width, options_.height, progress);
    }
}

// Defined here because the header just declares Renderer and MovieRecorder, and a unique_ptr needs
// the complete type to delete what it holds.
Screenshots::~Screenshots() = default;

void Screenshots::takeDue(eng::Engine& engine) {
    const double now = engine.time().unscaledTime;
    // Drawn at most once a frame, for the pictures and the movie alike.
    std::optional<eng::gl::Picture> drawn;
    // The renderer exists whenever there is a screenshot or a movie, and this is called for those
    // alone, so the pointer is not null here.
    const auto picture = [&]() -> const eng::gl::Picture& {
        if (!drawn) {
            drawn = renderer_->draw(engine);
        }
        return *drawn;
    };
    for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
        const Screenshot& shot = options_.screenshots[i];
        // With the slack, a shot at 0.5 is due when the summed time reads 0.4999999999, instead of
        // one frame later.
        if (taken_[i] || shot.at > now + timeSlack) {
            continue;
        }
        // Set before the write, so a file that fails is not tried again on the next frame and is
        // not also reported as never taken.
        taken_[i] = true;
        const eng::gl::Picture& shown = picture();
        // Cleared so that an error left by some earlier call is not given as the reason; if it is
        // still 0 after a failure, a plain text is used.
        errno = 0;
        // Four bytes a pixel, rows packed without gaps: a picture 640 wide has a row step of 2560
        // bytes.
        if (stbi_write_png(shot.file.c_str(), shown.width, shown.height, 4, shown.rgba.data(),
                           shown.width * 4) == 0) {
            unwritten_.push_back(
                fmt::format("--screenshot \"{}\": cannot write the picture to \"{}\": {}",
                            printable(shot.argument), printable(shot.file),
                            errno != 0 ? std::strerror(errno) : "the PNG was not written"));
        }
    }
    // The movie is handed the function and not a picture, so a frame from which it takes nothing
    // need not be drawn.
    if (movie_) {
        movie_->takeDue(now, engine.time().unscaledDeltaTime, picture);
    }
}

void Screenshots::milestone(const std::string& what) {
    if (movie_) {
        movie_->milestone(what);
    }
}

std::vector<std::string> Screenshots::finish(double endedAt) {
    // The problems come in a fixed order: failed writes, then the movie's, then the pictures whose
    // time was not reached.
    std::vector<std::string> problems = unwritten_;
    if (movie_) {
        for (std::string& problem : movie_->finish()) {
            problems.push_back(std::move(problem));
        }
    }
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
