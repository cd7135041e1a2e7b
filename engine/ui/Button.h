#pragma once
// A retained UI button. A click reaches its wired operations, then its
// listeners, only while the button is interactable and its object active.
// A click plays nothing by itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Operations.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Button final : public BehaviourOf<Button> {
public:
    bool interactable = true;

    // Scene wiring: a public operation of a behaviour, with fixed arguments.
    void bind(Behaviour& target, std::string operation, std::vector<Value> args = {});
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
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

} // namespace eng
