#pragma once
// The objects of one scene, owned in creation order. Hooks run over them depth
// first, in creation order ("scene order").
//
// The engine holds three scenes:
// - the loaded scene, replaced whole by each load;
// - the persistent scene: objects moved there by dontDestroyOnLoad() or built
//   by the startup builders. No load touches them; their hooks, finds, timed
//   calls and routines work as anywhere, and every hook kind and find visits
//   them before the loaded scene's objects. Quit and the engine's teardown
//   destroy them, after the loaded scene;
// - the template store: trees copied by name, whose own hooks never run, that
//   no find sees and that last as long as the engine.
// An object moved under a parent in another scene moves there with its subtree.
#include "engine/core/GameObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class Runtime;

enum class SceneKind { Loaded, Persistent, Templates };

class Scene {
public:
    Scene(Runtime* runtime, std::string name, int buildIndex, SceneKind kind = SceneKind::Loaded);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime* runtime() const { return runtime_; }
    SceneKind kind() const { return kind_; }

    // Under a parent of another scene, the object is made in the parent's scene.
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
    // Those whose class overrides `hook`, in the same order.
    std::span<Behaviour* const> behavioursWith(FrameHook hook);
    // Path lookup: "Canvas/successPanel".
    GameObject* findByPath(std::string_view path) const;

    // While a phase walks behavioursInOrder(), the cached order must not move:
    // finds made meanwhile get a fresh walk of their own instead.
    void lockOrder() { ++orderLocks_; }
    void unlockOrder() { --orderLocks_; }

    // Marks the cached orders stale (an object or component came, went or moved).
    void structureChanged() {
        orderStale_ = true;
        ++structureChanges_;
    }
    std::uint64_t structureVersion() const { return structureVersion_; }
    // Counts every structureChanged(), at once (the version moves on only when
    // the order is next read).
    std::uint64_t structureChanges() const { return structureChanges_; }

    // Removes the objects and components marked for destruction.
    void removeDestroyed();

    // Moves a root object of another scene here, with its subtree, as a root.
    void adopt(GameObject& root);

private:
    friend class GameObject;
    using HookLists = std::array<std::vector<Behaviour*>, frameHookKinds>;
    void refreshOrder();
    void rebuildOrder(std::vector<GameObject*>& objects, std::vector<Behaviour*>* behaviours,
                      HookLists* hookLists) const;
    // Takes over the objects of `root`'s subtree from their scene; the caller
    // links `root` into this scene's hierarchy.
    void takeSubtree(GameObject& root);
    GameObject& copyTree(const GameObject& original, GameObject* parent, class CloneRemap& remap);
    void detachFromParent(GameObject& object);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    SceneKind kind_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> orderedObjects_;
    std::vector<Behaviour*> orderedBehaviours_;
    HookLists hookLists_;
    std::vector<GameObject*> scratchObjects_;
    bool orderStale_ = true;
    int orderLocks_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t structureChanges_ = 0;
};

} // namespace eng
