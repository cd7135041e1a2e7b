/*
 * Draws one picture's UI in two stages. record() turns the laid-out boxes and then the GUI's draw
 * list into ImGui shapes on a single foreground list, uploading the textures they use; submit()
 * replays ImGui's finished draw data through one shader, one vertex array and two buffers refilled
 * per list. The textures live in a per-picture map that draw() empties only after submit(),
 * because the recorded commands carry bare texture ids. The same GL context must be current for
 * construction, drawing and destruction.
 */
#include "engine/render/gl/UiDrawer.h"

#include "engine/app/Engine.h"
#include "engine/gui/GUI.h"
#include "engine/input/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/TextureUpload.h"
#include "engine/ui/UiLayout.h"

#include <imgui.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng::gl {
namespace {

// Maps pixels counted from the top left to clip space, turning y over: in an 800 x 600 picture,
// (400, 0) becomes (0, 1), the middle of the top edge, and (800, 600) becomes (1, -1).
constexpr const char* uiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 pictureSize;
out vec2 texCoord;
out vec4 tint;
void main() {
    texCoord = uv;
    tint = colour;
    gl_Position = vec4(position.x / pictureSize.x * 2.0 - 1.0, 1.0 - position.y / pictureSize.y * 2.0,
                       0.0, 1.0);
}
)";

constexpr const char* uiFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    fragment = tint * texture(picture, texCoord);
}
)";

const ImU32 buttonFill = IM_COL32(58, 92, 160, 235);
const ImU32 buttonDisabledFill = IM_COL32(110, 110, 118, 235);
const ImU32 buttonEdge = IM_COL32(235, 240, 255, 255);
const ImU32 textColour = IM_COL32(255, 255, 255, 255);
const ImU32 textShadow = IM_COL32(0, 0, 0, 200);
const ImU32 sliderTrack = IM_COL32(40, 40, 48, 220);
const ImU32 sliderFill = IM_COL32(90, 200, 110, 255);

ImU32 colourOf(const Color& colour) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a));
}

// ImGui carries the id through its draw commands without looking at it; submit() casts it back the
// same way, so the two casts must change together.
ImTextureID textureId(GLuint id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

// Text centred in a box, wrapped at its width, with a shadow so it reads on
// any background.
void centredText(ImDrawList& list, ImVec2 min, ImVec2 max, const std::string& text, float size) {
    const float wrap = max.x - min.x;
    // The extent is that of the wrapped block, and the block as a whole is centred: 60 pixels of
    // text in a box 100 wide start 20 from its left. Text taller than the box sticks out equally
    // above and below. The font lookup needs an ImGui frame in progress.
    const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
    list.AddText(nullptr, size, ImVec2(at.x + 1, at.y + 1), textShadow, text.c_str(), nullptr,
                 wrap);
    list.AddText(nullptr, size, at, textColour, text.c_str(), nullptr, wrap);
}

} // namespace

// The engine's textures as drawn this picture; uploaded afresh for each,
// since the GUI hands out plain pointers that may not outlive the frame.
class UiDrawer::Textures {
public:
    explicit Textures(const GlFunctions& gl) : gl_(gl) {}
    ~Textures() { clear(); }
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    ImTextureID of(const Texture2D& texture) {
        // A texture used by several shapes in a picture is uploaded on its first use and shared
        // afterwards. Later changes to its texels show from the next picture on, once clear() has
        // emptied the map.
        auto [entry, added] = ids_.try_emplace(&texture, 0);
        if (added) {
            entry->second = uploadTexture(gl_, texture.width(), texture.height(),
                                          texture.rawData().data(), TextureEdges::Clamp);
        }
        return textureId(entry->second);
    }
    void clear() {
        for (const auto& [texture, id] : ids_) {
            gl_.glDeleteTextures(1, &id);
        }
        ids_.clear();
    }

private:
    const GlFunctions& gl_;
    std::map<const Texture2D*, GLuint> ids_;
};

UiDrawer::UiDrawer(const GlFunctions& gl)
    : gl_(gl), context_(ImGui::CreateContext()), program_(gl, uiVertexShader, uiFragmentShader),
      textures_(std::make_unique<Textures>(gl)) {
    // CreateContext makes the new context current only if there was none, so it is chosen
    // explicitly before the calls below touch its settings.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // pictures leave no files behind
    io.LogFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The pixels belong to the font atlas and are not freed here. Asking for them also builds the
    // atlas, which must have happened before the first NewFrame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture_ = uploadTexture(gl_, width, height, pixels, TextureEdges::Clamp);
    // Text commands come back with this id, and so do plain fills, which sample a white texel of
    // the atlas; that lets submit() use one shader for shapes, text and images.
    io.Fonts->SetTexID(textureId(fontTexture_));
    gl_.glGenVertexArrays(1, &vertexArray_);
    gl_.glGenBuffers(1, &vertexBuffer_);
    gl_.glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers the index buffer and, for each attribute, the vertex buffer bound
    // when its pointer was set. Both buffers must therefore be bound before the pointers, and
    // submit() need not set the layout again.
    gl_.glBindVertexArray(vertexArray_);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    gl_.glEnableVertexAttribArray(0);
    gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    gl_.glEnableVertexAttribArray(1);
    gl_.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    gl_.glEnableVertexAttribArray(2);
    // The colour is four bytes; GL_TRUE scales them to 0..1, so 255 reaches the shader as 1.0 and
    // not as 255.0.
    gl_.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    gl_.glBindVertexArray(0);
}

UiDrawer::~UiDrawer() {
    // The GL objects go while gl_ can still delete them, and the ImGui context goes last, taking
    // the font atlas with it. program_ is destroyed after this body.
    textures_.reset();
    gl_.glDeleteBuffers(1, &indexBuffer_);
    gl_.glDeleteBuffers(1, &vertexBuffer_);
    gl_.glDeleteVertexArrays(1, &vertexArray_);
    gl_.glDeleteTextures(1, &fontTexture_);
    ImGui::DestroyContext(context_);
}

void UiDrawer::draw(Engine& engine, int width, int height) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui needs a time step above zero; a fixed one keeps the picture independent of how long
    // the last one took.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    // With a screen 1920 wide and a picture 960 wide, scaleX is 0.5 and a box at x = 200 lands at
    // 100. The axes scale separately, so other proportions stretch the layout.
    record(engine, static_cast<float>(width) / static_cast<float>(Screen::width()),
           static_cast<float>(height) / static_cast<float>(Screen::height()));
    ImGui::Render();
    submit(width, height);
    // Only now are the draw commands done with these ids; clearing before submit() would leave
    // them naming deleted textures.
    textures_->clear();
}

void UiDrawer::record(Engine& engine, float scaleX, float scaleY) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const auto corner = [&](float x, float y) {
        return ImVec2(x * scaleX, y * scaleY);
    };
    // Text follows the height alone, so its letters keep their shape when the two scales differ.
    const float textSize = GUIStyle::defaultFontSize * 1.4f * scaleY;
    // Shapes cover those recorded before them, so the order of the boxes is the stacking order,
    // and the GUI loop further down lands on top of them.
    for (const UiBox& box : layOutUi({&engine.persistentScene(), engine.activeScene()})) {
        const ImVec2 min = corner(box.rect.x, box.rect.y);
        const ImVec2 max = corner(box.rect.x + box.rect.width, box.rect.y + box.rect.height);
        switch (box.kind) {
        case UiBox::Kind::Image:
            if (box.sprite && box.sprite->texture()) {
                // The texture's first row is its bottom one, so the box's top left corner takes v
                // = 1 and its bottom right v = 0; swapped, the image would stand on its head. The
                // box's colour multiplies the sprite's texels.
                list.AddImage(textures_->of(*box.sprite->texture()), min, max, ImVec2(0, 1),
                              ImVec2(1, 0), colourOf(box.colour));
            } else {
                list.AddRectFilled(min, max, colourOf(box.colour));
            }
            break;
        case UiBox::Kind::Button:
            list.AddRectFilled(min, max, box.interactable ? buttonFill : buttonDisabledFill, 6.0f);
            list.AddRect(min, max, buttonEdge, 6.0f, 0, 2.0f);
            centredText(list, min, max, box.text, textSize);
            break;
        case UiBox::Kind::Text:
            // A box without a placed rectangle has its text start at the corner, neither centred
            // nor wrapped.
            if (box.placed) {
                centredText(list, min, max, box.text, textSize);
            } else {
                list.AddText(nullptr, textSize, ImVec2(min.x + 1, min.y + 1), textShadow,
                             box.text.c_str());
                list.AddText(nullptr, textSize, min, textColour, box.text.c_str());
            }
            break;
        case UiBox::Kind::Slider:
            list.AddRectFilled(min, max, sliderTrack, 4.0f);
            // A fill of 0.25 on a slider 200 pixels wide ends the bar 50 pixels from its left
            // edge.
            list.AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * box.fill, max.y), sliderFill,
                               4.0f);
            break;
        }
    }
    for (const GuiDraw& draw : GUI::drawList()) {
        const ImVec2 min = corner(draw.rect.x, draw.rect.y);
        const ImVec2 max = corner(draw.rect.x + draw.rect.width, draw.rect.y + draw.rect.height);
        // AddText reads up to a terminating null here, which the copy provides.
        const std::string text(draw.text);
        switch (draw.kind) {
        case GuiDrawKind::Texture:
            if (draw.texture != nullptr && draw.texture->width() > 0 &&
                draw.texture->height() > 0) {
                list.AddImage(textures_->of(*draw.texture), min, max, ImVec2(0, 1), ImVec2(1, 0));
            }
            break;
        case GuiDrawKind::Label:
            list.AddText(nullptr, static_cast<float>(draw.fontSize) * scaleY, min, textColour,
                         text.c_str());
            break;
        case GuiDrawKind::Button:
            list.AddRectFilled(min, max, buttonFill, 4.0f);
            list.AddRect(min, max, buttonEdge, 4.0f);
            centredText(list, min, max, text, static_cast<float>(draw.fontSize) * scaleY);
            break;
        }
    }
}

void UiDrawer::submit(int width, int height) {
    const ImDrawData* data = ImGui::GetDrawData();
    // The UI is flat and stacked by drawing order, so depth left by the scene must not hide it.
    // The depth test stays off after this pass.
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.glEnable(GL_SCISSOR_TEST);
    program_.use();
    const float size[] = {static_cast<float>(width), static_cast<float>(height)};
    gl_.glUniform2fv(program_.uniform("pictureSize"), 1, size);
    gl_.glUniform1i(program_.uniform("picture"), 0);
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindVertexArray(vertexArray_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList& list = *data->CmdLists[n];
        // The array buffer binding is not part of the vertex array's state, so it is bound again
        // before the upload. Each list replaces the contents of both buffers, which is why its
        // commands are drawn before the next list is sent.
        gl_.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        gl_.glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                         list.VtxBuffer.Data, GL_STREAM_DRAW);
        gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                         list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const ImVec4 clip = command.ClipRect;
            // ImGui's clip rectangle is left, top, right, bottom, counted from the top; the
            // scissor wants its lower left corner, counted from the bottom. At height 600, a clip
            // from 100 to 250 gives y = 350 and a height of 150.
            gl_.glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(height - clip.w),
                          static_cast<GLsizei>(clip.z - clip.x),
                          static_cast<GLsizei>(clip.w - clip.y));
            gl_.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(
                                                 command.GetTexID())));
            // IdxOffset counts indices while OpenGL wants bytes, hence the product; the index type
            // follows the size ImGui was built with.
            gl_.glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // A scissor left on would also cut later clears and framebuffer copies down to the last
    // command's rectangle.
    gl_.glDisable(GL_SCISSOR_TEST);
    gl_.glDisable(GL_BLEND);
    gl_.glBindVertexArray(0);
}

} // namespace eng::gl
