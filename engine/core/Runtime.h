#pragma once
// What scene objects need from the running engine: the loaded and persistent
// scenes, the templates, the lifecycle queues, timed calls and routines. The engine implements it;
// the static helpers (finds, timed calls, destroy) reach it through current().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {

class Behaviour;
class GameObject;
class Component;
class Scene;
class Routine;
class TemplateStore;
struct Operation;

class Runtime {
public:
    virtual ~Runtime();

    static Runtime* current() { return current_; }
    static Runtime& require();

    virtual Scene* activeScene() = 0;
    // The objects kept across loads.
    virtual Scene& persistentScene() = 0;
    virtual TemplateStore& templates() = 0;
    // True while a scene builder runs: hooks wait until the scene is complete.
    virtual bool building() const = 0;
    virtual std::uint64_t frameCount() const = 0;

    virtual void queueStart(Behaviour& behaviour) = 0;
    virtual void destroyLater(GameObject& object, float delay) = 0;
    virtual void destroyLater(Component& component, float delay) = 0;

    virtual void scheduleCall(Behaviour& target, const Operation& op, float delay, float every) = 0;
    virtual void cancelCalls(const Behaviour& target, std::string_view operation) = 0;
    virtual bool hasPendingCall(const Behaviour& target, std::string_view operation) const = 0;

    virtual void startRoutine(Behaviour& owner, Routine routine) = 0;
    virtual void stopRoutines(const Behaviour& owner) = 0;

    // Runs `task` on the main thread at the next frame's timed-call turn: how
    // packages deliver the answers of their asynchronous requests.
    virtual void post(std::function<void()> task) = 0;

protected:
    static void makeCurrent(Runtime* runtime) { current_ = runtime; }

private:
    static Runtime* current_;
};

// Destroys an object or component at the end of this frame, or after a
// delay in scaled seconds. Until then it stays usable.
void destroy(GameObject& object, float delay = 0.0f);
void destroy(Component& component, float delay = 0.0f);

// Keeps an object and its subtree across scene loads, in the persistent scene.
// A child is first detached from its parent, keeping its world pose.
void dontDestroyOnLoad(GameObject& object);

} // namespace eng
