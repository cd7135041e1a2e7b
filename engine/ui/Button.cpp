/*
 * Checks wiring when it is made and dispatches it on a click. Both bind forms end in the by-name
 * one, which tries the arguments against the target's operations before it stores anything, so a
 * refused binding leaves the list unchanged. A click resolves each target afresh, since the
 * behaviour may have gone in the meantime.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/log/Log.h"

#include <span>
#include <string>
#include <string_view>

namespace eng {

namespace {
// An empty result means a match. Several operations may share the name, and one that accepts the
// arguments is enough; if none does, the message carries the complaint of the last one tried.
std::string bindingMismatch(const Behaviour& target, std::string_view operation,
                            std::span<const Value> args) {
    const std::string name = std::string(target.typeName()) + "." + std::string(operation);
    if (!target.operations().has(operation)) {
        return std::string(target.typeName()) + " has no operation \"" + std::string(operation) +
               "\"";
    }
    std::string problem;
    for (const Operation& op : target.operations().all()) {
        if (op.name == operation) {
            problem = op.checkArguments(args);
            if (problem.empty()) {
                return {};
            }
        }
    }
    return name + " " + problem;
}
} // namespace

// The typed bind needs this before the by-name check, which would accept a same-named operation of
// an unrelated class.
void Button::requireOwner(bool owns, const Behaviour& target, std::string_view operation) const {
    if (!owns) {
        throw BadBinding("button '" + gameObject().path() + "': \"" + std::string(operation) +
                         "\" is not an operation of " + std::string(target.typeName()));
    }
}

void Button::bind(Behaviour& target, std::string operation, std::vector<Value> args) {
    if (const std::string problem = bindingMismatch(target, operation, args); !problem.empty()) {
        throw BadBinding("button '" + gameObject().path() + "': " + problem);
    }
    bindings_.push_back(Binding{Ref<Behaviour>(target), std::move(operation), std::move(args)});
}

void Button::addListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

bool Button::click() {
    if (!canBeClicked()) {
        return false;
    }
    for (const Binding& binding : bindings_) {
        Behaviour* target = binding.target.get();
        // A lost target costs only its own call: the remaining bindings and the listeners still
        // get their turn.
        if (target == nullptr) {
            Debug::logError("Button '" + gameObject().path() + "': the behaviour wired to " +
                            binding.operation + " is missing");
            continue;
        }
        guarded(*target, binding.operation, [&] {
            if (!target->call(binding.operation, binding.args)) {
                Debug::logError("Button '" + gameObject().path() +
                                "': " + std::string(target->typeName()) + " has no operation " +
                                binding.operation);
            }
        });
    }
    for (const auto& listener : listeners_) {
        guarded(*this, "onClick", listener);
    }
    // True means the button was clickable, even if a target was missing.
    return true;
}

} // namespace eng
