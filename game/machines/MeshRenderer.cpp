/*
 * Chooses between a shared material and a private copy that is created only when asked for.
 */
#include "game/machines/MeshRenderer.h"

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : eng::ComponentOf<MeshRenderer>(other), enabled(other.enabled),
      sharedMaterial(other.sharedMaterial),
      instance_(other.instance_ ? std::make_unique<Material>(*other.instance_) : nullptr) {}

Material& MeshRenderer::material() {
    if (!instance_) {
        instance_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial)
                                   : std::make_unique<Material>();
    }
    // Once made, the copy no longer picks up changes to the shared material.
    return *instance_;
}

const Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial.get();
}
