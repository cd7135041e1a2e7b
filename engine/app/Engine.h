#pragma once
// The frame loop. One frame runs, in order: the pending scene load, physics
// steps, every-frame hooks, routines then timed calls, after-update hooks,
// GUI passes, and the end of frame (destroys, input reset, preference saves,
// quit).
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Preferences;

struct EngineSettings {
    float realStep = 1.0f / 60.0f; // headless runs step real time by this much a frame
    int guiPassesPerFrame = 2;     // layout and repaint
    int maxPhysicsStepsPerFrame = 8;
    std::uint64_t seed = Random::defaultSeed;
};

class Engine final : public Runtime {
public:
    // Without a store of its own the engine keeps preferences in memory.
    explicit Engine(SceneRegistry scenes, EngineSettings settings = {},
                    Preferences* prefs = nullptr);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void frame();
    void runFrames(int count);
    // Whole frames until this much real time has passed.
    void runFor(double realSeconds);
    bool running() const { return running_; }
    // Called once as a quit begins, after the quit hooks and before the scene
    // is torn down: the headless runner records its final state here.
    void setQuitObserver(std::function<void()> observer) { quitObserver_ = std::move(observer); }

    // Requests a load that lands at the start of the next frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);

    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    ApplicationState& application() { return application_; }
    Preferences& prefs() { return *prefs_; }
    const SceneRegistry& scenes() const { return loader_.registry(); }
    EngineSettings& settings() { return settings_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    int guiPass() const { return guiPass_; }

    // Runtime
    Scene* activeScene() override { return scene_.get(); }
    bool building() const override { return building_; }
    std::uint64_t frameCount() const override { return time_.frameCount; }
    void queueStart(Behaviour& behaviour) override;
    void destroyLater(GameObject& object, float delay) override;
    void destroyLater(Component& component, float delay) override;
    void scheduleCall(Behaviour& target, const Operation& op, float delay, float every) override;
    void cancelCalls(const Behaviour& target, std::string_view operation) override;
    bool hasPendingCall(const Behaviour& target, std::string_view operation) const override;
    void startRoutine(Behaviour& owner, Routine routine) override;
    void stopRoutines(const Behaviour& owner) override;
    void post(std::function<void()> task) override;

private:
    void advanceTime();
    void completeSceneLoad();
    void runStarts();
    void runPhysicsSteps();
    void runEveryFrame();
    void runRoutinesAndTimedCalls();
    void runPosted();
    void runAfterUpdate();
    void runGuiPasses();
    void endFrame();

    template <class Hook> void forEachReady(Hook hook);
    void unloadScene();
    void buildScene(int buildIndex);
    void destroyDue();
    void quitNow();

    EngineSettings settings_;
    TimeState time_;
    InputState input_;
    ApplicationState application_;
    std::unique_ptr<Preferences> ownPrefs_;
    Preferences* prefs_;
    SceneLoader loader_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::unique_ptr<Scene> scene_;
    std::vector<Ref<Behaviour>> startQueue_;
    struct Delayed {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<Delayed> delayed_;
    struct Posted {
        std::function<void()> task;
        std::uint64_t frame;
    };
    std::vector<Posted> posted_;
    std::vector<Posted> runningPosted_;
    bool destroyPending_ = false;
    bool building_ = false;
    bool running_ = true;
    std::function<void()> quitObserver_;
    double physicsLag_ = 0.0;
    int guiPass_ = 0;
};

} // namespace eng
