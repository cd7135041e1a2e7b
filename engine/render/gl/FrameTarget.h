#pragma once
// The framebuffer pictures are drawn into: colour and depth renderbuffers of
// a fixed size, read back as a Picture.
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/Picture.h"

namespace eng::gl {

class FrameTarget {
public:
    // Throws RendererUnavailable when the driver refuses the framebuffer
    // (a size past its limits).
    FrameTarget(const GlFunctions& gl, int width, int height);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Binds the framebuffer and its whole viewport.
    void bind() const;
    // What has been drawn so far, top row first.
    Picture read() const;

private:
    const GlFunctions& gl_;
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};

} // namespace eng::gl
