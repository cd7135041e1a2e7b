#pragma once
// What the level controller asks of the terrain deformer when a level ends:
// put the terrain back the way the level found it.
class TerrainReset {
public:
    virtual ~TerrainReset() = default;
    virtual void ResetTerrain() = 0;
};
