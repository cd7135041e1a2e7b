#pragma once
// The navigation state behind Navigation, NavMeshAgent and NavMeshSurface:
// the mesh with its crowd, and the enabled agents, each in a slot that
// remembers what the crowd does not (where the agent was put, the target it
// asked for). The running engine owns one and binds it; without one bound,
// a spare of the process's stands in. Cleared by resetStatics().
#include "engine/core/Math.h"
#include "engine/nav/Navigation.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class NavMeshAgent;
namespace recast {
class NavWorld;
struct AgentParams;
} // namespace recast

class NavSystem {
public:
    // The bound system, or the spare.
    static NavSystem& get();
    static NavSystem* current() { return current_; }
    static void bind(NavSystem* system) { current_ = system; }
    NavSystem();
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // `owner` is what the mesh belongs to (a surface), or nullptr.
    bool build(const NavMeshBuildSettings& settings, const void* owner);
    void clear();
    bool hasMesh() const { return world_ != nullptr; }
    const void* owner() const { return owner_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    std::optional<NavMeshHit> sample(Vec3 point, float maxDistance) const;
    std::size_t agentCount() const { return enabled_; }
    std::size_t agentsOnMesh() const;

    void enable(NavMeshAgent& agent);
    void disable(NavMeshAgent& agent);
    bool setDestination(NavMeshAgent& agent, Vec3 target);
    Vec3 destination(const NavMeshAgent& agent) const;
    float remainingDistance(const NavMeshAgent& agent) const;
    bool hasPath(const NavMeshAgent& agent) const;
    bool pathPending(const NavMeshAgent& agent) const;
    void resetPath(NavMeshAgent& agent);
    bool warp(NavMeshAgent& agent, Vec3 position);
    bool onMesh(const NavMeshAgent& agent) const;
    Vec3 velocity(const NavMeshAgent& agent) const;

    void update(float deltaTime);
    // The crowd's own update and nothing else: the benchmarks' floor.
    void rawCrowdUpdate(float deltaTime);
    void reset();

private:
    struct Slot;
    Slot* slotOf(const NavMeshAgent& agent);
    const Slot* slotOf(const NavMeshAgent& agent) const;
    void place(Slot& slot);
    void leaveCrowd(Slot& slot);
    void prepare(Slot& slot);
    recast::AgentParams paramsFor(Slot& slot);
    void writeBack(Slot& slot, float deltaTime);

    NavMeshBuildSettings settings_;
    std::unique_ptr<recast::NavWorld> world_;
    const void* owner_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<int> free_;
    std::size_t enabled_ = 0;

    static inline NavSystem* current_ = nullptr;
};

} // namespace eng
