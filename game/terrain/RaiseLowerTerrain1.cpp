#include "game/terrain/RaiseLowerTerrain1.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/TerrainBlocks.h"

#include <cmath>
#include <optional>

namespace {
constexpr int TriggerBlock = 2;         // lenx and lenz of the lowering at each contact
constexpr float TriggerStep = -0.0005f; // height change per contact, of the height range
} // namespace

std::string RaiseLowerTerrain1::where() const {
    return "RaiseLowerTerrain1 on '" + gameObject().path() + "'";
}

eng::TerrainData& RaiseLowerTerrain1::data() const {
    eng::Terrain* terrain = myTerrain.get();
    if (terrain == nullptr) {
        throw eng::MissingReferenceError(where() + ": myTerrain is not assigned");
    }
    if (!terrain->terrainData) {
        throw eng::MissingReferenceError(where() + ": myTerrain ('" + terrain->gameObject().path() +
                                         "') has no terrain data");
    }
    return *terrain->terrainData;
}

void RaiseLowerTerrain1::start() {
    eng::TerrainData& terrain = data();
    xResolution = terrain.heightmapResolution();
    zResolution = terrain.heightmapResolution();
    alphaMapWidth = terrain.alphamapResolution();
    alphaMapHeight = terrain.alphamapResolution();
    numOfAlphaLayers = terrain.alphamapLayers();
    if (eng::Application::isDevelopmentBuild()) {
        const std::span<const float> heights = terrain.allHeights();
        heightMapBackup.assign(heights.begin(), heights.end());
        const std::span<const float> weights = terrain.allAlphamaps();
        alphaMapBackup.assign(weights.begin(), weights.end());
    }
}

void RaiseLowerTerrain1::onApplicationQuit() {
    if (!eng::Application::isDevelopmentBuild() || xResolution == 0) {
        return;
    }
    eng::TerrainData& terrain = data();
    if (heightMapBackup.empty()) {
        eng::Debug::logError(where() + ": no backup was taken; the terrain is left as it is");
        return;
    }
    terrain.setHeights(0, 0, xResolution, zResolution, heightMapBackup);
    terrain.setAlphamaps(0, 0, alphaMapWidth, alphaMapHeight, alphaMapBackup);
}

// A filled bucket tipped over the truck counts as emptied into it.
void RaiseLowerTerrain1::update() {
    if (!GlobalScripts::bucketfilled || !GlobalScripts::RequiredAngleEmpty) {
        return;
    }
    if (GlobalScripts::bucketinTruck) {
        eng::Debug::log("Seccess Mud is in truck");
        GlobalScripts::bucketfilled = false;
        GlobalScripts::bucketEmpty = true;
    }
    GlobalScripts::bucketinTruck = false;
}

void RaiseLowerTerrain1::onTriggerEnter(eng::Collider& other) {
    const eng::GameObject& hit = other.gameObject();
    if (hit.tag != "Terrain") {
        return;
    }
    eng::Debug::log(hit.name + " hit to tarrain");
    dig();
}

void RaiseLowerTerrain1::dig() {
    pos = transform().position() - myTerrain->transform().position();
    raiselowerTerrainArea(pos, TriggerBlock, TriggerBlock, SmoothArea, TriggerStep);
    if (!GlobalScripts::bucketinGround || !GlobalScripts::bucketMoved) {
        return;
    }
    eng::Debug::log("Digging");
    if (GlobalScripts::bucketEmpty && GlobalScripts::RequiredAngleFill) {
        GlobalScripts::bucketfilled = true;
        GlobalScripts::bucketEmpty = false;
        GlobalScripts::bucketMoved = false;
        eng::Debug::log("Bucket is now filled with mud");
    }
}

void RaiseLowerTerrain1::raiselowerTerrainArea(eng::Vec3 point, int lenx, int lenz, int smooth,
                                               float incdec) {
    eng::TerrainData& terrain = data();
    std::optional<terrain_blocks::Block> area = terrain_blocks::blockAround(
        point, terrain.size(), xResolution, zResolution, lenx, lenz, smooth);
    if (!area || !std::isfinite(incdec)) {
        eng::Debug::logError(where() + ": raiselowerTerrainArea needs a point and a step that "
                                       "are numbers; nothing lowered");
        return;
    }
    const std::int64_t moved = (static_cast<std::int64_t>(lenx) + lenz) / 2;
    area->x += moved;
    area->z += moved;
    terrain_blocks::lowerBlock(terrain, *area, smooth, incdec, block);
}

void RaiseLowerTerrain1::TextureDeformation(eng::Vec3 pos, float craterSizeInMeters,
                                            int textureIDnum) {
    eng::TerrainData& terrain = data();
    const eng::Vec3 rel =
        GetRelativeTerrainPositionFromPos(pos, *myTerrain, alphaMapWidth, alphaMapHeight);
    if (const auto fault =
            terrain_blocks::paintCrater(terrain, rel, craterSizeInMeters, textureIDnum, block)) {
        eng::Debug::logError(where() + ": TextureDeformation: " + *fault + "; nothing painted");
    }
}

eng::Vec3
RaiseLowerTerrain1::GetNormalizedPositionRelativeToTerrain(eng::Vec3 pos,
                                                           const eng::Terrain& terrain) const {
    return terrain_blocks::normalizedPosition(pos, terrain.transform().position(), data().size());
}

eng::Vec3 RaiseLowerTerrain1::GetRelativeTerrainPositionFromPos(eng::Vec3 pos,
                                                                const eng::Terrain& terrain,
                                                                int mapWidth, int mapHeight) const {
    const eng::Vec3 n = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return {n.x * static_cast<float>(mapWidth), 0.0f, n.z * static_cast<float>(mapHeight)};
}

void RaiseLowerTerrain1::setposition(eng::Ref<eng::Transform> temp) {
    Diggerposition = temp;
    eng::Debug::log("Position is set");
}
