#pragma once
// Carves a tiled Detour navigation mesh out of the level's triangles with
// Recast, tile by tile. Only the files of this folder see Recast and Detour.
#include "engine/nav/Navigation.h"

#include <string>

class dtNavMesh;

namespace eng {
class LevelGeometry;
}

namespace eng::recast {

// The mesh (free it with dtFreeNavMesh), or nullptr with `error` saying why.
dtNavMesh* buildNavMesh(const LevelGeometry& level, const NavMeshBuildSettings& settings,
                        std::string& error);

} // namespace eng::recast
