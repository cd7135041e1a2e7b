#pragma once
// Draws its object's mesh with a material: the shared material asset until
// its own material is first asked for, then with that copy, made on first
// access from the shared one. A copied renderer (a template instance) shares
// the asset and gets a copy of its own material, if it had one.
#include "engine/core/Component.h"
#include "game/machines/Material.h"

#include <memory>

class MeshRenderer : public eng::ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    bool enabled = true;
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material, made on first access (a plain material
    // when there is no shared one).
    Material& material();
    // What it draws with: its own material once made, else the shared one
    // (nullptr with neither).
    const Material* drawnMaterial() const;

private:
    std::unique_ptr<Material> instance_;
};
