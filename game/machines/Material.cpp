/*
 * Keeps texture offsets in a short list searched by name, with the main texture's entry created
 * first.
 */
#include "game/machines/Material.h"

#include <algorithm>
#include <utility>

Material::Material(std::string name) : name(std::move(name)) {
    textures_.push_back(TextureSlot{std::string(mainTexture)});
}

eng::Vec2 Material::textureOffset(std::string_view texture) const {
    const auto slot = std::find_if(textures_.begin(), textures_.end(),
                                   [texture](const TextureSlot& s) { return s.name == texture; });
    return slot != textures_.end() ? slot->offset : eng::Vec2(0.0f, 0.0f);
}

void Material::setTextureOffset(std::string_view texture, eng::Vec2 offset) {
    const auto slot = std::find_if(textures_.begin(), textures_.end(),
                                   [texture](const TextureSlot& s) { return s.name == texture; });
    if (slot != textures_.end()) {
        slot->offset = offset;
    } else {
        // Reached only when the search found no such name, so names stay unique; later writes to
        // this texture reuse the entry.
        textures_.push_back(TextureSlot{std::string(texture), offset});
    }
}
