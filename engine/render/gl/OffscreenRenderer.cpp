/*
 * Draws an engine's scene and then its UI into one offscreen target and reads the pixels back.
 * Parts owns the context and whatever draws with it, behind a pointer that keeps GL types out of
 * the header. To measure a frame, keepNextTriangles() arms a flag, the next draw() records its
 * scene triangles and uploads them as one mesh, and drawFloor() draws that mesh alone.
 */
#include "engine/render/gl/OffscreenRenderer.h"

#include "engine/render/gl/DriverAllocations.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/SceneDrawer.h"
#include "engine/render/gl/UiDrawer.h"

#include <stdexcept>
#include <string>

namespace eng::gl {
namespace {

// Both ends are allowed: 1 and 8192 pass, 0 and 8193 throw.
int checkedSide(int side, const char* which) {
    if (side < 1 || side > OffscreenRenderer::largestSide) {
        throw std::invalid_argument(std::string("a picture's ") + which + " must be 1 to " +
                                    std::to_string(OffscreenRenderer::largestSide) +
                                    " pixels, not " + std::to_string(side));
    }
    return side;
}

} // namespace

// The context is declared first, so it is built before and destroyed after the members that use
// its GL functions.
struct OffscreenRenderer::Parts {
    OffscreenContext context;
    FrameTarget target;
    SceneDrawer scene;
    UiDrawer ui;
    bool keepTriangles = false;
    MeshData kept;
    std::unique_ptr<GpuMesh> floor;

    Parts(int width, int height)
        : target(makeTarget(context, width, height)), scene(makeDrawer<SceneDrawer>(context)),
          ui(makeDrawer<UiDrawer>(context)) {}

    static FrameTarget makeTarget(const OffscreenContext& context, int width, int height) {
        const DriverAllocations driver;
        return FrameTarget(context.gl(), width, height);
    }
    template <class Drawer> static Drawer makeDrawer(const OffscreenContext& context) {
        const DriverAllocations driver;
        return Drawer(context.gl());
    }
};

// The sides are checked before Parts is made, so a bad size throws without EGL being loaded.
OffscreenRenderer::OffscreenRenderer(int width, int height)
    : parts_(std::make_unique<Parts>(checkedSide(width, "width"), checkedSide(height, "height"))) {}

OffscreenRenderer::~OffscreenRenderer() = default;

Picture OffscreenRenderer::draw(Engine& engine) {
    return draw(engine, activeView(engine));
}

Picture OffscreenRenderer::draw(Engine& engine, const ViewSource& view) {
    {
        const DriverAllocations driver;
        parts_->target.bind();
        // Capturing starts from an empty MeshData, so triangles kept for an earlier picture do not
        // mix with these.
        if (parts_->keepTriangles) {
            parts_->kept = {};
            parts_->scene.captureInto(&parts_->kept);
        }
        parts_->scene.draw(engine, view, parts_->target.width(), parts_->target.height());
        if (parts_->keepTriangles) {
            // Capturing stops before the UI is drawn: the floor holds the scene's triangles only.
            // The flag is cleared as well, so one request covers one picture.
            parts_->scene.captureInto(nullptr);
            parts_->floor = std::make_unique<GpuMesh>(parts_->context.gl(), parts_->kept);
            parts_->keepTriangles = false;
        }
        parts_->ui.draw(engine, parts_->target.width(), parts_->target.height());
        parts_->context.gl().glFinish();
    }
    return parts_->target.read();
}

void OffscreenRenderer::keepNextTriangles() {
    parts_->keepTriangles = true;
}

Picture OffscreenRenderer::drawFloor(const ViewSource& view) {
    {
        const DriverAllocations driver;
        parts_->target.bind();
        // Until a picture has been kept there is no floor mesh, and the scene drawer is not
        // called.
        if (parts_->floor) {
            parts_->scene.drawInOneCall(*parts_->floor, view, parts_->target.width(),
                                        parts_->target.height());
        }
        parts_->context.gl().glFinish();
    }
    return parts_->target.read();
}

std::size_t OffscreenRenderer::floorTriangles() const {
    // Three indices make a triangle, so 36 indices count as 12; without a floor the count is 0.
    return parts_->floor ? parts_->floor->indexCount() / 3 : 0;
}

std::optional<OffscreenRenderer::TerrainUpdate>
OffscreenRenderer::lastTerrainUpdate(const TerrainData& data) const {
    // The scene drawer has a mesh only for terrain data it has drawn and still remembers.
    const TerrainMesh* mesh = parts_->scene.terrainMeshOf(data);
    if (mesh == nullptr) {
        return std::nullopt;
    }
    const TerrainMesh::Update& update = mesh->lastUpdate();
    return TerrainUpdate{update.rows, update.bytesSent, update.rowBytes};
}

std::uint64_t OffscreenRenderer::textureUploads() const {
    return parts_->scene.textureUploads() + parts_->ui.textureUploads();
}

std::string OffscreenRenderer::rendererName() const {
    return parts_->context.rendererName();
}

} // namespace eng::gl
