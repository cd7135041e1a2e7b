#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/log/Log.h"

namespace eng {

void Button::bind(Behaviour& target, std::string operation, std::vector<Value> args) {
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
    return true;
}

} // namespace eng
