#pragma once
// The engine's textures as GPU copies kept between pictures: a texture is
// sent once and sent again only when its size or texels change (painting
// changes texels without a change count, so it is known by its size and a
// hash of its texels). A copy not drawn in a whole picture is let go, so
// textures the engine has dropped do not pile up.
#include "engine/render/gl/GlFunctions.h"
#include "engine/render/gl/TextureUpload.h"

#include <cstdint>
#include <map>
#include <utility>

namespace eng {
class Texture2D;
}

namespace eng::gl {

class TextureCache {
public:
    explicit TextureCache(const GlFunctions& gl) : gl_(gl) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GPU copy to draw `texture` with; 0 for an empty texture.
    GLuint of(const Texture2D& texture, TextureEdges edges);
    // Ends a picture: copies it did not draw are let go.
    void endPicture();
    // Textures sent to the GPU so far.
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Copy {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        std::uint64_t texels = 0; // their hash
        bool drawn = false;
    };
    const GlFunctions& gl_;
    std::map<std::pair<const Texture2D*, TextureEdges>, Copy> copies_;
    std::uint64_t uploads_ = 0;
};

} // namespace eng::gl
