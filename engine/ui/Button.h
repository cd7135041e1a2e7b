#pragma once
// A retained UI button. A click reaches its wired operations, then its
// listeners, only while the button is interactable and its object active.
// A click plays nothing by itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Operations.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class BadBinding : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Button final : public BehaviourOf<Button> {
public:
    bool interactable = true;

    // Scene wiring: a public operation of a behaviour, with fixed arguments.
    // Throws BadBinding, naming this button's path, when the target has no
    // operation of that name that takes these arguments, so a misspelt
    // binding fails the build of its scene instead of a click.
    void bind(Behaviour& target, std::string operation, std::vector<Value> args = {});
    // The same, with the operation checked by the compiler:
    // button.bind<&GameManager1::StartGame>(manager).
    template <auto Method> void bind(Behaviour& target, std::vector<Value> args = {}) {
        using Owner = typename detail::MethodTraits<Method>::Class;
        requireOwner(dynamic_cast<Owner*>(&target) != nullptr, target, operationName<Method>());
        bind(target, std::string(operationName<Method>()), std::move(args));
    }
    void addListener(std::function<void()> listener);
    void removeAllListeners() { listeners_.clear(); }

    bool canBeClicked() const { return interactable && isActiveAndEnabled(); }
    // Returns false (and does nothing) when the button cannot be clicked.
    bool click();

    struct Binding {
        Ref<Behaviour> target;
        std::string operation;
        std::vector<Value> args;
    };
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    void requireOwner(bool owns, const Behaviour& target, std::string_view operation) const;

    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

} // namespace eng
