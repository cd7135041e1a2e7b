#pragma once
// A scripted component: the engine calls its hooks (created, enabled, before
// the first frame, every frame, physics step, after update, GUI pass,
// contacts, disabled, destroyed, quit), and it can schedule timed calls by
// operation name and run waiting routines.
#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace eng {

class Collider;
class Collision;

// The hooks the frame loop runs over every behaviour. Each scene keeps one
// dispatch list per kind, holding only the behaviours whose class overrides it.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
inline constexpr int frameHookKinds = 4;
using FrameHookMask = std::uint8_t;
inline constexpr FrameHookMask allFrameHooks = (1u << frameHookKinds) - 1;
constexpr FrameHookMask bitOf(FrameHook hook) {
    return static_cast<FrameHookMask>(1u << static_cast<unsigned>(hook));
}

// The contact hooks, dispatched (like the frame hooks) only to behaviours
// whose class overrides them.
enum class ContactHook : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};
inline constexpr int contactHookKinds = 6;
using ContactHookMask = std::uint8_t;
inline constexpr ContactHookMask allContactHooks = (1u << contactHookKinds) - 1;
constexpr ContactHookMask bitOf(ContactHook hook) {
    return static_cast<ContactHookMask>(1u << static_cast<unsigned>(hook));
}

class Behaviour : public Component {
public:
    using ComponentSelf = Behaviour;
    using ComponentParent = Component;

    Behaviour() = default;
    // A copy keeps the enabled flag and field values but none of the lifecycle.
    Behaviour(const Behaviour& other)
        : Component(other), enabled_(other.enabled_), frameHooks_(other.frameHooks_),
          contactHooks_(other.contactHooks_) {}
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Hooks, overridden as needed (and public: the engine reads at
    // addComponent which frame hooks a class overrides).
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

    // The same, checked by the compiler: invoke<&GameManager1::OnSuccess>(5.0f).
    template <auto Method> void invoke(float delay) { invokeRepeating<Method>(delay, 0.0f); }
    template <auto Method> void invokeRepeating(float firstDelay, float every) {
        static_assert(detail::MethodTraits<Method>::arity == 0, "timed calls take no arguments");
        using Owner = typename detail::MethodTraits<Method>::Class;
        static_assert(std::is_base_of_v<Behaviour, Owner>, "timed calls run behaviours' members");
        scheduleOwn(dynamic_cast<Owner*>(this) != nullptr, operationOf<Method>, firstDelay, every);
    }
    template <auto Method> void cancelInvoke() { cancelInvoke(operationName<Method>()); }
    template <auto Method> bool isInvoking() const { return isInvoking(operationName<Method>()); }

    // Routines stop when this behaviour is destroyed or its object deactivated.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool started() const { return started_; }
    // The frame hooks this behaviour's class overrides.
    FrameHookMask frameHooks() const { return frameHooks_; }
    // The contact hooks this behaviour's class overrides.
    ContactHookMask contactHooks() const { return contactHooks_; }

private:
    friend class LifecycleAccess;
    friend class GameObject; // notes the frame hooks of what it adds
    // Schedules `op`, which must be a member of this behaviour's class.
    void scheduleOwn(bool ownMember, const Operation& op, float firstDelay, float every);

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableHookRan_ = false; // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    // Started, enabled and not being destroyed: its frame hooks run. Kept
    // here so a frame reads nothing but the behaviour itself.
    bool readyForFrame_ = false;
    FrameHookMask frameHooks_ = allFrameHooks;
    ContactHookMask contactHooks_ = allContactHooks;
};

namespace detail {
template <auto Hook> constexpr bool overridesBehaviour() {
    return !std::is_same_v<typename MethodTraits<Hook>::Class, Behaviour>;
}
} // namespace detail

// The frame hooks class T overrides, read at compile time: &T::update names
// Behaviour's own member unless T or a base between overrides it.
template <class T> constexpr FrameHookMask frameHooksOf() {
    FrameHookMask mask = 0;
    auto note = [&mask](bool overridden, FrameHook hook) {
        if (overridden) {
            mask |= bitOf(hook);
        }
    };
    note(detail::overridesBehaviour<&T::fixedUpdate>(), FrameHook::FixedUpdate);
    note(detail::overridesBehaviour<&T::update>(), FrameHook::Update);
    note(detail::overridesBehaviour<&T::lateUpdate>(), FrameHook::LateUpdate);
    note(detail::overridesBehaviour<&T::onGUI>(), FrameHook::OnGUI);
    return mask;
}

// The contact hooks class T overrides, read the same way.
template <class T> constexpr ContactHookMask contactHooksOf() {
    ContactHookMask mask = 0;
    auto note = [&mask](bool overridden, ContactHook hook) {
        if (overridden) {
            mask |= bitOf(hook);
        }
    };
    note(detail::overridesBehaviour<&T::onTriggerEnter>(), ContactHook::TriggerEnter);
    note(detail::overridesBehaviour<&T::onTriggerStay>(), ContactHook::TriggerStay);
    note(detail::overridesBehaviour<&T::onTriggerExit>(), ContactHook::TriggerExit);
    note(detail::overridesBehaviour<&T::onCollisionEnter>(), ContactHook::CollisionEnter);
    note(detail::overridesBehaviour<&T::onCollisionStay>(), ContactHook::CollisionStay);
    note(detail::overridesBehaviour<&T::onCollisionExit>(), ContactHook::CollisionExit);
    return mask;
}

// Gives a behaviour class its name and copy:  class GameManager1 : public
// eng::BehaviourOf<GameManager1>
template <class Derived> using BehaviourOf = ComponentOf<Derived, Behaviour>;

} // namespace eng
