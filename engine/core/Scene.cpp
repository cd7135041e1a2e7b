/*
 * Owns a scene's objects in one flat list, objects_, while roots_, parent_ and children_ link them
 * into a tree with plain pointers. Creating, copying, adopting and removing objects change both
 * and report it through structureChanged(). The ordered lists that callers walk are rebuilt from
 * the tree only when asked for, and not while an order lock is held. Removal comes in two steps:
 * objects are first marked as pending, then removeDestroyed() unlinks and frees them together.
 */
#include "engine/core/Scene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Lifecycle.h"

#include <algorithm>

namespace eng {

Scene::Scene(Runtime* runtime, std::string name, int buildIndex, SceneKind kind)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

Scene::~Scene() {
    // Handles into an unloaded scene read absent and still name their targets.
    for (auto& o : objects_) {
        // Retired while everything is still alive, because retireHandle() calls the virtual
        // describe(). Left to ~Object(), the slot would be released with an empty description.
        for (auto& c : o->components_) {
            c->retireHandle();
        }
        o->transform_.retireHandle();
        o->retireHandle();
    }
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    // The parent's scene does the work, so that a child is created in the same scene as its
    // parent.
    if (parent != nullptr && parent->scene_ != this) {
        return parent->scene_->createObject(std::move(name), parent);
    }
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& created = *objects_.back();
    if (parent != nullptr) {
        created.parent_ = parent;
        parent->children_.push_back(&created);
        created.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&created);
    }
    structureChanged();
    return created;
}

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent, CloneRemap& remap) {
    GameObject& copy = createObject(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    // createObject() looked only at the parent. An original that is switched off must give an
    // inactive copy even under an active parent, and this has to be settled before the children
    // below read it.
    copy.activeInHierarchy_ =
        original.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copy.transform_.markMoved();
    remap.map(original, copy);
    remap.map(original.transform_, copy.transform_);
    for (const auto& component : original.components_) {
        auto cloned = component->clone();
        remap.map(*component, *cloned);
        LifecycleAccess::setOwner(*cloned, copy);
        copy.components_.push_back(std::move(cloned));
    }
    for (const GameObject* child : original.children_) {
        copyTree(*child, &copy, remap);
    }
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = nullptr;
    {
        CloneRemap remap;
        copy = &copyTree(original, parent, remap);
        // Applied only once the whole tree is mapped, as a component may come before the object it
        // refers to. The remap is gone before any hook runs.
        remap.apply();
    }
    if (copy->activeInHierarchy_) {
        LifecycleAccess::subtreeActivated(*copy);
    }
    return *copy;
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    GameObject* copy = nullptr;
    {
        CloneRemap remap;
        copy = &copyTree(original, nullptr, remap);
        remap.apply();
    }
    // Placed before the hooks run, so awake() already sees the final pose. The copy is a root, so
    // local values are world values; the scale stays the original's.
    copy->transform_.localPosition_ = position;
    copy->transform_.localRotation_ = rotation;
    copy->transform_.markMoved();
    if (copy->activeInHierarchy_) {
        LifecycleAccess::subtreeActivated(*copy);
    }
    return *copy;
}

void Scene::rebuildOrder(std::vector<GameObject*>& objects, std::vector<Behaviour*>* behaviours,
                         HookLists* hookLists) const {
    objects.clear();
    if (behaviours != nullptr) {
        behaviours->clear();
    }
    if (hookLists != nullptr) {
        for (auto& list : *hookLists) {
            list.clear();
        }
    }
    auto addBehaviour = [&](Behaviour& b) {
        if (behaviours != nullptr) {
            behaviours->push_back(&b);
        }
        if (hookLists != nullptr) {
            for (int hook = 0; hook < frameHookKinds; ++hook) {
                if ((b.frameHooks() & bitOf(static_cast<FrameHook>(hook))) != 0) {
                    (*hookLists)[hook].push_back(&b);
                }
            }
        }
    };
    // Depth first: an object comes before its children, and siblings keep their list order. The
    // lambda receives itself as `self` because it cannot call itself by name.
    auto visit = [&](auto& self, GameObject& o) -> void {
        objects.push_back(&o);
        for (const auto& c : o.components_) {
            if (auto* b = componentCast<Behaviour>(c.get())) {
                addBehaviour(*b);
            }
        }
        for (GameObject* child : o.children_) {
            self(self, *child);
        }
    };
    for (GameObject* r : roots_) {
        visit(visit, *r);
    }
}

void Scene::refreshOrder() {
    // Under a lock the lists stay as they are, since a rebuild would pull them from under a caller
    // still walking a returned span. The stale flag remains set, so the first request after the
    // last lock goes does the rebuild.
    if (orderStale_ && orderLocks_ == 0) {
        rebuildOrder(orderedObjects_, &orderedBehaviours_, &hookLists_);
        for (std::size_t i = 0; i < orderedObjects_.size(); ++i) {
            orderedObjects_[i]->orderIndex_ = static_cast<std::uint32_t>(i);
        }
        orderStale_ = false;
        ++structureVersion_;
    }
}

std::span<GameObject* const> Scene::objectsInOrder() {
    // Gives an up-to-date list without touching the locked one. The next such call overwrites it,
    // and orderIndex_ is not renumbered.
    if (orderStale_ && orderLocks_ > 0) {
        rebuildOrder(scratchObjects_, nullptr, nullptr);
        return scratchObjects_;
    }
    refreshOrder();
    return orderedObjects_;
}

std::span<Behaviour* const> Scene::behavioursInOrder() {
    refreshOrder();
    return orderedBehaviours_;
}

std::span<Behaviour* const> Scene::behavioursWith(FrameHook hook) {
    refreshOrder();
    return hookLists_[static_cast<std::size_t>(hook)];
}

// For "Menu/Play", the first turn looks for "Menu" among the roots and leaves "Play", which the
// second looks for among Menu's children. The first match at each level is final: with two objects
// named "Menu", the second one's children are not searched. Inactive objects are found too, and an
// empty path gives nullptr.
GameObject* Scene::findByPath(std::string_view path) const {
    const std::vector<GameObject*>* level = &roots_;
    GameObject* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        found = nullptr;
        for (GameObject* o : *level) {
            if (o->name == part && !o->destroyPending_) {
                found = o;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        level = &found->children_;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

void Scene::adopt(GameObject& root) {
    if (root.scene_ == this) {
        return;
    }
    // Must come before takeSubtree(), which changes scene_: a root has to be taken out of the old
    // scene's roots_, not this one's.
    root.scene_->detachFromParent(root);
    takeSubtree(root);
    roots_.push_back(&root);
}

void Scene::takeSubtree(GameObject& root) {
    Scene& from = *root.scene_;
    auto inSubtree = [&root](const GameObject* o) {
        for (; o != nullptr; o = o->parent_) {
            if (o == &root) {
                return true;
            }
        }
        return false;
    };
    // In the old scene's creation order, which is the order they keep here.
    for (auto& o : from.objects_) {
        if (inSubtree(o.get())) {
            o->scene_ = this;
            objects_.push_back(std::move(o));
        }
    }
    // Moving the owners out left null entries behind. The objects themselves did not move in
    // memory, so the parent and child pointers still hold.
    std::erase(from.objects_, nullptr);
    from.structureChanged();
    structureChanged();
}

// Only unlinks: the caller must give the object a new place or free it, and report the change.
void Scene::detachFromParent(GameObject& object) {
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
}

void Scene::removeDestroyed() {
    bool removedAny = false;
    for (auto& o : objects_) {
        auto& comps = o->components_;
        const auto before = comps.size();
        for (auto& c : comps) {
            if (c->destroyPending() || o->destroyPending_) {
                c->retireHandle();
            }
        }
        if (!o->destroyPending_) {
            comps.erase(std::remove_if(comps.begin(), comps.end(),
                                       [](const auto& c) { return c->destroyPending(); }),
                        comps.end());
        }
        removedAny = removedAny || comps.size() != before;
    }
    for (auto& o : objects_) {
        if (o->destroyPending_) {
            // Only the top of a doomed subtree is unlinked; the links below it disappear along
            // with their objects.
            if (o->parent_ == nullptr || !o->parent_->destroyPending_) {
                detachFromParent(*o);
            }
            o->transform_.retireHandle();
            o->retireHandle();
            removedAny = true;
        }
    }
    if (!removedAny) {
        return;
    }
    // Freed only after the loop above has finished, because that loop reads the parent's flag and
    // the parent may itself be going.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const auto& o) { return o->destroyPending_; }),
                   objects_.end());
    structureChanged();
}

} // namespace eng
