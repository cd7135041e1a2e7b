/*
 * Turns the level's triangles and solid colliders into one tiled Detour mesh. buildNavMesh() lays
 * a grid of square tiles over the level's bounds, splits the reference bits between tiles and
 * polygons, then has one TileBuilder make the tiles in turn. Within a tile the data goes from
 * triangles to voxels, open space, regions, outlines, polygons and at last a packed block that the
 * mesh takes over. A tile with nothing walkable succeeds with null data and is skipped, while a
 * failure ends the whole build with the error text set.
 */
#include "engine/nav/recast/MeshBuilder.h"

#include "engine/nav/LevelGeometry.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace eng::recast {
namespace {

// Polygon flags: everything the mesh holds is ground to walk on.
constexpr unsigned short walkFlag = 1;
// Detour names tiles and polygons with 22 bits between them (32-bit refs).
constexpr int refBits = 22;
// At 14 bits the grid may have 16384 tiles, which leaves 8 bits, or 256 polygons, for a tile.
constexpr int mostTileBits = 14;
constexpr int vertsPerPoly = 6;

// Keeps Recast's error lines for the build's message.
class Context final : public rcContext {
public:
    Context() : rcContext(true) {}
    std::string errors;

protected:
    // Keeps the first error line and drops later ones, as the first is nearest the cause. A
    // negative length is taken as empty text.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && errors.empty()) {
            errors.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
        }
    }
};

// Recast's and Detour's objects come from their own allocators, so each unique_ptr here needs the
// matching free function instead of delete.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};

// The smallest number of bits that can number `count` things: 1 gives 0, 49 gives 6 (64 places),
// 64 gives 6 as well.
int bitsFor(unsigned int count) {
    int bits = 0;
    while ((1u << bits) < count) {
        ++bits;
    }
    return bits;
}

// Recast's configuration for one tile of the settings' agent.
rcConfig tileConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxels never allow more than the
    // agent can do. The defaults give 20 cells of height, 4 of climb and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Square metres become a count of cells: 2 / (0.25 * 0.25) = 32 by default.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = vertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Each tile is voxelised with a margin, so that erosion and regions near its edge see the
    // neighbour's ground and the tiles meet. By default the margin is 2 + 3 = 5 cells and the
    // field 64 + 10 = 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// Makes the tiles one after another, reusing its triangle and area buffers. It holds references to
// the level and the settings, so both must outlive it.
class TileBuilder {
public:
    TileBuilder(const LevelGeometry& level, const NavMeshBuildSettings& settings)
        : level_(level), settings_(settings), base_(tileConfig(settings)) {}

    // The tile's Detour data (owned by Detour's allocator) or nullptr when it
    // holds nothing walkable; false on a failure, with `error` set.
    bool build(int tx, int tz, const float* origin, float maxY, unsigned char*& data, int& size,
               std::string& error);

private:
    bool rasterize(rcConfig& cfg, rcHeightfield& solid);
    bool fillSolids(const rcConfig& cfg, rcHeightfield& solid);
    const LevelGeometry& level_;
    const NavMeshBuildSettings& settings_;
    rcConfig base_;
    Context ctx_;
    TriangleSoup soup_;
    std::vector<unsigned char> areas_;
};

// Fills the voxel field from the triangles over the tile and its margin. An empty soup counts as
// success; build() then reads the count in soup_ to see that the tile is empty.
bool TileBuilder::rasterize(rcConfig& cfg, rcHeightfield& solid) {
    soup_.clear();
    level_.collect(Vec2(cfg.bmin[0], cfg.bmin[2]), Vec2(cfg.bmax[0], cfg.bmax[2]), soup_);
    if (soup_.triangleCount() == 0) {
        return true;
    }
    // Marking sets the triangles that are flat enough and leaves the others as they were, so the
    // areas must be reset or the last tile's marks would show through.
    areas_.assign(static_cast<std::size_t>(soup_.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx_, cfg.walkableSlopeAngle, soup_.vertices.data(),
                            soup_.vertexCount(), soup_.triangles.data(), soup_.triangleCount(),
                            areas_.data());
    if (!rcRasterizeTriangles(&ctx_, soup_.vertices.data(), soup_.vertexCount(),
                              soup_.triangles.data(), areas_.data(), soup_.triangleCount(), solid,
                              cfg.walkableClimb)) {
        return false;
    }
    return fillSolids(cfg, solid);
}

// The faces alone leave each collider hollow, with room inside a box for
// whoever is placed there: each column under a collider is filled from its
// lowest face to its highest, merging with the faces' spans (a walkable top
// stays walkable).
bool TileBuilder::fillSolids(const rcConfig& cfg, rcHeightfield& solid) {
    // The callback can't stop the walk over the columns, so the first failure is remembered and
    // the columns after it are skipped.
    bool ok = true;
    const float most = static_cast<float>(RC_SPAN_MAX_HEIGHT);
    level_.solidColumns(
        Vec2(cfg.bmin[0], cfg.bmin[2]), cfg.cs, cfg.width, cfg.height,
        [&](int column, int row, float bottom, float top) {
            // Rounding outwards covers each cell the solid touches: from 0.25 to 1.02 above the
            // floor with 0.1 cells gives 2 to 11. Clamping keeps the casts below in range, and a
            // column wholly above or below the field collapses to low == high and adds nothing.
            const float low = std::clamp(std::floor((bottom - cfg.bmin[1]) / cfg.ch), 0.0f, most);
            const float high = std::clamp(std::ceil((top - cfg.bmin[1]) / cfg.ch), 0.0f, most);
            if (ok && high > low) {
                // Where two merged spans have tops within walkableClimb of each other the higher
                // area number wins, and the null area is the lowest, so this fill can't wipe out a
                // walkable face at its top.
                ok = rcAddSpan(&ctx_, solid, column, row, static_cast<unsigned short>(low),
                               static_cast<unsigned short>(high), RC_NULL_AREA, cfg.walkableClimb);
            }
        });
    return ok;
}

bool TileBuilder::build(int tx, int tz, const float* origin, float maxY, unsigned char*& data,
                        int& size, std::string& error) {
    // Cleared first, so that each early return of true below reports an empty tile.
    data = nullptr;
    size = 0;
    rcConfig cfg = base_;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box is the tile plus its margin. With the defaults and an origin of 0, tile 1 spans
    // 14.75 to 33.25, which is 18.5 m or the 74 cells of cfg.width. Floor and ceiling are the same
    // for all tiles, so their height cells line up.
    cfg.bmin[0] = origin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = origin[1];
    cfg.bmin[2] = origin[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = origin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = origin[2] + static_cast<float>(tz + 1) * tileWorld + border;

    auto fail = [&](const char* step) {
        error = std::string(step) + " failed for tile (" + std::to_string(tx) + ", " +
                std::to_string(tz) + ")" + (ctx_.errors.empty() ? "" : ": " + ctx_.errors);
        return false;
    };
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return fail("making the voxel field");
    }
    if (!rasterize(cfg, *solid)) {
        return fail("voxelising the level");
    }
    if (soup_.triangleCount() == 0) {
        return true;
    }
    // The order matters: the first filter makes low obstacles walkable again and would undo the
    // ledge filter's work if it ran after it. The last one drops ground without headroom for the
    // agent.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compacting the voxel field");
    }
    // The compact field holds what the later steps need, so the voxels are let go here to lower
    // the peak memory.
    solid.reset();
    // Erosion comes first, since the distance field and the regions must be made from the ground
    // that is left once the agent's radius is kept clear. The regions are grown from the distance
    // field.
    if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf) ||
        !rcBuildDistanceField(&ctx_, *chf) ||
        !rcBuildRegions(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("finding the walkable regions");
    }
    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("tracing the region outlines");
    }
    // Ground can vanish in the filters, the erosion or the smallest-region limit, and that is an
    // empty tile, not a failure.
    if (contours->nconts == 0) {
        return true;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *mesh)) {
        return fail("making the polygons");
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx_, *mesh, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        return fail("fitting the polygons' heights");
    }
    if (mesh->npolys == 0) {
        return true;
    }
    // Vertex indices are 16 bits wide and 0xffff means none. Testing here gives a message that
    // tells the user what to change.
    if (mesh->nverts >= 0xffff) {
        error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                ") has too many vertices: use smaller tiles";
        return false;
    }
    for (int i = 0; i < mesh->npolys; ++i) {
        // Query filters test these flags against the set they include, so a polygon left at 0 is
        // found by no search.
        mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? walkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants the agent in world units here, unlike the cell counts in cfg.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    params.tileX = tx;
    // Detour's second grid axis is the level's z.
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's bounds no longer include the margin, so they match the tile's place in
    // the grid.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return fail("packing the tile");
    }
    return true;
}

} // namespace

dtNavMesh* buildNavMesh(const LevelGeometry& level, const NavMeshBuildSettings& settings,
                        std::string& error) {
    const Vec3 low = level.boundsMin();
    const Vec3 high = level.boundsMax();
    const float tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
    // Part of a tile counts as a whole one: 100 m at 16 m a tile is 6.25, so 7. A level with no
    // width still gets one tile.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((high.z - low.z) / tileWorld)));
    const int tileBits =
        bitsFor(static_cast<unsigned int>(tilesX) * static_cast<unsigned int>(tilesZ));
    if (tileBits > mostTileBits) {
        error = "the level needs " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                " tiles, more than the mesh can name: use larger cells or tiles";
        return nullptr;
    }
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = low.x;
    params.orig[1] = low.y - settings.cellHeight; // a cell of room under the lowest ground
    params.orig[2] = low.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // Both limits are powers of two that share the 22 bits: 49 tiles take 6 bits (64 places) and
    // leave 16 for polygons (65536). The other 10 bits of a reference are the salt that tells a
    // stale one, and init() refuses fewer.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (refBits - tileBits);
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        error = "the navigation mesh could not be set up";
        return nullptr;
    }
    // Room over the highest ground for the agent to stand.
    const float maxY = high.y + settings.agentHeight + settings.cellHeight;
    TileBuilder tiles(level, settings);
    int added = 0;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            unsigned char* data = nullptr;
            int size = 0;
            // The error is already set; leaving here frees the mesh along with the tiles it has
            // taken so far.
            if (!tiles.build(tx, tz, params.orig, maxY, data, size, error)) {
                return nullptr;
            }
            if (data == nullptr) {
                continue;
            }
            // With DT_TILE_FREE_DATA the mesh owns the block once it is added. When adding fails
            // the block is still ours and must be freed here.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                        ") could not join the mesh";
                return nullptr;
            }
            ++added;
        }
    }
    // Single empty tiles are normal, but a mesh without any tile is reported as a failure.
    if (added == 0) {
        error = "nothing in the level is walkable for an agent of radius " +
                std::to_string(settings.agentRadius) + " and height " +
                std::to_string(settings.agentHeight);
        return nullptr;
    }
    return mesh.release();
}

} // namespace eng::recast
