#pragma once
// Shows a TerrainData in the scene. The map's corner (heightmap cell 0, 0 at
// height 0) sits at the object's world position; x runs along world x, z
// along world z, and the map covers terrainData->size() in metres.
#include "engine/core/Behaviour.h"
#include "engine/terrain/TerrainData.h"

#include <memory>
#include <vector>

namespace eng {

class Terrain final : public BehaviourOf<Terrain> {
public:
    std::shared_ptr<TerrainData> terrainData;

    // The surface height in world metres below or above `world` (bilinear
    // between samples, clamped to the map's edge); the object's height when
    // there is no data.
    float sampleHeight(Vec3 world) const;

    // The most recently enabled terrain that is still active and enabled, or
    // nullptr.
    static Terrain* activeTerrain();
    // Every active and enabled terrain, oldest enabled first.
    static std::vector<Terrain*> activeTerrains();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace eng
