#pragma once
// Navigation: one walkable mesh for the level and one crowd of agents on it.
//
// The mesh is carved from what stands in the level when it is built: every
// active, enabled Terrain (its heights, as the terrain shows them) and every
// static collider taking part in the physics world (solid, no rigid body:
// boxes, spheres, capsules, height fields), for an agent of the settings'
// radius, height, climb and slope. Ground steeper than the slope, steps
// higher than the climb and room lower than the height are not walkable, and
// the walkable area keeps the agent's radius clear of walls and edges.
// Colliders count as solid all through. The mesh follows the ground to
// within a cell height above it, so agents stand up to that much high.
//
// A scene gets its mesh from a NavMeshSurface (it builds in its start hook
// and drops the mesh when it goes, with its scene). A mesh stays until the
// next build, clear() or the end of its engine; building again (after
// digging the terrain, say) replaces it and places every agent again where
// it stands.
//
// Agents (NavMeshAgent) join the crowd while they are enabled on an active
// object and stand on the mesh. The engine owns the mesh and crowd (its
// NavSystem, bound for the calls here) and moves the crowd once a frame,
// after the routines and timed calls and before the after-update hooks; no
// agent moves while time stands still. A steady frame allocates nothing.
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace eng {

struct NavMeshBuildSettings {
    // The agent the mesh is carved for (metres, degrees).
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // The voxels the level is sampled with: finer is closer to the shapes
    // and slower to build. A tile is tileSize x tileSize cells.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileSize = 64;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 2.0f;
    // The colliders' object layers that take part (32-bit set, as the
    // physics queries take); terrains always do.
    std::uint32_t layerMask = 0xffffffffu;
    // The most agents the crowd holds at once.
    int maxAgents = 128;
};

struct NavMeshHit {
    Vec3 position{0};   // on the mesh
    float distance = 0; // from the point asked about
};

class Navigation {
public:
    // Builds the mesh from the loaded scene and the kept objects, replacing
    // the one there is. False, with an error in the log naming the fault,
    // when the settings are out of range or there is nothing walkable; the
    // old mesh is gone either way.
    static bool build(const NavMeshBuildSettings& settings = {});
    // Drops the mesh; the agents leave the crowd (isOnNavMesh() reads false).
    static void clear();
    static bool hasNavMesh();
    static const NavMeshBuildSettings& settings();

    // The nearest point of the mesh within maxDistance of `point`, or none
    // (also without a mesh). A value that is not a number is refused with an
    // error.
    static std::optional<NavMeshHit> samplePosition(Vec3 point, float maxDistance);

    // Agents enabled now, and those of them on the mesh (in the crowd).
    static std::size_t agentCount();
    static std::size_t agentsOnNavMesh();

    // For benchmarks: the crowd move the engine makes in a frame, by the
    // frame's scaled time, outside a frame.
    static void update(float deltaTime);

    // For benchmarks: Detour's crowd update alone, by `deltaTime`, with none
    // of the engine's work round it (no agent's settings read, no agent
    // placed, no transform written). It is the floor the crowd's move in a
    // frame is measured against. The crowd walks on while the transforms stay
    // where they were; the next update() writes them where the crowd has them.
    static void rawCrowdUpdate(float deltaTime);
};

} // namespace eng
