/*
 * Flattens a square of the active terrain around this object each time a collider enters its
 * trigger. start() caches the terrain and its heightmap resolution, which the handler needs to
 * turn the object's position into a sample index. Without a terrain both only log.
 */
#include "game/terrain/terrainEdit.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/terrain/TerrainBlocks.h"

#include <optional>

namespace {
constexpr float FlattenHeight = 0.018f; // normalised height the square is set to
} // namespace

void terrainEdit::start() {
    terr = eng::Terrain::activeTerrain();
    if (terr.get() == nullptr || !terr->terrainData) {
        eng::Debug::logError("terrainEdit on '" + gameObject().path() +
                             "': no active terrain with data to flatten");
        return;
    }
    hmWidth = terr->terrainData->heightmapResolution();
    hmHeight = terr->terrainData->heightmapResolution();
}

void terrainEdit::onTriggerEnter(eng::Collider& other) {
    eng::Debug::log(other.gameObject().name + " hit to tarrain");
    desiredHeight = FlattenHeight;
    eng::Terrain* terrain = terr.get();
    if (terrain == nullptr || !terrain->terrainData) {
        eng::Debug::logError("terrainEdit on '" + gameObject().path() +
                             "': no terrain to flatten; nothing changed");
        return;
    }
    eng::TerrainData& data = *terrain->terrainData;
    const eng::Vec3 d = transform().position() - terrain->transform().position();
    // 25 m into a terrain 100 m wide with 513 samples is 128.25, truncated to sample 128.
    const std::optional<int> x =
        terrain_blocks::truncate(d.x / data.size().x * static_cast<float>(hmWidth));
    const std::optional<int> z =
        terrain_blocks::truncate(d.z / data.size().z * static_cast<float>(hmHeight));
    // A terrain size of 0 with no offset divides 0 by 0 and ends here.
    if (!x || !z) {
        eng::Debug::logError("terrainEdit on '" + gameObject().path() +
                             "': its position is not a number; nothing changed");
        return;
    }
    posXInTerrain = *x;
    posYInTerrain = *z;
    // Integer division: size 1 gives half 0 and a single sample, while size 4 at sample 10 covers
    // 8 to 11.
    const int half = size / 2;
    // Widened before subtracting, since truncate may return the lowest int.
    const terrain_blocks::Block square{static_cast<std::int64_t>(posXInTerrain) - half,
                                       static_cast<std::int64_t>(posYInTerrain) - half, size, size};
    terrain_blocks::flattenBlock(data, square, desiredHeight, block);
}
