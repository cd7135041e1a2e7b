#pragma once
// Pictures of a running engine without a display: its scenes as the active
// camera sees them, under the UI, drawn offscreen and read back. It reads
// the engine's state and never changes it. Not a single GL type shows here,
// so the runner can hold one without seeing OpenGL.
#include "engine/render/gl/Picture.h"
#include "engine/render/gl/SceneView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
class TerrainData;
} // namespace eng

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

    // The picture of the engine's state as it is now, seen by its active
    // camera (SceneView.h), or from `view`.
    Picture draw(Engine& engine);
    Picture draw(Engine& engine, const ViewSource& view);
    std::string rendererName() const;

    // What the last picture sent of a terrain's heights (none for a terrain
    // not drawn yet): the rows of vertices, their bytes, and one row's.
    struct TerrainUpdate {
        int rows = 0;
        std::uint64_t bytesSent = 0;
        std::uint64_t rowBytes = 0;
    };
    std::optional<TerrainUpdate> lastTerrainUpdate(const TerrainData& data) const;
    // The engine's textures (materials', the UI's) sent to the GPU so far: a
    // texture is sent again only when its texels change.
    std::uint64_t textureUploads() const;

    // For measuring a frame against its floor: the next picture also keeps
    // every triangle it draws, and drawFloor() then draws those triangles
    // from the same view out of one static buffer with one call.
    void keepNextTriangles();
    Picture drawFloor(const ViewSource& view);
    std::size_t floorTriangles() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace eng::gl
