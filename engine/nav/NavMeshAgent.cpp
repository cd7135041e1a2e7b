/*
 * Passes an agent's calls on to the one NavSystem, which keeps its path, velocity and place in the
 * crowd. The component itself holds the settings and slot_, the index by which the system finds
 * it; onEnable() obtains that index and onDisable() gives it up.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavSystem.h"

namespace eng {

// slot_ is left out and stays -1, since the original's slot belongs to the original alone.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : BehaviourOf<NavMeshAgent>(other), speed(other.speed), angularSpeed(other.angularSpeed),
      acceleration(other.acceleration), stoppingDistance(other.stoppingDistance),
      radius(other.radius), height(other.height), baseOffset(other.baseOffset),
      isStopped(other.isStopped), updatePosition(other.updatePosition),
      updateRotation(other.updateRotation) {}

// Leaves no pointer to a dead agent in the slot table. After onDisable() or a system reset slot_
// is -1 and nothing is called.
NavMeshAgent::~NavMeshAgent() {
    if (slot_ >= 0) {
        NavSystem::get().disable(*this);
    }
}

bool NavMeshAgent::setDestination(Vec3 target) {
    return NavSystem::get().setDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const {
    return NavSystem::get().destination(*this);
}

float NavMeshAgent::remainingDistance() const {
    return NavSystem::get().remainingDistance(*this);
}

bool NavMeshAgent::hasPath() const {
    return NavSystem::get().hasPath(*this);
}

bool NavMeshAgent::pathPending() const {
    return NavSystem::get().pathPending(*this);
}

void NavMeshAgent::resetPath() {
    NavSystem::get().resetPath(*this);
}

bool NavMeshAgent::warp(Vec3 position) {
    return NavSystem::get().warp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() const {
    return NavSystem::get().onMesh(*this);
}

Vec3 NavMeshAgent::velocity() const {
    return NavSystem::get().velocity(*this);
}

void NavMeshAgent::onEnable() {
    NavSystem::get().enable(*this);
}

void NavMeshAgent::onDisable() {
    NavSystem::get().disable(*this);
}

} // namespace eng
