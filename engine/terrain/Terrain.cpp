/*
 * Keeps a list of enabled terrains and reads surface heights from their data. The enable, disable
 * and destroy callbacks maintain the list, which holds plain pointers and owns nothing; the static
 * queries filter it once more by isActiveAndEnabled().
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The enabled terrains, in the order they were enabled.
std::vector<Terrain*>& enabledTerrains() {
    static std::vector<Terrain*> list;
    return list;
}

// Initialised at start-up for its side effect: it registers the clearing of the list with Statics.
const bool registered = Statics::registerReset([] { enabledTerrains().clear(); });

void forget(Terrain* terrain) {
    std::erase(enabledTerrains(), terrain);
}

} // namespace

float Terrain::sampleHeight(Vec3 world) const {
    const Vec3 corner = transform().position();
    if (!terrainData) {
        return corner.y;
    }
    const TerrainData& data = *terrainData;
    const Vec3 size = data.size();
    const int last = data.heightmapResolution() - 1;
    // The point in heightmap cells, held to the map's edge.
    const float gx = std::clamp((world.x - corner.x) / size.x * float(last), 0.0f, float(last));
    const float gz = std::clamp((world.z - corner.z) / size.z * float(last), 0.0f, float(last));
    // std::clamp lets a NaN through, and converting one to int below would be undefined.
    if (!std::isfinite(gx) || !std::isfinite(gz)) {
        return corner.y;
    }
    // On the far edge gx equals last; cell last - 1 with fraction 1 gives the same height and
    // keeps x0 + 1 inside the map. TerrainData has at least 2 samples a side, so last - 1 is never
    // negative.
    const int x0 = std::min(static_cast<int>(gx), last - 1);
    const int z0 = std::min(static_cast<int>(gz), last - 1);
    const float fx = gx - float(x0);
    const float fz = gz - float(z0);
    const std::span<const float> h = data.allHeights();
    const auto at = [&](int x, int z) {
        return h[static_cast<std::size_t>(z) * std::size_t(last + 1) + std::size_t(x)];
    };
    const float nearRow = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
    const float farRow = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
    return corner.y + (nearRow + (farRow - nearRow) * fz) * size.y;
}

Terrain* Terrain::activeTerrain() {
    const std::vector<Terrain*>& list = enabledTerrains();
    // Searched from the back, where onEnable() puts the newest.
    const auto found = std::find_if(list.rbegin(), list.rend(),
                                    [](const Terrain* t) { return t->isActiveAndEnabled(); });
    return found != list.rend() ? *found : nullptr;
}

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    for (Terrain* t : enabledTerrains()) {
        if (t->isActiveAndEnabled()) {
            out.push_back(t);
        }
    }
    return out;
}

void Terrain::onEnable() {
    // Removing it first keeps each terrain in the list once, and moves one enabled again to the
    // end.
    forget(this);
    enabledTerrains().push_back(this);
}

void Terrain::onDisable() {
    forget(this);
}

void Terrain::onDestroy() {
    forget(this);
}

} // namespace eng
