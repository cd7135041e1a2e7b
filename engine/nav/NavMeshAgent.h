#pragma once
// A walker on the navigation mesh, one of the crowd (see Navigation.h).
//
// While enabled on an active object it stands where its object stands: it
// joins the crowd at the nearest mesh point within reach of its feet (two of
// its radii across, its height up and down; the mesh's agent counts if it is
// wider), or stays off the mesh (isOnNavMesh() false) when there is none or
// the crowd is full (reported). Each frame the crowd steers it along its
// path at up to `speed`, changing velocity by at most `acceleration` a
// second, keeping clear of the other agents, and the agent writes its place
// to its transform (updatePosition) and turns it about the vertical toward
// where it goes at up to `angularSpeed` (updateRotation). Moving the
// transform from code puts the agent there, on or off the mesh, keeping its
// path (with updatePosition off, the agent on the mesh goes its own way).
//
// Nearing the end of its path it walks the last stretch straight, braking
// (at `acceleration`) so as to stop `stoppingDistance` short of the end; with
// isStopped set it brakes where it is. Either way it keeps its path. The
// settings are read each frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshAgent final : public BehaviourOf<NavMeshAgent> {
public:
    NavMeshAgent() = default;
    // A copy keeps the settings; it has no path and no place in the crowd.
    NavMeshAgent(const NavMeshAgent& other);
    NavMeshAgent& operator=(const NavMeshAgent&) = delete;
    ~NavMeshAgent() override;

    float speed = 3.5f;          // metres a second
    float angularSpeed = 120.0f; // degrees a second
    float acceleration = 8.0f;   // metres a second, a second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // How far above the mesh the object's origin stands.
    float baseOffset = 0.0f;
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;

    // Asks for a path to the mesh point nearest `target`, within
    // max(4 radii, 2 m) across and max(2 heights, 4 m) up and down. False,
    // keeping the path it had, when no mesh point is that near, and (logged
    // as an error naming the agent) when the agent is off the mesh or
    // `target` is not a point.
    bool setDestination(Vec3 target);
    // The end of the path asked for (the snapped target); the agent's own
    // place when it has none.
    Vec3 destination() const;
    // Along the path from the agent to its end; 0 without a path, infinite
    // while the path is being found or when none could be.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    // Drops the path; the agent brakes to a stop.
    void resetPath();

    // Moves its object to `position` and places the agent on the mesh point
    // nearest it (as on joining), dropping its path; false when no mesh
    // point is near, which leaves the agent off the mesh where it was put.
    // A position that is not a point is refused with an error.
    bool warp(Vec3 position);
    bool isOnNavMesh() const;
    // World metres a second, as of the last crowd update (zero off the mesh).
    Vec3 velocity() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    int slot_ = -1; // its place among the enabled agents
};

} // namespace eng
