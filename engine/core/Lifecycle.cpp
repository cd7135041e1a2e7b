/*
 * Takes each behaviour through awake, onEnable, start, onDisable and onDestroy, using flags on the
 * behaviour to record how far it has come. A flag changes before its hook is called, so a hook
 * that re-enters this code finds the step done, and one that throws still counts as run. Start is
 * queued with the Runtime instead of running straight from bringUp(). The subtree walks apply
 * these steps to whole object trees, parents before children.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace eng {

std::string describeFailure(std::exception_ptr error) {
    try {
        // Rethrowing is how standard C++ looks inside an exception_ptr, so `error` must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

void reportHookFailure(const Behaviour& behaviour, std::string_view hook,
                       std::exception_ptr error) {
    Debug::logError(std::string(behaviour.typeName()) + "." + std::string(hook) + " on '" +
                    behaviour.gameObject().path() + "' failed: " + describeFailure(error));
}

namespace {
// Templates never run hooks; anything else waits while a builder runs.
bool hooksSuspended(const GameObject& o) {
    if (o.scene().kind() == SceneKind::Templates) {
        return true;
    }
    Runtime* rt = o.scene().runtime();
    return rt != nullptr && rt->building();
}
} // namespace

void LifecycleAccess::bringUp(Behaviour& b) {
    GameObject& o = b.gameObject();
    // Leaving here changes no flag, so a later call can still run the hooks held back now.
    if (hooksSuspended(o) || b.destroyPending() || o.destroyPending() || !o.activeInHierarchy()) {
        return;
    }
    if (!b.awoken_) {
        b.awoken_ = true;
        guarded(b, "awake", [&] { b.awake(); });
    }
    // Checked afresh, since awake() may have disabled the behaviour, deactivated its object or
    // already enabled it through a nested call.
    if (b.enabled_ && !b.enableHookRan_ && o.activeInHierarchy()) {
        b.enableHookRan_ = true;
        refreshReady(b);
        guarded(b, "onEnable", [&] { b.onEnable(); });
        // started_ survives a disable, so enabling again queues no second start; startQueued_ does
        // the same while the first is still waiting.
        if (!b.started_ && !b.startQueued_) {
            if (Runtime* rt = o.scene().runtime()) {
                b.startQueued_ = true;
                rt->queueStart(b);
            }
        }
    }
}

void LifecycleAccess::bringDown(Behaviour& b) {
    if (!b.enableHookRan_) {
        return;
    }
    b.enableHookRan_ = false;
    refreshReady(b);
    guarded(b, "onDisable", [&] { b.onDisable(); });
}

void LifecycleAccess::runStart(Behaviour& b) {
    // The behaviour may have been disabled or marked for destruction while it waited in the queue.
    if (b.started_ || !b.enableHookRan_ || b.destroyPending() || b.gameObject().destroyPending()) {
        return;
    }
    b.started_ = true;
    refreshReady(b);
    guarded(b, "start", [&] { b.start(); });
}

void LifecycleAccess::refreshReady(Behaviour& b) {
    b.readyForFrame_ =
        b.started_ && b.enableHookRan_ && !b.destroyPending() && !b.gameObject().destroyPending();
}

// The walks below go by index: a hook may add components or children to the
// very object being walked, which moves its lists. A child that leaves its
// parent during its own visit (kept across loads, moved elsewhere) leaves its
// place to the next sibling, which is then visited in turn.
namespace {
template <class Visit> void forEachChild(std::vector<GameObject*>& children, Visit visit) {
    for (std::size_t i = 0; i < children.size();) {
        GameObject* child = children[i];
        visit(*child);
        if (i < children.size() && children[i] == child) {
            ++i;
        }
    }
}
} // namespace

void LifecycleAccess::subtreeActivated(GameObject& root) {
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = componentCast<Behaviour>(root.components_[i].get())) {
            bringUp(*b);
        }
    }
    forEachChild(root.children_, [](GameObject& child) {
        if (child.activeInHierarchy_) {
            subtreeActivated(child);
        }
    });
}

void LifecycleAccess::subtreeDeactivated(GameObject& root) {
    Runtime* rt = root.scene().runtime();
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = componentCast<Behaviour>(root.components_[i].get())) {
            bringDown(*b);
            // Routines stop even when bringDown() had nothing to do. Timed calls are not cancelled
            // here, unlike in tearDown().
            if (rt != nullptr) {
                rt->stopRoutines(*b);
            }
        }
    }
    forEachChild(root.children_, [](GameObject& child) {
        // Tests activeSelf_ because activeInHierarchy_ may already be cleared by now. A child that
        // is off by itself was inactive before, so its subtree has nothing to bring down.
        if (child.activeSelf_) {
            subtreeDeactivated(child);
        }
    });
}

void LifecycleAccess::tearDown(Component& component) {
    auto* b = componentCast<Behaviour>(&component);
    if (b == nullptr) {
        return;
    }
    bringDown(*b);
    if (Runtime* rt = component.gameObject().scene().runtime()) {
        rt->stopRoutines(*b);
        rt->cancelCalls(*b, {});
    }
    // A behaviour that never awoke gets no onDestroy(), and clearing the flag first keeps a second
    // tearDown() from running it again.
    if (b->awoken_) {
        b->awoken_ = false;
        guarded(*b, "onDestroy", [&] { b->onDestroy(); });
    }
}

void LifecycleAccess::tearDown(GameObject& root) {
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        tearDown(*root.components_[i]);
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        tearDown(*root.children_[i]);
    }
}

void LifecycleAccess::markDestroyPending(GameObject& root) {
    // Set before refreshReady(), which reads it. Descendants are marked one by one because the
    // checks look only at an object's own flag, not at its ancestors'.
    root.destroyPending_ = true;
    for (const auto& component : root.components_) {
        if (auto* b = componentCast<Behaviour>(component.get())) {
            refreshReady(*b);
        }
    }
    for (GameObject* child : root.children_) {
        markDestroyPending(*child);
    }
}

void LifecycleAccess::markDestroyPending(Component& component) {
    component.destroyPending_ = true;
    if (auto* b = componentCast<Behaviour>(&component)) {
        refreshReady(*b);
    }
}

} // namespace eng
