// One frame of "Snow_GP" at the road-clearing level, with all three machines
// standing, the loader driving down its road and digging, the traffic moving, every rig dragged and
// the machine audio running, the physics step included: time per frame and per behaviour, and the
// allocations of a steady frame (which must be none). Beside it two floors of the same run: a bare
// virtual call a frame on as many separately allocated objects as the scene has behaviours, and
// the frame's physics alone done raw: the same Bullet world (the terrain's height field, the
// machines' bodies, the level's colliders) stepped as often and cast the same rays and sweeps as
// recorded frames of the level, straight through Bullet. Also a digging frame of level 2, whose
// allocations must be none too.
#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalScripts.h"
#include "game/terrain/RaiseLowerTerrain.h"
#include "kits/controls/OnScreenControls.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BenchUpdatable {
public:
    virtual ~BenchUpdatable() = default;
    virtual void update() = 0;
};

class BenchTicker : public BenchUpdatable {
public:
    void update() override { ++count; }
    unsigned long count = 0;
};

namespace {

constexpr int roadClearing = 8;
std::size_t behavioursInLastRun = 0;

std::size_t countBehaviours(eng::Scene& scene) {
    std::size_t n = 0;
    for (const eng::GameObject* object : scene.objectsInOrder()) {
        for (const auto& component : object->components()) {
            n += dynamic_cast<const eng::Behaviour*>(component.get()) != nullptr ? 1 : 0;
        }
    }
    return n;
}

// Every machine's rig group shown and every drag held, so all rules run.
void operateEverything(eng::Engine& engine) {
    eng::Scene& scene = *engine.activeScene();
    for (const char* group : {"MachineRigs/CabRig", "MachineRigs/ArmRig", "MachineRigs/BedRig",
                              "MachineRigs/LoaderRig"}) {
        scene.findByPath(group)->setActive(true);
    }
    for (const char* axis : {"Joystick Move X", "Joystick Move Y", "Horizontal", "Mouse X"}) {
        kits::controls::OnScreenControls::setAxis(axis, 0.3f);
    }
    engine.input().setAxis("Drive Throttle", 0.5f);
}

// The loader drives straight down its walled road; before it reaches the
// checkpoint at the road's end it is put back behind the rows of snow it has
// swept, outside the spawn zone, so every frame is one of driving and digging.
constexpr int framesPerDrive = 240;
const eng::Vec3 driveFrom{0.0f, 0.0f, -70.0f};

// Level 8 loaded, played and driven past the intro: every frame from here on
// is a steady one of driving and digging.
class RoadClearing {
public:
    RoadClearing() {
        eng::resetStatics();
        GlobalScripts::CurrLevelIndex = roadClearing;
        engine_ =
            std::make_unique<eng::Engine>(content::buildOrder(), eng::EngineSettings{}, &prefs_);
        engine_->loadScene("Snow_GP");
        engine_->runFrames(60);
        engine_->activeScene()
            ->findByPath("Canvas/PlayButton")
            ->getComponent<eng::Button>()
            ->click();
        engine_->activeScene()
            ->findByPath("LevelTimer")
            ->setActive(false); // no time-out in a long run
        operateEverything(*engine_);
        loader_ = &engine_->activeScene()->findByPath("Wheel Loader")->transform();
        for (int i = 0; i < 3; ++i) { // past the intro and the touch hint: a steady frame
            engine_->runFrames(framesPerDrive);
            driveAgain();
        }
    }

    eng::Engine& engine() { return *engine_; }
    // The loader back at the start of its road.
    void driveAgain() { loader_->setPosition(driveFrom); }

private:
    eng::Preferences prefs_;
    std::unique_ptr<eng::Engine> engine_;
    eng::Transform* loader_ = nullptr;
};

void BM_SnowGameplayFrame(benchmark::State& state) {
    RoadClearing level;
    eng::Engine& engine = level.engine();
    std::uint64_t counted = 0;
    int driven = 0;
    for (auto _ : state) {
        if (++driven == framesPerDrive) {
            state.PauseTiming();
            level.driveAgain();
            driven = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = bench_support::allocations;
        engine.frame();
        counted += bench_support::allocations - before;
    }
    if (eng::Time::timeScale() == 0.0f) {
        state.SkipWithError("the level ended during the run: the frames measured were not driving");
    }
    behavioursInLastRun = countBehaviours(*engine.activeScene());
    state.counters["behaviours"] = static_cast<double>(behavioursInLastRun);
    state.counters["allocs_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(behavioursInLastRun),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (counted > 0) {
        state.SkipWithError(("a steady frame allocated: " + std::to_string(counted) +
                             " allocations over " + std::to_string(state.iterations()) + " frames")
                                .c_str());
    }
}
BENCHMARK(BM_SnowGameplayFrame)->Unit(benchmark::kMicrosecond);

// A digging frame of level 2: the arm and boom lowered as a player drags
// them, and the bucket held in the ground, moving and empty, so the cycle
// lowers the terrain under it every frame instead of filling once.
void BM_DiggingFrame(benchmark::State& state) {
    eng::resetStatics(); // a fresh terrain: the last run's pit outlives its engine
    eng::Preferences prefs;
    GlobalScripts::CurrLevelIndex = 2;
    eng::Engine engine(content::buildOrder(), {}, &prefs);
    engine.loadScene("Snow_GP");
    engine.runFrames(60);
    engine.activeScene()->findByPath("Canvas/PlayButton")->getComponent<eng::Button>()->click();
    engine.runFrames(156); // past the intro
    kits::controls::OnScreenControls::setAxis("Joystick Move Y", 1.0f);
    engine.runFrames(72);
    kits::controls::OnScreenControls::setAxis("Joystick Move Y", 0.0f);
    kits::controls::OnScreenControls::setAxis("Mouse Y", -1.0f);
    engine.runFrames(12);
    kits::controls::OnScreenControls::setAxis("Mouse Y", 0.0f);
    engine.runFrames(30);
    // The level's time limit would run out during a long run: no clock here.
    engine.activeScene()->findByPath("LevelTimer")->setActive(false);
    // The bucket rests in the ground and moves: the cycle digs every frame.
    eng::GameObject* bucket = engine.activeScene()->findByPath("Excavator/Cab/Boom/Arm/Bucket");
    RaiseLowerTerrain::instance->setposition(&bucket->transform());
    // One whole dig, down to the bottom of the terrain and back by the reset,
    // brings the contact and lowering buffers to their working size.
    auto digFrame = [&] {
        GlobalScripts::bucketinGround = true;
        GlobalScripts::bucketMoved = true;
        GlobalScripts::bucketEmpty = false;
        engine.frame();
    };
    constexpr int framesToTheBottom = 250;
    for (int i = 0; i < framesToTheBottom; ++i) {
        digFrame();
    }
    RaiseLowerTerrain::instance->resetTerrain();
    std::uint64_t counted = 0;
    int sinceReset = 0;
    for (auto _ : state) {
        if (++sinceReset == framesToTheBottom) { // a fresh pile to dig, outside the timing
            state.PauseTiming();
            RaiseLowerTerrain::instance->resetTerrain();
            sinceReset = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = bench_support::allocations;
        digFrame();
        counted += bench_support::allocations - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations());
    if (counted > 0) {
        state.SkipWithError(("a digging frame allocated: " + std::to_string(counted) +
                             " allocations over " + std::to_string(state.iterations()) + " frames")
                                .c_str());
    }
}
BENCHMARK(BM_DiggingFrame)->Unit(benchmark::kMicrosecond);

[[gnu::optimize("no-devirtualize-speculatively")]] void
BM_BareVirtualFloor(benchmark::State& state) {
    const std::size_t objects = behavioursInLastRun > 0 ? behavioursInLastRun : 200;
    std::vector<std::unique_ptr<BenchUpdatable>> all;
    for (std::size_t i = 0; i < objects; ++i) {
        all.push_back(std::make_unique<BenchTicker>());
    }
    for (auto _ : state) {
        for (const auto& o : all) {
            o->update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualFloor)->Unit(benchmark::kMicrosecond);

// The raw floor of the frame's physics: one drive down the road recorded
// frame by frame (its physics steps and every ray and sweep cast), then
// replayed on the same Bullet world through Bullet's own step and
// closest-hit queries. The machines stand where the recording ended.
void BM_RawSnowPhysicsFloor(benchmark::State& state) {
    RoadClearing level;
    eng::Engine& engine = level.engine();
    eng::PhysicsWorld& physics = engine.physics();
    struct Recorded {
        std::size_t firstCast = 0;
        std::size_t endCast = 0;
        std::uint64_t steps = 0;
    };
    std::vector<eng::PhysicsWorld::CastRecord> casts;
    std::vector<Recorded> frames;
    level.driveAgain();
    physics.recordCasts(&casts);
    for (int i = 1; i < framesPerDrive; ++i) {
        const std::uint64_t stepsBefore = physics.stepCount();
        const std::size_t castsBefore = casts.size();
        engine.frame();
        frames.push_back({castsBefore, casts.size(), physics.stepCount() - stepsBefore});
    }
    physics.recordCasts(nullptr);
    const float fixedStep = eng::Time::fixedDeltaTime();
    std::size_t frame = 0;
    std::uint64_t hits = 0;
    for (auto _ : state) {
        const Recorded& f = frames[frame];
        frame = frame + 1 == frames.size() ? 0 : frame + 1;
        for (std::uint64_t s = 0; s < f.steps; ++s) {
            physics.rawStep(fixedStep);
        }
        for (std::size_t c = f.firstCast; c < f.endCast; ++c) {
            const eng::PhysicsWorld::CastRecord& cast = casts[c];
            const bool hit =
                cast.radius < 0.0f
                    ? physics.rawRayTest(cast.from, cast.to)
                    : physics.rawSphereSweep(cast.from, cast.to, cast.radius, cast.layerMask);
            hits += hit ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["casts_per_frame"] =
        static_cast<double>(casts.size()) / static_cast<double>(frames.size());
    std::uint64_t steps = 0;
    for (const Recorded& f : frames) {
        steps += f.steps;
    }
    state.counters["steps_per_frame"] =
        static_cast<double>(steps) / static_cast<double>(frames.size());
}
BENCHMARK(BM_RawSnowPhysicsFloor)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, the frame beside the raw floor of its
// physics and their ratio.
class SnowFrameReporter : public bench_support::RatioReporter {
    void printRatios() override {
        print({.what = text("\"Snow_GP\" frame, level ", roadClearing, ", everything running (",
                            counter("BM_RawSnowPhysicsFloor", "casts_per_frame").value_or(0.0),
                            " casts and ",
                            counter("BM_RawSnowPhysicsFloor", "steps_per_frame").value_or(0.0),
                            " steps a frame)"),
               .cost = seconds("BM_SnowGameplayFrame"),
               .floor = seconds("BM_RawSnowPhysicsFloor"),
               .scale = 1e6,
               .costUnit = " us per frame",
               .floorName = "raw Bullet",
               .floorUnit = " us (the same world stepped and cast in Bullet)",
               .note = ""});
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<SnowFrameReporter>(argc, argv);
}
