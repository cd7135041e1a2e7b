/*
 * Drives the game one frame at a time and owns what a frame touches: time, input, physics,
 * navigation, scenes and the queues of deferred work. Hooks rarely change things on the spot.
 * Starts, destroys, posted tasks, timed calls and scene loads are recorded and carried out in
 * their own phase of frame(), so the order of the phases decides what each hook sees. Builders run
 * with building_ set, and activateBuiltObjects then brings their objects to life together. Work
 * queued for an object is held by handle, so an entry whose object has gone is skipped or purged.
 */
#include "engine/app/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/gui/GUI.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

// Points the static access classes at this engine's own members, so builders and hooks reach its
// state without being handed the engine. A null `prefs` is replaced by a store the engine owns,
// and prefs_ is therefore valid from here on.
Engine::Engine(SceneRegistry scenes, EngineSettings settings, Preferences* prefs)
    : settings_(settings), prefs_(prefs), loader_(std::move(scenes)),
      persistent_(this, "Persistent", -1, SceneKind::Persistent), templates_(this) {
    if (prefs_ == nullptr) {
        ownPrefs_ = std::make_unique<Preferences>();
        prefs_ = ownPrefs_.get();
    }
    makeCurrent(this);
    Time::bind(&time_);
    Input::bind(&input_);
    Application::bind(&application_);
    SceneManager::bind(&loader_);
    PlayerPrefs::install(prefs_);
    PhysicsWorld::bind(&physics_);
    NavSystem::bind(&navigation_);
    Random::seed(settings_.seed);
    // The clock captures `this`, which is why the destructor has to clear it.
    Debug::sink().setClock([this] { return std::pair{time_.frameCount, time_.time}; });
    startQueue_.reserve(256);
    delayed_.reserve(64);
}

// Objects are torn down while time, input, preferences and the rest are still bound, because the
// hooks that run may use them. After a quit both calls find nothing left to tear down. Physics,
// navigation and the runtime are unbound only if they still point at this engine.
Engine::~Engine() {
    unloadScene();
    tearDownKeptObjects();
    if (PhysicsWorld::current() == &physics_) {
        PhysicsWorld::bind(nullptr);
    }
    if (NavSystem::current() == &navigation_) {
        NavSystem::bind(nullptr);
    }
    Debug::sink().setClock({});
    PlayerPrefs::install(nullptr);
    SceneManager::bind(nullptr);
    Application::bind(nullptr);
    Input::bind(nullptr);
    Time::bind(nullptr);
    if (Runtime::current() == this) {
        makeCurrent(nullptr);
    }
}

// Time moves first, so every later phase of the frame sees the same frameCount and time.
void Engine::frame() {
    if (!running_) {
        return;
    }
    advanceTime();
    buildStartupObjects();
    completeSceneLoad();
    if (!running_) {
        return; // a scene failed to build and the engine stops on that
    }
    runStarts();
    runPhysicsSteps();
    // Behaviours queued by physics-step or contact hooks get their start here, before the
    // every-frame hooks of this same frame.
    runStarts();
    runEveryFrame();
    resumeRoutines();
    runPosted();
    runTimedCalls();
    moveNavigationCrowd();
    runAfterUpdate();
    runGuiPasses();
    endFrame();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && running_; ++i) {
        frame();
    }
}

// The small slack keeps rounding from costing an extra frame: at a real step of 1/60, runFor(0.05)
// takes 3 frames even if the sum lands a hair short. realStep must be above zero for the mark to
// be reached.
void Engine::runFor(double realSeconds) {
    const double until = time_.unscaledTime + realSeconds - 1e-9;
    while (running_ && time_.unscaledTime < until) {
        frame();
    }
}

void Engine::onStartup(StartupBuilder build) {
    if (startedUp_) {
        throw std::logic_error("startup objects are built on the first frame, which has run");
    }
    startup_.push_back(std::move(build));
}

void Engine::loadScene(std::string_view name) {
    loader_.request(loader_.resolve(name), frameCount());
}

void Engine::loadScene(int buildIndex) {
    loader_.request(buildIndex, frameCount());
}

// --- phases -----------------------------------------------------------------

void Engine::advanceTime() {
    // A timeScale of 0.5 with a real step of 1/60 moves time by 1/120 and unscaledTime by 1/60. At
    // timeScale 0 the scaled time stands still, but unscaledTime and frameCount go on.
    const float real = std::min(settings_.realStep, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::completeSceneLoad() {
    if (auto index = loader_.due(time_.frameCount)) {
        // Settled first: a load that the new scene's hooks ask for is the next one.
        loader_.completed();
        // The old scene goes before beginScene, so its exit contacts are still sent from the
        // physics world it lived in.
        unloadScene();
        physics_.beginScene();
        buildScene(*index);
    }
}

void Engine::runStarts() {
    // Indexed on purpose: a start hook may create behaviours that append to the queue, which would
    // invalidate iterators. Those added during the loop are started in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        // The behaviour was destroyed while it waited.
        if (b == nullptr) {
            continue;
        }
        LifecycleAccess::clearStartQueued(*b);
        LifecycleAccess::runStart(*b);
    }
    startQueue_.clear();
}

// The span views the scene's own list, so the order stays locked while hooks run. Readiness is
// tested at each behaviour's turn, so one hook can stop a later behaviour from running in the same
// phase. `hook` must not let an exception out, as unlockOrder would then be skipped; callers wrap
// theirs in guarded.
template <class Hook> void Engine::forEachReady(FrameHook kind, Hook hook) {
    for (Scene* scene : liveScenes()) {
        if (scene == nullptr) {
            continue;
        }
        std::span<Behaviour* const> behaviours = scene->behavioursWith(kind);
        scene->lockOrder();
        for (Behaviour* b : behaviours) {
            if (LifecycleAccess::readyForFrame(*b)) {
                hook(*b);
            }
        }
        scene->unlockOrder();
    }
}

// Turns uneven frame time into whole steps and carries the rest over in physicsLag_. With a step
// of 0.02 and frames of 1/60, the first frame runs no step, the second reaches 0.0333, runs one
// and keeps 0.0133, and the third reaches 0.03, runs one and keeps 0.01.
void Engine::runPhysicsSteps() {
    physicsLag_ += time_.deltaTime;
    int steps = 0;
    time_.inFixedStep = true;
    // The step length is read afresh for each step: a physics-step hook may
    // change it, and the step it ran in still ends at the length it began with.
    while (steps < settings_.maxPhysicsStepsPerFrame) {
        const float step = time_.fixedDeltaTime;
        // The tolerance lets a step run when rounding leaves the lag just under its length.
        if (physicsLag_ + 1e-9 < step) {
            break;
        }
        forEachReady(FrameHook::FixedUpdate,
                     [](Behaviour& b) { guarded(b, "fixedUpdate", [&] { b.fixedUpdate(); }); });
        physics_.step(step);
        physicsLag_ -= step;
        ++steps;
    }
    time_.inFixedStep = false;
    // Both conditions matter. With 8 steps of 0.02, a lag of 0.17 leaves 0.01, which is kept as an
    // ordinary remainder; a lag of 0.25 leaves 0.09, more than a whole step, and is dropped.
    if (steps == settings_.maxPhysicsStepsPerFrame && physicsLag_ >= time_.fixedDeltaTime) {
        physicsLag_ = 0.0; // too far behind: drop the surplus rather than spiral
    }
}

void Engine::runEveryFrame() {
    forEachReady(FrameHook::Update,
                 [](Behaviour& b) { guarded(b, "update", [&] { b.update(); }); });
}

void Engine::resumeRoutines() {
    routines_.resumeDue(time_.time, time_.frameCount);
}

// Nothing due fires while time stands still, not even a call with no delay.
void Engine::runTimedCalls() {
    if (time_.deltaTime > 0.0f) {
        scheduler_.runDue(time_.time);
    }
}

// By the frame's scaled time: no agent moves while time stands still.
void Engine::moveNavigationCrowd() {
    navigation_.update(time_.deltaTime);
}

// Runs only tasks posted in an earlier frame, so a task that posts another cannot keep this phase
// going. Due tasks move to runningPosted_ first, because a running task may call post() and grow
// posted_.
void Engine::runPosted() {
    if (posted_.empty()) {
        return;
    }
    runningPosted_.clear();
    auto due = [&](const Posted& p) {
        return p.frame < time_.frameCount;
    };
    for (auto& p : posted_) {
        if (due(p)) {
            runningPosted_.push_back(std::move(p));
        }
    }
    // The frame test still holds for entries just moved from, since the frame number is a plain
    // value that the move leaves intact. Empty tasks not yet due are dropped as well.
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Posted& p) { return !p.task || due(p); }),
                  posted_.end());
    for (auto& p : runningPosted_) {
        try {
            p.task();
        } catch (...) {
            // A failing task is logged and the remaining ones still run.
            Debug::logError("a posted task failed: " + describeFailure(std::current_exception()));
        }
    }
    runningPosted_.clear();
}

void Engine::post(std::function<void()> task) {
    posted_.push_back(Posted{std::move(task), time_.frameCount});
}

void Engine::runAfterUpdate() {
    forEachReady(FrameHook::LateUpdate,
                 [](Behaviour& b) { guarded(b, "lateUpdate", [&] { b.lateUpdate(); }); });
}

void Engine::runGuiPasses() {
    // The loop counter is the member itself, so guiPass() tells an onGUI hook which pass it is in.
    // Outside the passes it reads 0.
    for (guiPass_ = 0; guiPass_ < settings_.guiPassesPerFrame; ++guiPass_) {
        GUI::beginPass(guiPass_);
        forEachReady(FrameHook::OnGUI,
                     [](Behaviour& b) { guarded(b, "onGUI", [&] { b.onGUI(); }); });
        GUI::endPass();
    }
    guiPass_ = 0;
}

// Input is reset only after the destroy hooks have run. Preferences tick on unscaled time, so
// their timing goes on while the game is paused. Quitting comes last, which lets the frame that
// asked for it finish.
void Engine::endFrame() {
    destroyDue();
    input_.endFrame();
    prefs_->tick(time_.unscaledTime);
    if (application_.quitRequested) {
        quitNow();
    }
}

// --- scenes -----------------------------------------------------------------

void Engine::buildStartupObjects() {
    if (startedUp_) {
        return;
    }
    // Set before the builders run, so a builder that calls onStartup gets the exception instead of
    // growing startup_ while it is being iterated.
    startedUp_ = true;
    building_ = true;
    for (const StartupBuilder& build : startup_) {
        try {
            build(persistent_);
        } catch (...) {
            Debug::logError("startup objects failed to build: " +
                            describeFailure(std::current_exception()));
        }
    }
    building_ = false;
    activateBuiltObjects();
}

// Replaces scene_, which unloadScene must have emptied beforehand. An exception from the builder
// is recorded in failedBuild_ and logged, and does not leave this method.
void Engine::buildScene(int buildIndex) {
    scene_ = std::make_unique<Scene>(this, loader_.registry().nameAt(buildIndex), buildIndex);
    building_ = true;
    bool built = true;
    try {
        loader_.registry().builderAt(buildIndex)(*scene_);
    } catch (...) {
        built = false;
        failedBuild_ = FailedBuild{scene_->name(), describeFailure(std::current_exception())};
        Debug::logError("scene \"" + failedBuild_->scene +
                        "\" failed to build: " + failedBuild_->problem);
    }
    building_ = false;
    // Without stopOnFailedBuild, whatever the builder made before it threw is activated below and
    // the game carries on with it.
    if (!built && settings_.stopOnFailedBuild) {
        dropFailedScene();
        return;
    }
    activateBuiltObjects();
}

// Nothing of the half-built scene has come to life, so it goes without a hook.
void Engine::dropFailedScene() {
    unloadScene();
    // frame() checks this right after the load and returns, so no later phase runs, including the
    // end of frame with its quit hooks.
    running_ = false;
}

// The created and enabled hooks held back while a builder ran, all before any
// start. Kept objects come first: a builder may have moved some there, or
// woken some of theirs; those already up run nothing again.
void Engine::activateBuiltObjects() {
    for (Scene* scene : liveScenes()) {
        if (scene == nullptr) {
            continue;
        }
        // A copy, because the hooks that run below may add, move or remove roots.
        const std::vector<GameObject*> roots = scene->roots();
        for (GameObject* root : roots) {
            if (root->activeInHierarchy()) {
                LifecycleAccess::subtreeActivated(*root);
            }
        }
    }
}

// The purge comes last because it drops entries whose handles no longer resolve, and the scene's
// objects are gone only after the reset.
void Engine::unloadScene() {
    if (!scene_) {
        return;
    }
    tearDownAll(*scene_);
    physics_.sendExitsOfDestroyed(); // kept objects hear of what left with the scene
    scene_.reset();
    forgetTheDestroyed();
}

// The persistent scene is a plain member that cannot be reset like the loaded one, so its
// torn-down objects are removed from it explicitly.
void Engine::tearDownKeptObjects() {
    tearDownAll(persistent_);
    physics_.sendExitsOfDestroyed();
    persistent_.removeDestroyed();
    forgetTheDestroyed();
}

void Engine::tearDownAll(Scene& scene) {
    const std::vector<GameObject*> roots = scene.roots();
    // All of it is going: hooks that run meanwhile cannot wake any of it again.
    for (GameObject* root : roots) {
        LifecycleAccess::markDestroyPending(*root);
    }
    for (GameObject* root : roots) {
        LifecycleAccess::tearDown(*root);
    }
}

// What waited on objects that are gone; what waits on the rest stays due.
void Engine::forgetTheDestroyed() {
    std::erase_if(startQueue_, [](const Ref<Behaviour>& b) { return !b; });
    // An entry holds either an object or a component and its other handle is empty from the start,
    // so only both being empty means the target is gone.
    std::erase_if(delayed_, [](const Delayed& d) { return !d.object && !d.component; });
    scheduler_.dropDead();
}

// --- destruction ------------------------------------------------------------

void Engine::destroyLater(GameObject& object, float delay) {
    if (refusedForTemplate(object, "is never destroyed")) {
        return;
    }
    if (delay > 0.0f) {
        delayed_.push_back(Delayed{Ref<GameObject>(object), {}, time_.time + delay});
        return;
    }
    LifecycleAccess::markDestroyPending(object);
    destroyPending_ = true;
}

void Engine::destroyLater(Component& component, float delay) {
    if (refusedForTemplate(component.gameObject(), "is never destroyed")) {
        return;
    }
    if (delay > 0.0f) {
        delayed_.push_back(Delayed{{}, Ref<Component>(component), time_.time + delay});
        return;
    }
    LifecycleAccess::markDestroyPending(component);
    destroyPending_ = true;
}

void Engine::destroyDue() {
    destroyDelayedDue();
    if (!destroyPending_) {
        return;
    }
    // Destroyed hooks may destroy more: those go in the same removal. Tearing
    // down again what already went runs no hook twice.
    while (destroyPending_) {
        // Cleared before the scan, so that a destroy asked for by a hook sets it again and brings
        // another round.
        destroyPending_ = false;
        for (Scene* scene : liveScenes()) {
            if (scene != nullptr) {
                tearDownDestroyed(*scene);
            }
        }
        // Colliders going now send their exits while they still exist; the
        // hooks may destroy more, which go in the same removal.
        physics_.sendExitsOfDestroyed();
    }
    // Removal waits until no round is left, because teardown and exit hooks still work with the
    // objects marked for destruction.
    for (Scene* scene : liveScenes()) {
        if (scene != nullptr) {
            scene->removeDestroyed();
        }
    }
}

// Hands each expired entry to destroyLater with no delay, which marks the target and leaves
// delayed_ untouched, so the loop can iterate it directly. An entry made at time 1.0 with a delay
// of 0.5 goes at the end of the first frame whose time reaches 1.5, within a small tolerance.
void Engine::destroyDelayedDue() {
    if (delayed_.empty()) {
        return;
    }
    auto due = [&](const Delayed& d) {
        return d.due <= time_.time + 1e-6;
    };
    for (const Delayed& d : delayed_) {
        if (!due(d)) {
            continue;
        }
        if (GameObject* o = d.object.get()) {
            destroyLater(*o, 0.0f);
        }
        if (Component* c = d.component.get()) {
            destroyLater(*c, 0.0f);
        }
    }
    std::erase_if(delayed_, due);
}

void Engine::tearDownDestroyed(Scene& scene) {
    const auto objects = scene.objectsInOrder();
    // Hooks may create objects during the walk, so it runs over a copy. Its pointers stay usable
    // because objects are removed only after all rounds.
    const std::vector<GameObject*> snapshot(objects.begin(), objects.end());
    for (GameObject* o : snapshot) {
        // Only the topmost marked object of a tree is torn down here, and its children go with it.
        // A marked child under a marked parent is passed over.
        const bool topOfDestroyedTree =
            o->destroyPending() && (o->parent() == nullptr || !o->parent()->destroyPending());
        if (topOfDestroyedTree) {
            // Children added or moved under it since the call go with it.
            LifecycleAccess::markDestroyPending(*o);
            LifecycleAccess::tearDown(*o);
            continue;
        }
        if (!o->destroyPending()) {
            // The size is read again on each turn, since a teardown hook may add components to the
            // object.
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                if (o->components()[i]->destroyPending()) {
                    LifecycleAccess::tearDown(*o->components()[i]);
                }
            }
        }
    }
}

// --- quit -------------------------------------------------------------------

void Engine::quitNow() {
    for (Scene* scene : liveScenes()) {
        if (scene == nullptr) {
            continue;
        }
        const auto behaviours = scene->behavioursInOrder();
        const std::vector<Behaviour*> live(behaviours.begin(), behaviours.end());
        for (Behaviour* b : live) {
            // Being awake is enough: a behaviour that is disabled at this moment is told of the
            // quit too.
            if (LifecycleAccess::awoken(*b) && !b->destroyPending()) {
                guarded(*b, "onApplicationQuit", [&] { b->onApplicationQuit(); });
            }
        }
    }
    if (quitObserver_) {
        quitObserver_();
    }
    unloadScene();
    tearDownKeptObjects();
    try {
        prefs_->save();
    } catch (const std::exception& e) {
        // A failed save is logged and the quit still completes.
        Debug::logError(std::string("preferences not saved at quit: ") + e.what());
    }
    running_ = false;
}

// --- Runtime ----------------------------------------------------------------

void Engine::queueStart(Behaviour& behaviour) {
    startQueue_.push_back(Ref<Behaviour>(behaviour));
}

void Engine::scheduleCall(Behaviour& target, const Operation& op, float delay, float every) {
    if (refusedForTemplate(target.gameObject(), "runs no timed calls")) {
        return;
    }
    scheduler_.schedule(target, op, time_.time, delay, every);
}

void Engine::cancelCalls(const Behaviour& target, std::string_view operation) {
    scheduler_.cancel(target, operation);
}

bool Engine::hasPendingCall(const Behaviour& target, std::string_view operation) const {
    return scheduler_.pending(target, operation);
}

void Engine::startRoutine(Behaviour& owner, Routine routine) {
    if (refusedForTemplate(owner.gameObject(), "runs no routines")) {
        return;
    }
    // The routine is dropped, not held back until the object becomes active, so the caller has to
    // start it again. Only the object's state is tested, not whether the behaviour is enabled.
    if (!owner.gameObject().activeInHierarchy()) {
        Debug::logWarning("a routine of " + std::string(owner.typeName()) + " on '" +
                          owner.gameObject().path() + "' was not started: its object is inactive");
        return;
    }
    routines_.start(owner, std::move(routine), time_.time, time_.frameCount);
}

void Engine::stopRoutines(const Behaviour& owner) {
    routines_.stop(owner);
}

// Templates only wait to be copied.
bool Engine::refusedForTemplate(const GameObject& object, std::string_view refused) {
    if (object.scene().kind() != SceneKind::Templates) {
        return false;
    }
    Debug::logError(object.describe() + " is a template: it " + std::string(refused));
    return true;
}

} // namespace eng
