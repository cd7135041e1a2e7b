#pragma once
// A self-contained digger: when its own trigger volume touches a terrain it
// lowers the terrain there, and it fills and empties the bucket flags from
// the shared blackboard. Only a development build backs the terrain up and
// writes it back at quit, so in a release build its edits persist.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"

#include <string>
#include <vector>

class RaiseLowerTerrain1 : public eng::BehaviourOf<RaiseLowerTerrain1> {
public:
    eng::Ref<eng::Terrain> myTerrain;
    int SmoothArea = 0;
    eng::Ref<eng::Transform> Diggerposition;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onApplicationQuit() override;

    // As RaiseLowerTerrain's, with the block origin moved by (lenx + lenz)
    // div 2 samples in x and z after it is held within the map.
    void raiselowerTerrainArea(eng::Vec3 point, int lenx, int lenz, int smooth, float incdec);
    void TextureDeformation(eng::Vec3 pos, float craterSizeInMeters, int textureIDnum);
    eng::Vec3 GetNormalizedPositionRelativeToTerrain(eng::Vec3 pos,
                                                     const eng::Terrain& terrain) const;
    eng::Vec3 GetRelativeTerrainPositionFromPos(eng::Vec3 pos, const eng::Terrain& terrain,
                                                int mapWidth, int mapHeight) const;
    void setposition(eng::Ref<eng::Transform> temp);

protected:
    int alphaMapWidth = 0;
    int alphaMapHeight = 0;
    int numOfAlphaLayers = 0;

private:
    void dig();
    eng::TerrainData& data() const;
    std::string where() const;

    int xResolution = 0;
    int zResolution = 0;
    std::vector<float> heightMapBackup; // [z][x], development builds only
    std::vector<float> alphaMapBackup;  // [z][x][layer], development builds only
    eng::Vec3 pos{};
    std::vector<float> block; // the block being lowered or painted, reused
};
