/*
 * Hands out a GL texture per engine texture and edge mode, uploading again when size or texels
 * differ. of() marks a copy as drawn; endPicture() deletes the unmarked copies and clears the
 * other marks, so it must come after a picture's last of().
 */
#include "engine/render/gl/TextureCache.h"

#include "engine/render/Texture2D.h"

#include <functional>
#include <iterator>
#include <string_view>

namespace eng::gl {

TextureCache::~TextureCache() {
    for (const auto& entry : copies_) {
        gl_.glDeleteTextures(1, &entry.second.id);
    }
}

GLuint TextureCache::of(const Texture2D& texture, TextureEdges edges) {
    if (texture.width() <= 0 || texture.height() <= 0) {
        return 0;
    }
    const auto& texels = texture.rawData();
    const std::uint64_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(texels.data()), texels.size()));
    // A new key gets an empty Copy, whose id 0 fails the test below and so forces the upload. The
    // texture's address is only compared as a key, not followed later.
    Copy& copy = copies_[{&texture, edges}];
    copy.drawn = true;
    if (copy.id != 0 && copy.width == texture.width() && copy.height == texture.height() &&
        copy.texels == hash) {
        return copy.id;
    }
    if (copy.id != 0) {
        gl_.glDeleteTextures(1, &copy.id);
    }
    copy.id = uploadTexture(gl_, texture.width(), texture.height(), texels.data(), edges);
    copy.width = texture.width();
    copy.height = texture.height();
    copy.texels = hash;
    ++uploads_;
    return copy.id;
}

void TextureCache::endPicture() {
    for (auto at = copies_.begin(); at != copies_.end();) {
        if (!at->second.drawn) {
            gl_.glDeleteTextures(1, &at->second.id);
            at = copies_.erase(at);
        } else {
            at->second.drawn = false;
            ++at;
        }
    }
}

} // namespace eng::gl
