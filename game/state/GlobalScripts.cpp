/*
 * Lists a blackboard's fields as name and value pairs and registers the reset with the engine's
 * statics. Each field passes through a readable overload, which turns it into one of the variant's
 * types.
 */
#include "game/state/GlobalScripts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

#include <string>

namespace {
const bool registered = eng::Statics::registerReset([] { GlobalScripts::resetToDefaults(); });

template <class T> GlobalScripts::FieldValue readable(const T& value, std::string&) {
    return value;
}
GlobalScripts::FieldValue readable(const GameState& state, std::string&) {
    return static_cast<int>(state);
}
GlobalScripts::FieldValue readable(const eng::Ref<eng::Transform>& ref, std::string& text) {
    const eng::Transform* target = ref.get();
    text = target != nullptr ? target->gameObject().path() : std::string();
    return std::string_view(text);
}
} // namespace

void GlobalScripts::forEachField(const std::function<void(std::string_view, FieldValue)>& visit) {
    forEachField(board, visit);
}

void GlobalScripts::forEachField(const Blackboard& record,
                                 const std::function<void(std::string_view, FieldValue)>& visit) {
    // One buffer serves the whole walk, so a path view given to the visitor holds only until the
    // next reference field; a visitor that keeps it must copy it.
    std::string text;
    Blackboard::forEach(record, [&](std::string_view name, const auto& field) {
        visit(name, readable(field, text));
    });
}
