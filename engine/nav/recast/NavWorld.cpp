/*
 * Wraps a Detour mesh, a query on it and a crowd walking on it, so that callers deal in Vec3 and
 * agent indices. Building makes the mesh first, since the other two are set up on it, and gives up
 * with an error text at the first failure. A target request is only queued: later crowd updates
 * find the path, and the path state tells how far that has got. Methods taking an index expect one
 * that was handed out on adding an agent and not yet removed.
 */
#include "engine/nav/recast/NavWorld.h"

#include "engine/nav/LevelGeometry.h"
#include "engine/nav/recast/MeshBuilder.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace eng::recast {
namespace {

// Search room for the queries the engine makes itself (sampling, paths'
// lengths); the crowd keeps its own.
constexpr int queryNodes = 2048;
// The crowd's corridors hold this many polygons; a straight path along one
// has at most two points more.
constexpr int mostPathPoints = 256 + 2;

struct Point {
    float v[3];
    explicit Point(Vec3 p) : v{p.x, p.y, p.z} {}
};

Vec3 toVec(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

// The ranges grow with the radius: 0.5 gives 6 for neighbours and walls and 15 for path shortcuts.
// Detour copies the struct, so both callers can pass a local.
dtCrowdAgentParams crowdParams(const AgentParams& p) {
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.maxAcceleration;
    params.maxSpeed = p.maxSpeed;
    params.collisionQueryRange = p.radius * 12.0f;
    params.pathOptimizationRange = p.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    // Separation stays on either way, so agents still push apart when avoidance is off.
    if (p.avoidObstacles) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = nullptr;
    return params;
}

} // namespace

// Owns the three Detour objects. A pointer may still be null when build() gives up early, which
// the free functions accept.
struct NavWorld::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    // For the lengths of paths, asked for at any time: room kept, none made.
    std::array<float, mostPathPoints * 3> pathPoints{};

    // The polygon and point of the mesh nearest `point` within the box of
    // these half extents; false when there is none.
    bool nearest(Vec3 point, Vec3 halfExtents, dtPolyRef& ref, float (&found)[3]) const {
        const Point center(point);
        const Point extents(halfExtents);
        ref = 0;
        // Detour also reports success when the box holds no polygon, leaving ref at 0, so both
        // tests are needed. `found` may be read only when this returns true.
        return !dtStatusFailed(query->findNearestPoly(center.v, extents.v, &filter, &ref, found)) &&
               ref != 0;
    }

    ~Detour() {
        // The crowd and the query point at the mesh, so it is freed last.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavWorld::NavWorld(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}

NavWorld::~NavWorld() = default;

std::unique_ptr<NavWorld> NavWorld::build(const LevelGeometry& level,
                                          const NavMeshBuildSettings& settings,
                                          std::string& error) {
    auto d = std::make_unique<Detour>();
    d->mesh = buildNavMesh(level, settings, error);
    if (d->mesh == nullptr) {
        return nullptr;
    }
    d->query = dtAllocNavMeshQuery();
    if (d->query == nullptr || dtStatusFailed(d->query->init(d->mesh, queryNodes))) {
        error = "the navigation mesh's queries could not be set up";
        return nullptr;
    }
    d->crowd = dtAllocCrowd();
    // The largest agent radius the crowd is laid out for: a mesh radius of 0.2 gives 1 and one of
    // 1.5 gives 3.
    const float widest = std::max(settings.agentRadius, 0.5f) * 2.0f;
    if (d->crowd == nullptr || !d->crowd->init(settings.maxAgents, widest, d->mesh)) {
        error =
            "the crowd of " + std::to_string(settings.maxAgents) + " agents could not be set up";
        return nullptr;
    }
    return std::unique_ptr<NavWorld>(new NavWorld(std::move(d)));
}

std::optional<Vec3> NavWorld::nearest(Vec3 point, Vec3 halfExtents) const {
    dtPolyRef ref = 0;
    float found[3];
    if (!detour_->nearest(point, halfExtents, ref, found)) {
        return std::nullopt;
    }
    return toVec(found);
}

int NavWorld::addAgent(Vec3 position, const AgentParams& params) {
    const Point at(position);
    const dtCrowdAgentParams p = crowdParams(params);
    // Gives -1 when the crowd has no room left, which NavSystem::place() tests for.
    return detour_->crowd->addAgent(at.v, &p);
}

void NavWorld::removeAgent(int index) {
    detour_->crowd->removeAgent(index);
}

void NavWorld::setParams(int index, const AgentParams& params) {
    const dtCrowdAgentParams p = crowdParams(params);
    detour_->crowd->updateAgentParameters(index, &p);
}

bool NavWorld::requestTarget(int index, Vec3 target, Vec3 halfExtents, Vec3& snapped) {
    dtPolyRef ref = 0;
    float found[3];
    // `snapped` is written only on success, so the caller's earlier value survives a refusal.
    if (!detour_->nearest(target, halfExtents, ref, found) ||
        !detour_->crowd->requestMoveTarget(index, ref, found)) {
        return false;
    }
    snapped = toVec(found);
    return true;
}

void NavWorld::resetTarget(int index) {
    detour_->crowd->resetMoveTarget(index);
}

void NavWorld::update(float deltaTime) {
    detour_->crowd->update(deltaTime, nullptr);
}

Vec3 NavWorld::position(int index) const {
    return toVec(detour_->crowd->getAgent(index)->npos);
}

Vec3 NavWorld::velocity(int index) const {
    return toVec(detour_->crowd->getAgent(index)->vel);
}

PathState NavWorld::pathState(int index) const {
    switch (detour_->crowd->getAgent(index)->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
        return PathState::Valid;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        return PathState::Pending;
    case DT_CROWDAGENT_TARGET_FAILED:
        return PathState::Failed;
    // Covers an agent with no target and one steered by a velocity, which has no path either.
    default:
        return PathState::None;
    }
}

std::optional<float> NavWorld::distanceToEndThroughCorners(int index) const {
    const dtCrowdAgent* agent = detour_->crowd->getAgent(index);
    if (agent->ncorners == 0) {
        // No corner left: the agent stands at its corridor's end.
        return dtVdist(agent->npos, agent->corridor.getTarget());
    }
    // The crowd keeps just the next few corners. Unless the last one is flagged as the end, their
    // sum would fall short, so no distance is given.
    if ((agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return std::nullopt;
    }
    // Adds up the legs: a first corner 3 away and the end 4 beyond it give 7.
    float distance = 0.0f;
    const float* from = agent->npos;
    for (int i = 0; i < agent->ncorners; ++i) {
        const float* corner = &agent->cornerVerts[i * 3];
        distance += dtVdist(from, corner);
        from = corner;
    }
    return distance;
}

float NavWorld::remainingDistance(int index) const {
    const dtCrowdAgent* agent = detour_->crowd->getAgent(index);
    const dtPathCorridor& corridor = agent->corridor;
    if (corridor.getPathCount() == 0) {
        return 0.0f;
    }
    int count = 0;
    // Pulls the whole corridor into a path of straight legs, beyond the few corners the crowd
    // keeps. The points go into the shared buffer, so calls must not overlap even though the
    // method is const.
    if (dtStatusFailed(detour_->query->findStraightPath(
            agent->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
            detour_->pathPoints.data(), nullptr, nullptr, &count, mostPathPoints)) ||
        count == 0) {
        // With no path to measure, the direct line is given, which is the least the way can be.
        return dtVdist(agent->npos, corridor.getTarget());
    }
    float distance = 0.0f;
    const float* from = agent->npos;
    for (int i = 0; i < count; ++i) {
        const float* point = &detour_->pathPoints[static_cast<std::size_t>(i) * 3];
        distance += dtVdist(from, point);
        from = point;
    }
    return distance;
}

} // namespace eng::recast
