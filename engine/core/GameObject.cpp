/*
 * Keeps a scene object's place in the hierarchy, its derived active state and its components
 * consistent, and answers finds by name or tag. Switching an object on or off and moving it under
 * another parent both end in one refresh, which recomputes the derived flag from the parent's and
 * passes a change down the subtree before any lifecycle call runs. Structural edits also tell the
 * owning scene that its structure changed. Finds walk the kept scene and then the loaded one,
 * skipping inactive objects and those about to be destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

std::string GameObject::describe() const {
    return "GameObject '" + name + "'";
}

std::string GameObject::path() const {
    if (parent_ == nullptr) {
        return name;
    }
    return parent_->path() + "/" + name;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return *o;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    // Relies on the parent's flag being current already. With activeSelf_ true under an inactive
    // parent this gives false, so switching such an object on changes nothing until the parent
    // comes on.
    const bool now = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    // Flags first for the whole subtree, so hooks see a consistent hierarchy.
    auto mark = [&](auto& self, GameObject& o, bool value) -> void {
        o.activeInHierarchy_ = value;
        for (GameObject* child : o.children_) {
            // A child switched off itself is already inactive in the hierarchy, as is all below
            // it, so its branch needs no visit either way.
            if (child->activeSelf_) {
                self(self, *child, value);
            }
        }
    };
    mark(mark, *this, now);
    if (now) {
        LifecycleAccess::subtreeActivated(*this);
    } else {
        LifecycleAccess::subtreeDeactivated(*this);
    }
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) {
        return;
    }
    for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return; // would make a cycle
        }
    }
    // Stays false for a null parent: the object then becomes a root of the scene it is already in.
    const bool crossesScenes = newParent != nullptr && newParent->scene_ != scene_;
    if (crossesScenes && (newParent->scene_->kind() == SceneKind::Templates ||
                          scene_->kind() == SceneKind::Templates)) {
        Debug::logError(describe() + " was not moved under " + newParent->describe() +
                        ": templates and scene objects do not mix");
        return;
    }
    // Read before detaching, while the old parent still determines the world pose.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    scene_->detachFromParent(*this);
    if (crossesScenes) {
        newParent->scene_->takeSubtree(*this);
    }
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
    } else {
        scene_->roots_.push_back(this);
    }
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    transform_.markMoved(); // the world pose may have moved with the parent
    scene_->structureChanged();
    // Runs last, so hooks set off by a changed active state find the new parent and scene in
    // place.
    refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    LifecycleAccess::setOwner(*component, *this);
    // Moving the unique_ptr leaves the component where it is, so this reference holds after the
    // push below.
    Component& added = *component;
    components_.push_back(std::move(component));
    scene_->structureChanged();
    if (auto* b = componentCast<Behaviour>(&added)) {
        // Comes after the owner is set and the component is listed, so its hooks can reach the
        // object and find the component on it.
        LifecycleAccess::bringUp(*b);
    }
}

std::array<std::span<GameObject* const>, 2> detail::liveObjects() {
    Runtime* rt = Runtime::current();
    if (rt == nullptr) {
        return {};
    }
    auto objectsOf = [](Scene* s) {
        // With no scene loaded, an empty span lets callers loop without a null check.
        return s != nullptr ? s->objectsInOrder() : std::span<GameObject* const>{};
    };
    return {objectsOf(&rt->persistentScene()), objectsOf(rt->activeScene())};
}

namespace {
// Finds see live, active objects only.
bool findable(const GameObject& o) {
    return o.activeInHierarchy() && !o.destroyPending();
}

template <class Match> GameObject* firstFindable(Match match) {
    for (std::span<GameObject* const> objects : detail::liveObjects()) {
        for (GameObject* o : objects) {
            if (findable(*o) && match(*o)) {
                return o;
            }
        }
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::find(std::string_view objectName) {
    return firstFindable([&](const GameObject& o) { return o.name == objectName; });
}

GameObject* GameObject::findWithTag(std::string_view t) {
    return firstFindable([&](const GameObject& o) { return o.tag == t; });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (std::span<GameObject* const> objects : detail::liveObjects()) {
        for (GameObject* o : objects) {
            if (findable(*o) && o->tag == t) {
                out.push_back(o);
            }
        }
    }
    return out;
}

} // namespace eng
