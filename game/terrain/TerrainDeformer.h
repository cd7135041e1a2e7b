#pragma once
// What the terrain deformers share: the terrain they dig, a backup of its
// heights and texture weights and the write-back of it, the lowering of a
// square block of the heightmap, the painting of a texture layer in a circle,
// and the conversions from a world position to the terrain's maps. The block
// buffer is kept between calls so digging allocates nothing per frame.
// RaiseLowerTerrain and RaiseLowerTerrain1 derive from it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TerrainDeformer : public eng::Behaviour {
public:
    eng::Ref<eng::Terrain> myTerrain;        // the terrain dug
    int SmoothArea = 0;                      // `smooth` of every block lowering
    eng::Ref<eng::Transform> Diggerposition; // the bucket

    // Sets the block around the terrain-relative `point` to its centre height
    // plus `incdec`, the rim graded over `smooth` rings; the block origin is
    // first moved by blockShift().
    void raiselowerTerrainArea(eng::Vec3 point, int lenx, int lenz, int smooth, float incdec);
    // Paints layer `textureIDnum` inside a circle of that diameter around `pos`.
    void TextureDeformation(eng::Vec3 pos, float craterSizeInMeters, int textureIDnum);
    eng::Vec3 GetNormalizedPositionRelativeToTerrain(eng::Vec3 pos,
                                                     const eng::Terrain& terrain) const;
    eng::Vec3 GetRelativeTerrainPositionFromPos(eng::Vec3 pos, const eng::Terrain& terrain,
                                                int mapWidth, int mapHeight) const;

    void setposition(eng::Ref<eng::Transform> temp);

protected:
    // Samples by which a block's origin is moved in x and z once it is held
    // within the map; none unless a deformer says otherwise.
    virtual std::int64_t blockShift(int lenx, int lenz) const;

    // Reads the resolutions of myTerrain's maps and, with `keepCopy`, copies
    // its heights and weights as the backup.
    void takeBackup(bool keepCopy);
    // Writes the backup back into myTerrain; without one, logs `noBackup` and
    // leaves the terrain as it is.
    void restoreBackup(std::string_view noBackup);

    eng::TerrainData& data() const;
    [[noreturn]] void fail(const std::string& fault) const;
    // "<class> on '<object path>'", the start of every message.
    std::string where() const;

    int alphaMapWidth = 0;
    int alphaMapHeight = 0;
    int numOfAlphaLayers = 0;
    int xResolution = 0;
    int zResolution = 0;
    eng::Vec3 pos{};

private:
    eng::TerrainData::Snapshot backup; // empty until a backup is taken
    std::vector<float> block;          // the block being lowered or painted, reused
};
