#pragma once
// An OpenGL 3.3 core context with no window and no display server: EGL's
// surfaceless platform on the software rasterizer. The EGL library is
// opened when the first context is made, so a process that takes no picture
// never loads it. The context is current on the making thread while it
// lives; one context at a time.
#include "engine/render/gl/GlFunctions.h"

#include <memory>
#include <string>

namespace eng::gl {

class OffscreenContext {
public:
    // Throws RendererUnavailable saying what is missing.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    const GlFunctions& gl() const { return gl_; }
    // The driver's name for itself ("llvmpipe (LLVM ...)").
    std::string rendererName() const;

private:
    struct Egl;
    std::unique_ptr<Egl> egl_;
    GlFunctions gl_;
};

} // namespace eng::gl
