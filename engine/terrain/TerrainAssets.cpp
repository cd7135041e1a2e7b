/*
 * Holds a table from name to shared terrain data, filled by getOrCreate() and emptied by reset(),
 * which is also registered with Statics. Callers share the stored object, so edits by one are seen
 * by the others.
 */
#include "engine/terrain/TerrainAssets.h"

#include "engine/core/Statics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
namespace {

// The run's assets, kept apart from any scene so that scene loads leave them.
std::map<std::string, std::shared_ptr<TerrainData>, std::less<>>& assets() {
    // std::less<> lets find() take a string_view without building a std::string.
    static std::map<std::string, std::shared_ptr<TerrainData>, std::less<>> table;
    return table;
}

const bool registered = Statics::registerReset([] { TerrainAssets::reset(); });

} // namespace

std::shared_ptr<TerrainData> TerrainAssets::get(std::string_view name) {
    const auto found = assets().find(name);
    return found != assets().end() ? found->second : nullptr;
}

std::shared_ptr<TerrainData> TerrainAssets::getOrCreate(std::string_view name,
                                                        int heightmapResolution, Vec3 size,
                                                        int alphamapResolution, int layers,
                                                        float initialHeight) {
    if (auto known = get(name)) {
        return known;
    }
    auto data =
        std::make_shared<TerrainData>(heightmapResolution, size, alphamapResolution, layers);
    // A NaN or infinite height starts at 0, since clamping would let a NaN through.
    const float start = std::isfinite(initialHeight) ? std::clamp(initialHeight, 0.0f, 1.0f) : 0.0f;
    // New data is already all zero, so a start of 0 needs no write and leaves the change counters
    // at rest.
    if (start != 0.0f) {
        const std::vector<float> flat(data->allHeights().size(), start);
        data->setHeights(0, 0, heightmapResolution, heightmapResolution, flat);
    }
    // Entered last, so when construction throws no entry is left behind.
    assets().emplace(std::string(name), data);
    return data;
}

void TerrainAssets::reset() {
    assets().clear();
}

} // namespace eng
