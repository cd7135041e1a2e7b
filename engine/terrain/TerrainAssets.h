#pragma once
// The run's terrain assets by name. They outlive scene loads: a pit dug in a
// scene is still there when the scene is loaded again. resetStatics() (a new
// run, a new test) empties the table.
#include "engine/terrain/TerrainData.h"

#include <memory>
#include <string_view>

namespace eng {

class TerrainAssets {
public:
    // The asset by that name, or nullptr when there is none.
    static std::shared_ptr<TerrainData> get(std::string_view name);
    // The asset by that name, created flat at `initialHeight` (normalised,
    // clamped to 0..1) on the first call; later calls return the same data,
    // edits included, whatever the other arguments say.
    static std::shared_ptr<TerrainData> getOrCreate(std::string_view name, int heightmapResolution,
                                                    Vec3 size, int alphamapResolution, int layers,
                                                    float initialHeight);
    static void reset();
};

} // namespace eng
