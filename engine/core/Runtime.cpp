/*
 * Holds the pointer to the current runtime and forwards the free functions for destroying and
 * keeping objects to it; without a current runtime they throw std::logic_error.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <stdexcept>

namespace eng {

Runtime* Runtime::current_ = nullptr;

Runtime::~Runtime() {
    // Another runtime may have become current since, and its pointer must stay.
    if (current_ == this) {
        current_ = nullptr;
    }
}

Runtime& Runtime::require() {
    if (current_ == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *current_;
}

void destroy(GameObject& object, float delay) {
    Runtime::require().destroyLater(object, delay);
}

void destroy(Component& component, float delay) {
    Runtime::require().destroyLater(component, delay);
}

void dontDestroyOnLoad(GameObject& object) {
    Scene& kept = Runtime::require().persistentScene();
    if (object.scene().kind() == SceneKind::Templates) {
        Debug::logError(object.describe() + " is a template: it cannot be kept across loads");
        return;
    }
    if (object.destroyPending()) {
        return; // being destroyed already: it goes as asked
    }
    // adopt() would unlink the parent too, but leaves the local pose untouched, so the world pose
    // has to be preserved here first.
    if (object.parent() != nullptr) {
        object.setParent(nullptr, true);
    }
    kept.adopt(object);
}

} // namespace eng
