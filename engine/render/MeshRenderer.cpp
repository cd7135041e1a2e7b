/*
 * Keeps the shared material assets and this renderer's own copies in two lists matched by index.
 * Accessors for own materials go through ownCopy(), which fills a missing entry from the shared
 * one. drawnMaterial() reads both lists, preferring the own copy, and creates nothing.
 */
#include "engine/render/MeshRenderer.h"

namespace eng {

MeshRenderer::FirstMaterial&
MeshRenderer::FirstMaterial::operator=(std::shared_ptr<Material> material) {
    if (list_->empty()) {
        list_->push_back(std::move(material));
    } else {
        list_->front() = std::move(material);
    }
    return *this;
}

// Assigns the other's first material, not its list_ pointer, so this proxy stays tied to its own
// renderer's list.
MeshRenderer::FirstMaterial& MeshRenderer::FirstMaterial::operator=(const FirstMaterial& other) {
    return *this = other.get();
}

std::shared_ptr<Material> MeshRenderer::FirstMaterial::get() const {
    return list_->empty() ? nullptr : list_->front();
}

// sharedMaterial is left out of the initialisers on purpose: its default initialiser then binds it
// to this renderer's sharedMaterials, not the other's.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), enabled(other.enabled),
      sharedMaterials(other.sharedMaterials) {
    own_.reserve(other.own_.size());
    for (const std::shared_ptr<Material>& copy : other.own_) {
        own_.push_back(copy ? std::make_shared<Material>(*copy) : nullptr);
    }
}

Material& MeshRenderer::ownCopy(std::size_t index) {
    if (own_.size() <= index) {
        // Growing moves only the pointers, so Material references returned earlier stay valid.
        own_.resize(index + 1);
    }
    std::shared_ptr<Material>& copy = own_[index];
    if (!copy) {
        const Material* shared =
            index < sharedMaterials.size() ? sharedMaterials[index].get() : nullptr;
        copy =
            shared != nullptr ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    }
    return *copy;
}

Material& MeshRenderer::material() {
    return ownCopy(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (own_.size() < sharedMaterials.size()) {
        own_.resize(sharedMaterials.size());
    }
    for (std::size_t i = 0; i < own_.size(); ++i) {
        ownCopy(i);
    }
    return own_;
}

const Material* MeshRenderer::drawnMaterial(std::size_t index) const {
    if (index < own_.size() && own_[index]) {
        return own_[index].get();
    }
    return index < sharedMaterials.size() ? sharedMaterials[index].get() : nullptr;
}

} // namespace eng
