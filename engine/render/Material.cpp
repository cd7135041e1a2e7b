/*
 * Keeps texture offsets in a small list searched by exact name, where reading an unknown name adds
 * nothing and setting one appends a slot.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <utility>

namespace eng {

Material::Material(std::string name) : name(std::move(name)) {
    textures_.push_back(TextureSlot{std::string(mainTextureName)});
}

Vec2 Material::textureOffset(std::string_view texture) const {
    const auto slot = std::find_if(textures_.begin(), textures_.end(),
                                   [texture](const TextureSlot& s) { return s.name == texture; });
    return slot != textures_.end() ? slot->offset : Vec2(0.0f, 0.0f);
}

void Material::setTextureOffset(std::string_view texture, Vec2 offset) {
    const auto slot = std::find_if(textures_.begin(), textures_.end(),
                                   [texture](const TextureSlot& s) { return s.name == texture; });
    if (slot != textures_.end()) {
        slot->offset = offset;
    } else {
        // The name is copied into the slot, so the caller's view need not outlive the call.
        textures_.push_back(TextureSlot{std::string(texture), offset});
    }
}

} // namespace eng
