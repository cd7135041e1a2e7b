#pragma once
// Builds the scene's navigation mesh (see Navigation.h) with its settings,
// in its start hook, once the scene's colliders and terrains have come to
// life; buildNavMesh() builds it again (after the terrain changed). The mesh
// goes when the surface that built it is disabled or destroyed, so it goes
// with its scene; enabled again, it builds again. Put it early in the scene
// when other starts need the mesh. A kept surface (dontDestroyOnLoad) keeps
// its mesh through a load: build again for the new scene.
#include "engine/core/Behaviour.h"
#include "engine/nav/Navigation.h"

namespace eng {

class NavMeshSurface final : public BehaviourOf<NavMeshSurface> {
public:
    NavMeshBuildSettings settings;

    // False (the error logged) when nothing walkable was found.
    bool buildNavMesh();
    // True while the mesh there is is this surface's.
    bool built() const;

    void start() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
