#pragma once
// The built mesh with its queries and its crowd, in the engine's terms:
// points are Vec3, agents are crowd indices. Detour stays in NavWorld.cpp.
#include "engine/core/Math.h"
#include "engine/nav/Navigation.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class LevelGeometry;
}

namespace eng::recast {

struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    // Steering round what is near (other agents, walls); off for the last
    // stretch to the end of the path, which it walks straight.
    bool avoidObstacles = true;
};

enum class PathState { None, Pending, Valid, Failed };

class NavWorld {
public:
    // The mesh of the level with a crowd of up to settings.maxAgents, or
    // nullptr with `error` saying why.
    static std::unique_ptr<NavWorld>
    build(const LevelGeometry& level, const NavMeshBuildSettings& settings, std::string& error);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The mesh point nearest `point` within the box of these half extents.
    std::optional<Vec3> nearest(Vec3 point, Vec3 halfExtents) const;

    // A crowd index, or -1 when the crowd is full. `position` is on the mesh.
    int addAgent(Vec3 position, const AgentParams& params);
    void removeAgent(int index);
    void setParams(int index, const AgentParams& params);
    // Asks for a path to the mesh point nearest `target`; false when none is
    // within the half extents. `snapped` is the point asked for.
    bool requestTarget(int index, Vec3 target, Vec3 halfExtents, Vec3& snapped);
    void resetTarget(int index);

    void update(float deltaTime);

    Vec3 position(int index) const;
    Vec3 velocity(int index) const;
    PathState pathState(int index) const;
    // The distance through the steering corners when they reach the end of
    // the path; none when the end lies further on.
    std::optional<float> distanceToEndThroughCorners(int index) const;
    // Along the whole path from the agent to its end.
    float remainingDistance(int index) const;

private:
    struct Detour;
    explicit NavWorld(std::unique_ptr<Detour> detour);
    std::unique_ptr<Detour> detour_;
};

} // namespace eng::recast
