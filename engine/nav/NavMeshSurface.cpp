#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavSystem.h"

namespace eng {

bool NavMeshSurface::buildNavMesh() {
    return NavSystem::get().build(settings, this);
}

bool NavMeshSurface::built() const {
    const NavSystem& nav = NavSystem::get();
    return nav.hasMesh() && nav.owner() == this;
}

void NavMeshSurface::start() {
    buildNavMesh();
}

void NavMeshSurface::onEnable() {
    // Enabled again after its start: the mesh it dropped comes back.
    if (started() && !built()) {
        buildNavMesh();
    }
}

void NavMeshSurface::onDisable() {
    if (built()) {
        NavSystem::get().clear();
    }
}

} // namespace eng
