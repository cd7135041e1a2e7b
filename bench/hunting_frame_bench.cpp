// One frame of the hunting scene ("GamePlay", level 10) with 50 deer from the
// level's pool, each on its navigation agent and running its own patrol of
// four points round a home of its own, the homes spread over the terrain:
// time per frame and per creature, and the allocations of a steady frame
// (which must be none). Beside it the floor of the same run and the same
// world: Detour's crowd update alone plus Bullet's own step, as many steps a
// frame as the frame runs, with none of the engine's work round either. In
// the floor the deer walk in the crowd only: to Bullet they stand where the
// last frame left them, so the broadphase never moves them there, which it
// does in a frame for each of their colliders.
//
// To tell where a frame's time goes, the engine's two parts of that floor are
// measured alone too, each beside its own floor: the engine's crowd move
// (Navigation::update: settings read, agents placed, transforms written) and
// its physics steps (moves applied, poses written back, contacts gathered and
// sent). Without the frame the creatures' minds do not run, so these runs
// hand the agents their next patrol point themselves, outside the timing; the
// crowd's settings for each agent (speed, braking) stay as the last frame
// left them in the raw runs.
#include "bench/support/CountingAllocator.h"
#include "bench/support/HuntingBench.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/hunting/NPCSpawner.h"
#include "game/state/GlobalScripts.h"
#include "kits/fpskit/AI.h"
#include "kits/fpskit/ObjectPool.h"
#include "kits/fpskit/WaypointGroup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::Vec3;
using kits::fpskit::AI;

constexpr int huntingLevel = 10;
constexpr int creatures = 50;
// The homes: a grid of 10 x 5, 32 m apart, round the player at the middle of
// the 400 m terrain; each patrol is a square of 12 to 28 m round its home, and
// each deer starts somewhere along one of its sides, so that they do not all
// reach their corners in the same frame.
constexpr int columns = 10;
constexpr float homeSpacing = 32.0f;
constexpr float leastHalfSide = 6.0f;
constexpr float halfSideSpread = 8.0f;
// The deer's two pool indices.
constexpr int deerKinds[] = {1, 2};
// Past the intro, and four legs of every patrol: every list at its working size.
constexpr int warmUpFrames = 1200;
// Frames the engine runs before each measurement, putting the transforms
// back where the crowd has them after a run without the frame.
constexpr int settleFrames = 30;
// Without the creatures' minds, how often the agents that have arrived are
// handed their next patrol point (outside the timing).
constexpr int retargetEvery = 10;
// Below this mean speed the creatures were not patrolling.
constexpr float leastMeanSpeed = 1.0f;

using bench_support::PatrolDeer;

// The hunting scene, loaded and played once for every benchmark of the run.
class Hunt : public bench_support::PlayedHunt {
public:
    Hunt() : PlayedHunt(huntingLevel) {
        scene().findByPath("DeerSpawner")->getComponent<NPCSpawner>()->pauseSpawning = true;
        takeSpawnersDeerOut(scene());
        spawnHerd(scene());
        engine().runFrames(warmUpFrames);
    }

    const std::vector<PatrolDeer>& herd() const { return herd_; }

    // Some frames of the engine's own, then each agent's next point where
    // its mind would send it.
    void settle() {
        engine().runFrames(settleFrames);
        bench_support::takePatrolsFromMinds(herd_);
    }

    // For runs without the frame.
    void retarget() { bench_support::retargetPatrols(herd_); }

    float meanSpeed() const { return bench_support::meanSpeed(herd_); }

private:
    // The spawner brings a deer of its own at the first frame: back to the pool.
    static void takeSpawnersDeerOut(eng::Scene& scene) {
        auto& spawner = *scene.findByPath("DeerSpawner")->getComponent<NPCSpawner>();
        eng::GameObject* own = spawner.lastSpawned();
        if (own == nullptr || !own->activeInHierarchy()) {
            return;
        }
        if (AI* ai = own->getComponent<AI>()) {
            spawner.UnregisterSpawnedNPC(*ai);
        }
        kits::fpskit::ObjectPool::instance->recycle(*own, spawner.nextPoolIndex());
    }

    void spawnHerd(eng::Scene& scene) {
        kits::fpskit::ObjectPool& pool = *kits::fpskit::ObjectPool::instance;
        for (int i = 0; i < creatures; ++i) {
            const int column = i % columns;
            const int row = i / columns;
            const Vec3 home(homeSpacing * (static_cast<float>(column) - 4.5f), 0.0f,
                            homeSpacing * (static_cast<float>(row) - 2.0f));
            auto& route = scene.createObject("BenchRoute" + std::to_string(i))
                              .addComponent<kits::fpskit::WaypointGroup>();
            // Golden-ratio steps: sizes and starts spread evenly, the same each run.
            const float spread = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
            const float along = std::fmod(static_cast<float>(i) * 0.381966f + 0.25f, 1.0f);
            const float h = leastHalfSide + halfSideSpread * spread;
            route.waypoints = {home + Vec3(-h, 0, -h), home + Vec3(h, 0, -h), home + Vec3(h, 0, h),
                               home + Vec3(-h, 0, h)};
            const std::size_t from = static_cast<std::size_t>(i % 4);
            const std::size_t to = route.next(from);
            const Vec3 start = glm::mix(route.point(from), route.point(to), along);
            const int kind = deerKinds[i % 2];
            eng::GameObject* deer = pool.spawn(kind, start, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            AI& ai = *deer->getComponent<AI>();
            ai.waypointGroup = &route;
            ai.firstWaypoint = static_cast<int>(to) + 1;
            ai.standWatch = false;
            ai.walkOnPatrol = false; // as the spawner sends them: running
            ai.huntPlayer = false;
            ai.spawnNpc();
            herd_.push_back({&ai, ai.agent.get(), &route, 0});
        }
    }

    std::vector<PatrolDeer> herd_;
};

Hunt& hunt() {
    static Hunt shared;
    return shared;
}

void herdCounters(benchmark::State& state, Hunt& h) {
    state.counters["creatures"] = static_cast<double>(h.herd().size());
    state.counters["per_creature"] = benchmark::Counter(
        static_cast<double>(h.herd().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["mean_speed"] = h.meanSpeed();
}

// The machine a run shares may be busy: each benchmark runs several times and
// the figures held up are the medians.
constexpr int repetitions = 5;

void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(repetitions);
}

void BM_HuntingFrame(benchmark::State& state) {
    Hunt& h = hunt();
    h.settle();
    const std::uint64_t stepsBefore = h.physics().stepCount();
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocations;
        h.engine().frame();
        counted += bench_support::allocations - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    herdCounters(state, h);
    state.counters["on_mesh"] = static_cast<double>(eng::Navigation::agentsOnNavMesh());
    state.counters["steps_per_frame"] =
        static_cast<double>(h.physics().stepCount() - stepsBefore) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / frames;
    if (eng::Time::timeScale() == 0.0f) {
        state.SkipWithError("the level ended during the run: the frames measured were not play");
    } else if (eng::Navigation::agentsOnNavMesh() != static_cast<std::size_t>(creatures)) {
        state.SkipWithError("the crowd is not the herd: not every deer is on the navigation "
                            "mesh, or others are");
    } else if (h.meanSpeed() < leastMeanSpeed) {
        state.SkipWithError("the creatures stood still: the frames measured were not a patrol");
    } else if (counted > 0) {
        state.SkipWithError(("a steady frame allocated: " + std::to_string(counted) +
                             " allocations over " + std::to_string(state.iterations()) + " frames")
                                .c_str());
    }
}
BENCHMARK(BM_HuntingFrame)->Apply(repeated);

// Runs `part` once a frame with the engine's schedule of fixed steps, the
// agents handed their next points between frames, outside the timing.
template <class Part> void measureWithoutFrame(benchmark::State& state, Part part) {
    Hunt& h = hunt();
    h.settle();
    bench_support::StepClock clock(h.engine());
    int sinceRetarget = 0;
    for (auto _ : state) {
        part(h, clock.stepsThisFrame(), clock.step());
        if (++sinceRetarget == retargetEvery) {
            state.PauseTiming();
            h.retarget();
            sinceRetarget = 0;
            state.ResumeTiming();
        }
    }
    herdCounters(state, h);
    if (h.meanSpeed() < leastMeanSpeed) {
        state.SkipWithError("the creatures stood still: the crowd measured was not walking");
    }
}

// The floor: Detour's crowd update and Bullet's own steps, nothing else.
void BM_RawCrowdAndBulletStep(benchmark::State& state) {
    measureWithoutFrame(state, [](Hunt& h, int steps, float step) {
        eng::Navigation::rawCrowdUpdate(h.frameTime());
        for (int i = 0; i < steps; ++i) {
            h.physics().rawStep(step);
        }
    });
}
BENCHMARK(BM_RawCrowdAndBulletStep)->Apply(repeated);

// The engine's side of the floor: its crowd move and its physics steps.
void BM_EngineCrowdAndSteps(benchmark::State& state) {
    measureWithoutFrame(state, [](Hunt& h, int steps, float step) {
        eng::Navigation::update(h.frameTime());
        for (int i = 0; i < steps; ++i) {
            h.physics().step(step);
        }
    });
}
BENCHMARK(BM_EngineCrowdAndSteps)->Apply(repeated);

void BM_EngineCrowdMove(benchmark::State& state) {
    measureWithoutFrame(state, [](Hunt& h, int, float) { eng::Navigation::update(h.frameTime()); });
}
BENCHMARK(BM_EngineCrowdMove)->Apply(repeated);

void BM_RawCrowdUpdate(benchmark::State& state) {
    measureWithoutFrame(
        state, [](Hunt& h, int, float) { eng::Navigation::rawCrowdUpdate(h.frameTime()); });
}
BENCHMARK(BM_RawCrowdUpdate)->Apply(repeated);

// The physics steps alone: the creatures stand where they are in both.
void BM_EnginePhysicsSteps(benchmark::State& state) {
    measureWithoutFrame(state, [](Hunt& h, int steps, float step) {
        for (int i = 0; i < steps; ++i) {
            h.physics().step(step);
        }
    });
}
BENCHMARK(BM_EnginePhysicsSteps)->Apply(repeated);

void BM_RawBulletSteps(benchmark::State& state) {
    measureWithoutFrame(state, [](Hunt& h, int steps, float step) {
        for (int i = 0; i < steps; ++i) {
            h.physics().rawStep(step);
        }
    });
}
BENCHMARK(BM_RawBulletSteps)->Apply(repeated);

// Prints the frame's cost beside its floor, then the parts: the medians of
// the repetitions, by benchmark. A benchmark any repetition of which failed
// (a steady frame that allocated, say) is named instead.
class HuntingFrameReporter : public bench_support::MedianReporter {
    void printRatios() override {
        printFailures();
        const std::optional<double> frame = median("BM_HuntingFrame");
        const double herd = medianCounter("BM_HuntingFrame", "creatures", creatures);
        GetOutputStream() << "medians of " << repetitions << " repetitions\n";
        print({.what = text("hunting frame, ", herd, " deer patrolling on nav agents (",
                            medianCounter("BM_HuntingFrame", "steps_per_frame", 0.0),
                            " physics steps a frame, ",
                            medianCounter("BM_HuntingFrame", "allocs_per_frame", -1.0),
                            " allocations a frame)"),
               .cost = frame,
               .floor = median("BM_RawCrowdAndBulletStep"),
               .scale = 1e6,
               .costUnit =
                   text(" us per frame (", frame.value_or(0.0) * 1e9 / herd, " ns per creature)"),
               .floorName = "raw crowd update + Bullet steps",
               .floorUnit = " us",
               .note = " (held to at most 2)"});
        print({.what = "  of which the engine's crowd move and physics steps",
               .cost = median("BM_EngineCrowdAndSteps"),
               .floor = median("BM_RawCrowdAndBulletStep"),
               .scale = 1e6,
               .costUnit = " us",
               .floorName = "raw",
               .floorUnit = " us",
               .note = ""});
        print({.what = "  the engine's crowd move",
               .cost = median("BM_EngineCrowdMove"),
               .floor = median("BM_RawCrowdUpdate"),
               .scale = 1e6,
               .costUnit = " us",
               .floorName = "raw crowd update",
               .floorUnit = " us",
               .note = ""});
        print({.what = "  the engine's physics steps (creatures standing)",
               .cost = median("BM_EnginePhysicsSteps"),
               .floor = median("BM_RawBulletSteps"),
               .scale = 1e6,
               .costUnit = " us",
               .floorName = "raw Bullet steps",
               .floorUnit = " us",
               .note = ""});
        const std::optional<double> parts = median("BM_EngineCrowdAndSteps");
        if (frame && parts) {
            GetOutputStream()
                << "  the rest of the frame (behaviours, routines, timed calls, GUI): "
                << (*frame - *parts) * 1e6 << " us\n";
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<HuntingFrameReporter>(argc, argv);
}
