#pragma once
// A scene object: name, tag, layer, active flag, one transform, its children
// and an ordered list of components.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    std::string describe() const override;
    // "Canvas/successPanel": the names from the top of the hierarchy down.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyPending() const { return destroyPending_; }
    bool compareTag(std::string_view t) const { return tag == t; }
    // Its place in its scene's order, as of the scene's last refresh of it
    // (Scene::objectsInOrder()).
    std::uint32_t orderIndex() const { return orderIndex_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject& root();
    // Keeps the world pose unless told otherwise.
    void setParent(GameObject* parent, bool worldPositionStays = true);

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            added.Behaviour::frameHooks_ = frameHooksOf<T>();
            added.Behaviour::contactHooks_ = contactHooksOf<T>();
        }
        attach(std::move(component));
        return added;
    }
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* found = componentCast<T>(c.get()); found && !c->destroyPending()) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* found = componentCast<T>(c.get()); found && !c->destroyPending()) {
                out.push_back(found);
            }
        }
        return out;
    }
    // Self first, then the children depth first; inactive ones only if asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = getComponent<T>()) {
            return own;
        }
        for (const GameObject* child : children_) {
            if (T* found = child->getComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds over the kept objects, then the loaded scene; active objects only.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class LifecycleAccess;
    void attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy();

    Scene* scene_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    std::uint32_t orderIndex_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

namespace detail {
// What finds walk: the objects kept across loads, then the loaded scene's, each
// in scene order; empty where there are none.
std::array<std::span<GameObject* const>, 2> liveObjects();
} // namespace detail

// The first active behaviour or component of a type among the kept objects,
// then in the loaded scene.
template <class T> T* findObjectOfType() {
    for (std::span<GameObject* const> objects : detail::liveObjects()) {
        for (GameObject* o : objects) {
            if (o->activeInHierarchy() && !o->destroyPending()) {
                if (T* found = o->getComponent<T>()) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

} // namespace eng
