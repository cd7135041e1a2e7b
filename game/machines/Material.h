#pragma once
// A material: a colour and the offsets of its named textures ("_MainTex").
// A material asset is shared (std::shared_ptr) by every renderer that uses
// it, so recolouring it recolours them all; a renderer's own copy (see
// MeshRenderer) changes that renderer alone.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

class Material {
public:
    static constexpr std::string_view mainTexture = "_MainTex";

    explicit Material(std::string name = {});

    std::string name;
    eng::Color color;

    // (0, 0) for a texture never offset.
    eng::Vec2 textureOffset(std::string_view texture) const;
    void setTextureOffset(std::string_view texture, eng::Vec2 offset);

private:
    struct TextureSlot {
        std::string name;
        eng::Vec2 offset{0.0f, 0.0f};
    };
    // The main texture's slot is made with the material, so offsetting it
    // every frame never allocates.
    std::vector<TextureSlot> textures_;
};
