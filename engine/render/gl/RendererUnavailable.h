#pragma once
// Why no picture can be taken on this machine: no EGL library, no
// surfaceless display, no OpenGL 3.3 core context, an incomplete framebuffer.
#include <stdexcept>

namespace eng::gl {

class RendererUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng::gl
