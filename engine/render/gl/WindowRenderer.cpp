/*
 * Draws the scene and then the UI into an offscreen target and copies the result into the window's
 * framebuffer. The function table, drawers and target live together in Parts and last from
 * construction to destruction, except that draw() replaces the target when the size changes. The
 * window's context must be current for each call.
 */
#include "engine/render/gl/WindowRenderer.h"

#include "engine/render/gl/DriverAllocations.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/ReadBack.h"
#include "engine/render/gl/SceneDrawer.h"
#include "engine/render/gl/UiDrawer.h"

#include <optional>

namespace eng::gl {
namespace {

GlFunctions loaded(const std::function<void*(const char*)>& lookup) {
    GlFunctions gl;
    gl.load(lookup);
    return gl;
}

} // namespace

// The order of members matters: gl is filled first, since UiDrawer keeps a reference to it and
// calls through it while being built, and it is destroyed last.
struct WindowRenderer::Parts {
    GlFunctions gl;
    SceneDrawer scene;
    UiDrawer ui;
    std::optional<FrameTarget> target; // made at the window's size, again when it changes
    int width = 0;
    int height = 0;

    explicit Parts(const std::function<void*(const char*)>& lookup)
        : gl(loaded(lookup)), scene(gl), ui(gl) {}
};

WindowRenderer::WindowRenderer(const std::function<void*(const char*)>& lookup) {
    const DriverAllocations driver;
    parts_ = std::make_unique<Parts>(lookup);
}

WindowRenderer::~WindowRenderer() {
    const DriverAllocations driver;
    // Reset by hand so the GL objects are deleted while `driver` still exists; left to the
    // member's own destruction, they would go after it.
    parts_.reset();
}

void WindowRenderer::draw(Engine& engine, const ViewSource& view, int width, int height,
                          const std::vector<std::string>& overlay) {
    const DriverAllocations driver;
    Parts& parts = *parts_;
    if (!parts.target || parts.target->width() != width || parts.target->height() != height) {
        parts.target.reset();
        parts.target.emplace(parts.gl, width, height);
    }
    parts.target->bind();
    parts.scene.draw(engine, view, width, height);
    parts.ui.draw(engine, width, height, overlay);
    // The picture as drawn, copied pixel for pixel into the window.
    parts.gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only the draw binding moved to the window, so this reads from the target bound above. Equal
    // rectangles mean no scaling.
    parts.gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                               GL_NEAREST);
    parts.gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Kept for readWindow(), which has no size of its own; both are 0 until the first draw.
    parts.width = width;
    parts.height = height;
}

Picture WindowRenderer::readWindow() const {
    const DriverAllocations driver;
    return readFramebuffer(parts_->gl, 0, parts_->width, parts_->height);
}

std::string WindowRenderer::rendererName() const {
    // glGetString gives null on failure, which must not reach the std::string.
    const GLubyte* name = parts_->gl.glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

} // namespace eng::gl
