#pragma once
// The engine's state drawn into a window's framebuffer, by the same drawers
// and into the same kind of target as the offscreen pictures, then copied
// one to one into the window: so a window's frame and the offscreen picture
// of the same state are the same bytes. The window's OpenGL context must be
// current; its entry points come from `lookup`. No GL type shows here.
#include "engine/render/gl/Picture.h"
#include "engine/render/gl/SceneView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace eng::gl {

class WindowRenderer {
public:
    // Throws RendererUnavailable when the context lacks an entry point.
    explicit WindowRenderer(const std::function<void*(const char*)>& lookup);
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Into the window's framebuffer (`width` x `height` pixels, its drawable
    // size), seen from `view`, with `overlay` (lines of text, none for no
    // panel) over the UI.
    void draw(Engine& engine, const ViewSource& view, int width, int height,
              const std::vector<std::string>& overlay = {});
    // The window's framebuffer as the last draw left it, before the present.
    Picture readWindow() const;
    std::string rendererName() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace eng::gl
