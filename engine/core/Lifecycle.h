#pragma once
// Runs behaviours' hooks as objects come and go. A failing hook is logged as
// an error naming the behaviour and hook; the frame goes on.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <string>
#include <string_view>

namespace eng {

// The message of a caught failure: what() of a std::exception, else "unknown failure".
std::string describeFailure(std::exception_ptr error);
void reportHookFailure(const Behaviour& behaviour, std::string_view hook, std::exception_ptr error);

template <class F> void guarded(Behaviour& behaviour, std::string_view hook, F&& body) {
    try {
        body();
    } catch (...) {
        reportHookFailure(behaviour, hook, std::current_exception());
    }
}

class LifecycleAccess {
public:
    // Created (once) then enabled, when the behaviour's object is active.
    static void bringUp(Behaviour& b);
    // Disabled, if enabled had run.
    static void bringDown(Behaviour& b);
    static void runStart(Behaviour& b);
    static bool readyForFrame(const Behaviour& b) { return b.readyForFrame_; }
    static bool awoken(const Behaviour& b) { return b.awoken_; }
    static void clearStartQueued(Behaviour& b) { b.startQueued_ = false; }

    // The hooks of a whole subtree that just became active or inactive.
    static void subtreeActivated(GameObject& root);
    static void subtreeDeactivated(GameObject& root);
    // Disabled then destroyed hooks of everything under `root`, for removal.
    static void tearDown(GameObject& root);
    static void tearDown(Component& component);

    static void markDestroyPending(GameObject& root);
    static void markDestroyPending(Component& component);
    static void setOwner(Component& component, GameObject& owner) { component.owner_ = &owner; }

private:
    // Follows every change of what readyForFrame() depends on.
    static void refreshReady(Behaviour& b);
};

} // namespace eng
