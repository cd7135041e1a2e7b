#pragma once
// What the area spawners share: the template they copy, found by name in the
// engine's template store, and the count of live objects carrying a tag.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TemplateStore.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The template of that name, or nullptr when the store has none.
inline const eng::GameObject* findSpawnTemplate(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    return eng::Runtime::require().templates().find(name);
}

// Active objects with the tag, kept and loaded scenes alike.
inline std::size_t countTagged(std::string_view tag) {
    return eng::GameObject::findGameObjectsWithTag(tag).size();
}

// An area spawner's start: its marker's renderer hidden, its template
// looked up and a negative radius reported. The tag it counts by, or nullopt
// (reported) when `templateName` names no template.
template <class Spawner>
std::optional<std::string> startAreaSpawner(Spawner& spawner, const std::string& templateName,
                                            std::string_view whereCopiesGoWhenBelowZero) {
    if (auto* renderer = spawner.template getComponent<eng::MeshRenderer>()) {
        renderer->enabled = false;
    }
    const eng::GameObject* original = findSpawnTemplate(templateName);
    if (original == nullptr) {
        eng::Debug::logError(spawner.location() + ": Objectman '" + templateName +
                             "' is not a template; nothing is spawned");
        return std::nullopt;
    }
    if (spawner.radiun < 0) {
        eng::Debug::logError(spawner.location() + ": radiun " + std::to_string(spawner.radiun) +
                             " is below 0; " + std::string(whereCopiesGoWhenBelowZero));
    }
    return original->tag;
}
