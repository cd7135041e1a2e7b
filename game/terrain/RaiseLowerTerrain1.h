#pragma once
// A self-contained digger: when its own trigger volume touches a terrain it
// lowers the terrain there, and it fills and empties the bucket flags from
// the shared blackboard. Only a development build backs the terrain up and
// writes it back at quit, so in a release build its edits persist. The
// terrain, backup and deformation are TerrainDeformer's.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/terrain/TerrainDeformer.h"

#include <cstdint>

class RaiseLowerTerrain1 : public eng::ComponentOf<RaiseLowerTerrain1, TerrainDeformer> {
public:
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onApplicationQuit() override;

    // As TerrainDeformer's, and logs that the position is set.
    void setposition(eng::Ref<eng::Transform> temp);

protected:
    // Its lowering moves the block origin by (lenx + lenz) div 2 samples in x
    // and z after it is held within the map.
    std::int64_t blockShift(int lenx, int lenz) const override;

private:
    void dig();
};
