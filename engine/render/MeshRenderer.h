#pragma once
// Draws its object's mesh with a list of materials, one per sub-mesh. Each
// entry draws with the shared material asset until this renderer's own copy
// of it is first asked for, then with that copy. `sharedMaterial` and
// material() are the first entry. A copied renderer (a template instance)
// shares the assets and gets copies of the own materials it had.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    // The first entry of the list, read and set as one material:
    // `renderer.sharedMaterial = paint` makes the list at least one long.
    class FirstMaterial {
    public:
        FirstMaterial(const FirstMaterial&) = delete;
        FirstMaterial& operator=(std::shared_ptr<Material> material);
        FirstMaterial& operator=(const FirstMaterial& other);
        operator std::shared_ptr<Material>() const { return get(); }
        std::shared_ptr<Material> get() const;
        Material* operator->() const { return get().get(); }
        explicit operator bool() const { return get() != nullptr; }

    private:
        friend class MeshRenderer;
        explicit FirstMaterial(std::vector<std::shared_ptr<Material>>& list) : list_(&list) {}
        std::vector<std::shared_ptr<Material>>* list_;
    };

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    bool enabled = true;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    FirstMaterial sharedMaterial{sharedMaterials};

    // This renderer's own copy of the first material, made on first access
    // (a plain material when there is no shared one).
    Material& material();
    // Its own copies of every entry, each made on first access (one more,
    // the plain first one, when material() was asked with an empty list).
    const std::vector<std::shared_ptr<Material>>& materials();
    // What entry `index` draws with: its own copy once made, else the shared
    // one (nullptr with neither, or past the list).
    const Material* drawnMaterial(std::size_t index = 0) const;

private:
    Material& ownCopy(std::size_t index);

    std::vector<std::shared_ptr<Material>> own_; // by entry; nullptr: not made yet
};

} // namespace eng
