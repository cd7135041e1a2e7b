#pragma once
// The frame loop. One frame runs, in order: the pending scene load, the start
// hooks due, physics steps, the start hooks due again, every-frame hooks,
// routines, posted tasks, timed calls, the navigation crowd's move,
// after-update hooks, GUI passes (each with its own draw list), and the end
// of frame (destroys, input reset, preference saves, quit). The very first
// frame builds the startup objects before anything else.
//
// Every phase runs over the persistent scene's objects first, then the loaded
// scene's, each in scene order; so do finds, destroys at the end of a frame
// and the quit hooks. A frame hook (physics step, every frame, after update,
// GUI) runs only for behaviours whose class overrides it.
//
// Each physics step runs the physics-step hooks, then steps the physics world
// and sends the contact hooks (see PhysicsWorld). Each load gets a fresh
// physics world, which the kept objects' colliders join. The engine owns its
// physics world and its navigation (mesh and crowd, see Navigation) and binds
// both while it lives.
//
// A load destroys the loaded scene's objects only. What is kept stays as it
// was: no hooks run for it, its routines and timed calls go on, its pending
// starts and delayed destroys stay due, and handles to it stay valid. Quit
// runs every quit hook, then tears down the loaded scene and then the kept
// objects (disabled, destroyed); the engine's teardown does the same for
// whatever is left. Templates (see TemplateStore) never run hooks and are
// dropped, hookless, with the engine.
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateStore.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Preferences;

struct EngineSettings {
    float realStep = 1.0f / 60.0f; // headless runs step real time by this much a frame
    int guiPassesPerFrame = 2;     // layout and repaint
    int maxPhysicsStepsPerFrame = 8;
    std::uint64_t seed = Random::defaultSeed;
    // A scene whose builder throws is dropped before any of it comes to life
    // and the engine stops (running() turns false) in that frame, rather than
    // running what the builder made before it failed.
    bool stopOnFailedBuild = false;
};

// A scene whose builder threw: its name and why.
struct FailedBuild {
    std::string scene;
    std::string problem;
};

class Engine final : public Runtime {
public:
    // Makes objects straight into the persistent scene.
    using StartupBuilder = std::function<void(Scene& persistent)>;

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
    // The last scene whose builder threw, if any (logged as an error either way).
    const std::optional<FailedBuild>& failedBuild() const { return failedBuild_; }

    // Adds a builder of objects kept across loads, run once at the start of the
    // first frame, before any scene loads; their hooks then run as any
    // object's. Builders run in the order added; a failing one is logged and
    // the rest run. Adding one after the first frame throws std::logic_error.
    void onStartup(StartupBuilder build);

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
    PhysicsWorld& physics() { return physics_; }
    NavSystem& navigation() { return navigation_; }
    int guiPass() const { return guiPass_; }

    // Runtime. Tools walk activeScene() (may be absent) and persistentScene().
    Scene* activeScene() override { return scene_.get(); }
    Scene& persistentScene() override { return persistent_; }
    TemplateStore& templates() override { return templates_; }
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
    void resumeRoutines();
    void runPosted();
    void runTimedCalls();
    void moveNavigationCrowd();
    void runAfterUpdate();
    void runGuiPasses();
    void endFrame();

    // The scenes every phase visits, kept objects first; the loaded one may be absent.
    std::array<Scene*, 2> liveScenes() { return {&persistent_, scene_.get()}; }
    template <class Hook> void forEachReady(FrameHook kind, Hook hook);
    void buildStartupObjects();
    void buildScene(int buildIndex);
    void dropFailedScene();
    void activateBuiltObjects();
    void unloadScene();
    void tearDownKeptObjects();
    void tearDownAll(Scene& scene);
    void forgetTheDestroyed();
    void destroyDue();
    void destroyDelayedDue();
    void tearDownDestroyed(Scene& scene);
    void quitNow();
    bool refusedForTemplate(const GameObject& object, std::string_view refused);

    EngineSettings settings_;
    TimeState time_;
    InputState input_;
    ApplicationState application_;
    std::unique_ptr<Preferences> ownPrefs_;
    Preferences* prefs_;
    SceneLoader loader_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    // Before the scenes: their colliders and agents leave these as they are torn down.
    PhysicsWorld physics_;
    NavSystem navigation_;
    std::unique_ptr<Scene> scene_;
    Scene persistent_;
    TemplateStore templates_;
    std::vector<StartupBuilder> startup_;
    bool startedUp_ = false;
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
    std::optional<FailedBuild> failedBuild_;
    double physicsLag_ = 0.0;
    int guiPass_ = 0;
};

} // namespace eng
