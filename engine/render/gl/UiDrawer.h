#pragma once
// Draws the UI over the scene with Dear ImGui: the retained UI where
// UiLayout puts it (images as their colour or sprite, buttons as framed
// boxes with their labels, texts centred in their rectangles, sliders as a
// bar filled to their value), then the
// immediate-mode GUI's draw list at its own rectangles. Screen pixels are
// scaled to the picture. ImGui's draw lists are drawn by our own small
// OpenGL pass, with its font atlas as a texture.
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/ShaderProgram.h"

#include <memory>

struct ImGuiContext;

namespace eng {
class Engine;
}

namespace eng::gl {

class UiDrawer {
public:
    explicit UiDrawer(const GlFunctions& gl);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Over what the bound framebuffer holds.
    void draw(Engine& engine, int width, int height);

private:
    class Textures;
    void record(Engine& engine, float scaleX, float scaleY);
    void submit(int width, int height);

    const GlFunctions& gl_;
    ImGuiContext* context_;
    ShaderProgram program_;
    GLuint fontTexture_ = 0;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::unique_ptr<Textures> textures_;
};

} // namespace eng::gl
