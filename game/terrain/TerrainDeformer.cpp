/*
 * Lowers blocks of a terrain's heightmap, paints craters into its texture weights, and can put
 * back a saved copy of both. takeBackup comes first, because it reads the map resolutions that
 * lowering and painting use to turn positions into samples. Work on the terrain goes through
 * data(), which throws when the terrain or its data is missing; bad numbers or a missing backup
 * are only logged. The samples themselves are changed by terrain_blocks, which is handed the
 * reused block buffer.
 */
#include "game/terrain/TerrainDeformer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "game/terrain/TerrainBlocks.h"

#include <cmath>
#include <optional>

// --- references ---------------------------------------------------------------

std::string TerrainDeformer::where() const {
    return location();
}

void TerrainDeformer::fail(const std::string& fault) const {
    throw eng::MissingReferenceError(where() + ": " + fault);
}

// fail never returns, so the code after each check runs only with a pointer that is set.
eng::TerrainData& TerrainDeformer::data() const {
    eng::Terrain* terrain = myTerrain.get();
    if (terrain == nullptr) {
        fail("myTerrain is not assigned");
    }
    if (!terrain->terrainData) {
        fail("myTerrain ('" + terrain->gameObject().path() + "') has no terrain data");
    }
    return *terrain->terrainData;
}

// --- backup and restore -----------------------------------------------------------

void TerrainDeformer::takeBackup(bool keepCopy) {
    eng::TerrainData& terrain = data();
    xResolution = terrain.heightmapResolution();
    zResolution = terrain.heightmapResolution();
    alphaMapWidth = terrain.alphamapResolution();
    alphaMapHeight = terrain.alphamapResolution();
    numOfAlphaLayers = terrain.alphamapLayers();
    // The sizes above are refreshed even when no copy is wanted; an earlier backup then stays in
    // place.
    if (!keepCopy) {
        return;
    }
    terrain.takeSnapshot(backup);
}

void TerrainDeformer::restoreBackup(std::string_view noBackup) {
    // Fetched before the backup test, so a missing terrain throws instead of being logged as a
    // missing backup.
    eng::TerrainData& terrain = data();
    if (backup.empty()) {
        eng::Debug::logError(where() + ": " + std::string(noBackup));
        return;
    }
    // The backup is the map's own copy: it goes back without a value scan.
    terrain.restoreSnapshot(backup);
}

// --- deformation ----------------------------------------------------------------

std::int64_t TerrainDeformer::blockShift(int /*lenx*/, int /*lenz*/) const {
    return 0;
}

void TerrainDeformer::raiselowerTerrainArea(eng::Vec3 point, int lenx, int lenz, int smooth,
                                            float incdec) {
    eng::TerrainData& terrain = data();
    std::optional<terrain_blocks::Block> area = terrain_blocks::blockAround(
        point, terrain.size(), xResolution, zResolution, lenx, lenz, smooth);
    // An infinite or NaN step is refused here, before any sample is written.
    if (!area || !std::isfinite(incdec)) {
        eng::Debug::logError(where() + ": raiselowerTerrainArea needs a point and a step that "
                                       "are numbers; nothing lowered");
        return;
    }
    // The same shift goes to x and z after blockAround has placed the block: an override returning
    // 3 turns the origin (10, 20) into (13, 23).
    const std::int64_t moved = blockShift(lenx, lenz);
    area->x += moved;
    area->z += moved;
    terrain_blocks::lowerBlock(terrain, *area, smooth, incdec, block);
}

void TerrainDeformer::TextureDeformation(eng::Vec3 pos, float craterSizeInMeters,
                                         int textureIDnum) {
    eng::TerrainData& terrain = data();
    const eng::Vec3 rel =
        GetRelativeTerrainPositionFromPos(pos, *myTerrain, alphaMapWidth, alphaMapHeight);
    if (const auto fault =
            terrain_blocks::paintCrater(terrain, rel, craterSizeInMeters, textureIDnum, block)) {
        eng::Debug::logError(where() + ": TextureDeformation: " + *fault + "; nothing painted");
    }
}

// The size is myTerrain's, whichever terrain the position is taken from.
eng::Vec3
TerrainDeformer::GetNormalizedPositionRelativeToTerrain(eng::Vec3 pos,
                                                        const eng::Terrain& terrain) const {
    return terrain_blocks::normalizedPosition(pos, terrain.transform().position(), data().size());
}

// Scales x and z to map samples and drops the height: on a 512 by 512 map, normalized (0.25, y,
// 0.5) gives (128, 0, 256). Nothing is rounded or clamped here, and a map size of 0, as before
// takeBackup, turns any finite position into 0.
eng::Vec3 TerrainDeformer::GetRelativeTerrainPositionFromPos(eng::Vec3 pos,
                                                             const eng::Terrain& terrain,
                                                             int mapWidth, int mapHeight) const {
    const eng::Vec3 n = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return {n.x * static_cast<float>(mapWidth), 0.0f, n.z * static_cast<float>(mapHeight)};
}

void TerrainDeformer::setposition(eng::Ref<eng::Transform> temp) {
    Diggerposition = temp;
}
