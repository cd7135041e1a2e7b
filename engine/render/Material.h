#pragma once
// A material: a colour, a main texture and the offsets of its named textures
// ("_MainTex"). A material asset is shared (std::shared_ptr) by every
// renderer that uses it, so recolouring it recolours them all; a renderer's
// own copy (see MeshRenderer) changes that renderer alone. A copy shares the
// texture: painting into it shows wherever the texture is used.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Material {
public:
    static constexpr std::string_view mainTextureName = "_MainTex";

    explicit Material(std::string name = {});

    std::string name;
    Color color;
    std::shared_ptr<Texture2D> mainTexture; // may be unset

    // (0, 0) for a texture never offset.
    Vec2 textureOffset(std::string_view texture) const;
    void setTextureOffset(std::string_view texture, Vec2 offset);

private:
    struct TextureSlot {
        std::string name;
        Vec2 offset{0.0f, 0.0f};
    };
    // The main texture's slot is made with the material, so offsetting it
    // every frame never allocates.
    std::vector<TextureSlot> textures_;
};

} // namespace eng
