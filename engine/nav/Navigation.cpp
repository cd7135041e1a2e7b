/*
 * Passes each call on to the one NavSystem that get() returns, so the mesh, the crowd and the
 * agents live there and no state is kept here. Meshes built through this door get nullptr as their
 * owner, so owner() names no surface for them.
 */
#include "engine/nav/Navigation.h"

#include "engine/nav/NavSystem.h"

namespace eng {

bool Navigation::build(const NavMeshBuildSettings& settings) {
    return NavSystem::get().build(settings, nullptr);
}

void Navigation::clear() {
    NavSystem::get().clear();
}

bool Navigation::hasNavMesh() {
    return NavSystem::get().hasMesh();
}

const NavMeshBuildSettings& Navigation::settings() {
    return NavSystem::get().settings();
}

std::optional<NavMeshHit> Navigation::samplePosition(Vec3 point, float maxDistance) {
    return NavSystem::get().sample(point, maxDistance);
}

std::size_t Navigation::agentCount() {
    return NavSystem::get().agentCount();
}

std::size_t Navigation::agentsOnNavMesh() {
    return NavSystem::get().agentsOnMesh();
}

void Navigation::update(float deltaTime) {
    NavSystem::get().update(deltaTime);
}

void Navigation::rawCrowdUpdate(float deltaTime) {
    NavSystem::get().rawCrowdUpdate(deltaTime);
}

} // namespace eng
