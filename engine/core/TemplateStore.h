#pragma once
// Object trees kept by name for spawners to copy: each is built once, into a
// scene of its own whose hooks never run and that no find or load sees, and
// lasts as long as the engine. A copy lands in a live scene and behaves like
// any object made there. References inside a template point at the copy in
// each copy; references out of it are copied as they are, and read absent
// once their targets go with a load.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Runtime;

class TemplateStore {
public:
    // Fills the template's root object (named after the template): components,
    // field values, children made with root.scene().createObject(name, &root).
    using Builder = std::function<void(GameObject& root)>;

    explicit TemplateStore(Runtime* runtime);

    // Builds the template at once. An empty or taken name throws
    // std::invalid_argument; a builder that throws leaves no template behind
    // and the failure is rethrown as std::runtime_error naming the template.
    const GameObject& add(std::string name, const Builder& build);
    // nullptr for a name no template has.
    const GameObject* find(std::string_view name) const;
    // Throws std::out_of_range naming the template when there is none.
    const GameObject& get(std::string_view name) const;
    std::vector<std::string> names() const;
    // The templates' own scene, for tools that list them.
    Scene& scene() { return scene_; }

private:
    Scene scene_;
    std::vector<std::pair<std::string, GameObject*>> templates_;
};

// A copy of the named template: in the loaded scene, at a pose, or under a
// parent (in the parent's scene). Its created and enabled hooks run before this
// returns, as for Scene::instantiate. An unknown name throws std::out_of_range;
// no loaded scene, std::logic_error.
GameObject& instantiate(std::string_view templateName);
GameObject& instantiate(std::string_view templateName, Vec3 position, Quat rotation);
GameObject& instantiate(std::string_view templateName, GameObject& parent);

} // namespace eng
