/*
 * Builds an offscreen framebuffer from a colour and a depth renderbuffer, makes it the current
 * target on request and reads its pixels back. Only a reference to the function table is kept, so
 * the table, and the context it was loaded for, must outlive the target.
 */
#include "engine/render/gl/FrameTarget.h"

#include "engine/render/gl/ReadBack.h"
#include "engine/render/gl/RendererUnavailable.h"

#include <string>

namespace eng::gl {

FrameTarget::FrameTarget(const GlFunctions& gl, int width, int height)
    : gl_(gl), width_(width), height_(height) {
    gl_.glGenFramebuffers(1, &framebuffer_);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glGenRenderbuffers(1, &colour_);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl_.glGenRenderbuffers(1, &depth_);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Asked while the new framebuffer is still bound, since the status is that of the bound one.
    if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw RendererUnavailable("the driver refuses a " + std::to_string(width) + " x " +
                                  std::to_string(height) + " framebuffer");
    }
}

FrameTarget::~FrameTarget() {
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glDeleteRenderbuffers(1, &depth_);
    gl_.glDeleteRenderbuffers(1, &colour_);
    gl_.glDeleteFramebuffers(1, &framebuffer_);
}

// The viewport belongs to the context, not to the framebuffer, so it is set along with each bind;
// the constructor binds without setting it.
void FrameTarget::bind() const {
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glViewport(0, 0, width_, height_);
}

Picture FrameTarget::read() const {
    return readFramebuffer(gl_, framebuffer_, width_, height_);
}

} // namespace eng::gl
