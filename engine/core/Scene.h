#pragma once
// The objects of one loaded scene, owned in creation order. Hooks run over
// them depth first, in creation order ("scene order").
#include "engine/core/GameObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class Runtime;

class Scene {
public:
    Scene(Runtime* runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime* runtime() const { return runtime_; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // A deep copy of `original` (children, components, field values; references
    // into the copied tree point at the copy). Its created and enabled hooks
    // run before this returns.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object, depth first in creation order (cached between changes).
    std::span<GameObject* const> objectsInOrder();
    // Every behaviour of those objects, in the same order.
    std::span<Behaviour* const> behavioursInOrder();
    // Path lookup: "Canvas/successPanel".
    GameObject* findByPath(std::string_view path) const;

    // While a phase walks behavioursInOrder(), the cached order must not move:
    // finds made meanwhile get a fresh walk of their own instead.
    void lockOrder() { ++orderLocks_; }
    void unlockOrder() { --orderLocks_; }

    // Marks the cached orders stale (an object or component came or went).
    void structureChanged() { orderStale_ = true; }
    std::uint64_t structureVersion() const { return structureVersion_; }

    // Removes the objects and components marked for destruction.
    void removeDestroyed();

private:
    friend class GameObject;
    void rebuildOrder(std::vector<GameObject*>& objects, std::vector<Behaviour*>* behaviours) const;
    GameObject& copyTree(const GameObject& original, GameObject* parent, class CloneRemap& remap);
    void detachFromParent(GameObject& object);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> orderedObjects_;
    std::vector<Behaviour*> orderedBehaviours_;
    std::vector<GameObject*> scratchObjects_;
    bool orderStale_ = true;
    int orderLocks_ = 0;
    std::uint64_t structureVersion_ = 0;
};

} // namespace eng
