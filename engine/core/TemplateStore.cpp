/*
 * Builds each template once in a private scene and files its root under its name. The free
 * instantiate functions look the name up through the current runtime, then let the destination
 * scene make the copy, so the stored tree serves only as a source. Entries point at objects owned
 * by the private scene, which keep their addresses as more are added.
 */
#include "engine/core/TemplateStore.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace eng {

TemplateStore::TemplateStore(Runtime* runtime)
    : scene_(runtime, "Templates", -1, SceneKind::Templates) {}

const GameObject& TemplateStore::add(std::string name, const Builder& build) {
    if (name.empty()) {
        throw std::invalid_argument("a template needs a name");
    }
    if (find(name) != nullptr) {
        throw std::invalid_argument("template \"" + name + "\" is already registered");
    }
    // The name is copied here because the error message and the final entry still need it.
    GameObject& root = scene_.createObject(name);
    try {
        build(root);
    } catch (...) {
        // Marking and removing at once frees the half-built tree. The name was never entered in
        // the list, so it can be registered again.
        LifecycleAccess::markDestroyPending(root);
        scene_.removeDestroyed();
        throw std::runtime_error("template \"" + name + "\" failed to build: " +
                                 describeFailure(std::current_exception()));
    }
    // Entered only after a successful build, so a builder that looks up its own name finds
    // nothing.
    templates_.emplace_back(std::move(name), &root);
    return root;
}

const GameObject* TemplateStore::find(std::string_view name) const {
    auto it = std::find_if(templates_.begin(), templates_.end(),
                           [name](const auto& entry) { return entry.first == name; });
    return it != templates_.end() ? it->second : nullptr;
}

const GameObject& TemplateStore::get(std::string_view name) const {
    if (const GameObject* found = find(name)) {
        return *found;
    }
    throw std::out_of_range("no template named \"" + std::string(name) + "\"");
}

// Names come in registration order.
std::vector<std::string> TemplateStore::names() const {
    std::vector<std::string> out;
    for (const auto& entry : templates_) {
        out.push_back(entry.first);
    }
    return out;
}

namespace {
Scene& loadedSceneFor(std::string_view templateName) {
    Scene* scene = Runtime::require().activeScene();
    if (scene == nullptr) {
        throw std::logic_error("no scene is loaded to make \"" + std::string(templateName) +
                               "\" in");
    }
    return *scene;
}
} // namespace

GameObject& instantiate(std::string_view templateName) {
    // The template is looked up before the scene, so an unknown name is reported even when no
    // scene is loaded.
    const GameObject& original = Runtime::require().templates().get(templateName);
    return loadedSceneFor(templateName).instantiate(original);
}

GameObject& instantiate(std::string_view templateName, Vec3 position, Quat rotation) {
    const GameObject& original = Runtime::require().templates().get(templateName);
    return loadedSceneFor(templateName).instantiate(original, position, rotation);
}

GameObject& instantiate(std::string_view templateName, GameObject& parent) {
    const GameObject& original = Runtime::require().templates().get(templateName);
    // Needs no loaded scene: a parent in the persistent scene gets its copy there.
    return parent.scene().instantiate(original, &parent);
}

} // namespace eng
