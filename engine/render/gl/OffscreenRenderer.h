#pragma once
// Pictures of a running engine without a display: its scenes as the active
// camera sees them, under the UI, drawn offscreen and read back. It reads
// the engine's state and never changes it. Not a single GL type shows here,
// so the runner can hold one without seeing OpenGL.
#include "engine/render/gl/Picture.h"

#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace eng::gl {

class OffscreenRenderer {
public:
    static constexpr int largestSide = 8192;

    // Throws std::invalid_argument for a side outside 1 to largestSide, and
    // RendererUnavailable when the machine cannot draw offscreen (no EGL, no
    // OpenGL 3.3 core context).
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // The picture of the engine's state as it is now.
    Picture draw(Engine& engine);
    std::string rendererName() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace eng::gl
