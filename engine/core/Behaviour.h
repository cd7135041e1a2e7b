#pragma once
// A scripted component: the engine calls its hooks (created, enabled, before
// the first frame, every frame, physics step, after update, GUI pass,
// contacts, disabled, destroyed, quit), and it can schedule timed calls by
// operation name and run waiting routines.
#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Routine.h"

#include <span>
#include <string_view>

namespace eng {

class Collider;
class Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy keeps the enabled flag and field values but none of the lifecycle.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Hooks, overridden as needed.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onCollisionStay(Collision&) {}
    virtual void onCollisionExit(Collision&) {}

    // The operations that may be called by name; none unless a class lists some.
    virtual const Operations& operations() const;
    // Calls a named operation now; false when the class has none by that name
    // and arity. Argument mismatches throw BadArgument.
    bool call(std::string_view name, std::span<const Value> args = {});

    // Timed calls in scaled time. They survive deactivation and disabling and
    // end only with the behaviour. Each call schedules one more run.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float firstDelay, float every);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    // Routines stop when this behaviour is destroyed or its object deactivated.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool started() const { return started_; }

private:
    friend class LifecycleAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableHookRan_ = false; // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
};

// Gives a behaviour class its name and copy:  class GameManager1 : public
// eng::BehaviourOf<GameManager1>
template <class Derived> using BehaviourOf = ComponentOf<Derived, Behaviour>;

} // namespace eng
