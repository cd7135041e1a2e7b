// One frame of hunting level 39 ("GamePlay") as its rule makes it: 40
// creatures at once, 20 deer of the level's spawners patrolling on their
// navigation agents and 20 ground deer wandering on their character
// controllers, the hunter standing at the middle. Time per frame and per
// creature, and the allocations of a steady frame, beside the floor of the
// same run and the same world: Detour's crowd update alone plus Bullet's own
// steps, as many a frame as the frame runs (in the floor the ground deer stand
// where the last frame left them, since their moves are the engine's
// character-controller sweeps, which the floor has none of). The ground
// deer's own updates are measured apart, to show their share of the frame,
// and the rest of the frame is held beside the same floor.
//
// As in hunting_frame_bench, runs without the frame hand the deer their next
// patrol point themselves, outside the timing.
#include "bench/support/CountingAllocator.h"
#include "bench/support/HuntingBench.h"
#include "bench/support/RunWithReporter.h"
#include "content/BuildOrder.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/Enemy.h"
#include "game/state/GlobalScripts.h"
#include "kits/fpskit/AI.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench_support::PatrolDeer;

constexpr int crowdLevel = 39;
constexpr int creatures = 40;
// Past the intro and long enough for every ground area to have dropped its
// share (one copy per area every 3 s) and for each deer to walk its square.
constexpr int warmUpFrames = 1800;
constexpr int settleFrames = 30;
constexpr int retargetEvery = 10;
constexpr float leastMeanSpeed = 1.0f;
constexpr double frameBudget = 1.0 / 60.0; // a device's frame

// Level 39, loaded and played once for every benchmark of the run.
class Crowd : public bench_support::PlayedHunt {
public:
    Crowd() : PlayedHunt(crowdLevel) {
        engine().runFrames(warmUpFrames);
        findCreatures();
    }

    void settle() {
        engine().runFrames(settleFrames);
        findCreatures();
        bench_support::takePatrolsFromMinds(deer_);
    }
    void retarget() { bench_support::retargetPatrols(deer_); }
    float meanSpeed() const { return bench_support::meanSpeed(deer_); }

    // Living creatures in play now.
    int inPlay() {
        int count = 0;
        for (eng::Behaviour* b : scene().behavioursInOrder()) {
            auto* creature = dynamic_cast<CharacterDamage*>(b);
            count += creature != nullptr && b->gameObject().activeInHierarchy() &&
                     creature->hitPoints > 0.0f;
        }
        return count;
    }
    std::size_t deer() const { return deer_.size(); }
    const std::vector<Enemy*>& ground() const { return ground_; }

private:
    // The creatures of this moment: the ground deer come and go as they stray.
    void findCreatures() {
        deer_.clear();
        ground_.clear();
        for (eng::Behaviour* b : scene().behavioursInOrder()) {
            if (!b->gameObject().activeInHierarchy()) {
                continue;
            }
            if (auto* ai = dynamic_cast<kits::fpskit::AI*>(b); ai != nullptr && ai->agent) {
                deer_.push_back({ai, ai->agent.get(), ai->waypointGroup.get(), 0});
            } else if (auto* walker = dynamic_cast<Enemy*>(b)) {
                ground_.push_back(walker);
            }
        }
    }

    std::vector<PatrolDeer> deer_;
    std::vector<Enemy*> ground_;
};

Crowd& crowd() {
    static Crowd shared;
    return shared;
}

constexpr int repetitions = 5;

void repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(repetitions);
}

void crowdCounters(benchmark::State& state, Crowd& c) {
    state.counters["creatures"] = c.inPlay();
    state.counters["deer"] = static_cast<double>(c.deer());
    state.counters["ground_deer"] = static_cast<double>(c.ground().size());
    state.counters["mean_speed"] = c.meanSpeed();
}

void BM_Level39Frame(benchmark::State& state) {
    Crowd& c = crowd();
    c.settle();
    const std::uint64_t stepsBefore = c.physics().stepCount();
    std::uint64_t counted = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocations;
        c.engine().frame();
        counted += bench_support::allocations - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    crowdCounters(state, c);
    state.counters["per_creature"] = benchmark::Counter(
        creatures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["steps_per_frame"] =
        static_cast<double>(c.physics().stepCount() - stepsBefore) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / frames;
    if (eng::Time::timeScale() == 0.0f) {
        state.SkipWithError("the level ended during the run: the frames measured were not play");
    } else if (c.inPlay() != creatures) {
        state.SkipWithError(("the crowd is not the level's: " + std::to_string(c.inPlay()) +
                             " creatures in play, not " + std::to_string(creatures))
                                .c_str());
    } else if (c.meanSpeed() < leastMeanSpeed) {
        state.SkipWithError("the deer stood still: the frames measured were not a patrol");
    }
}
BENCHMARK(BM_Level39Frame)->Apply(repeated);

// The floor: Detour's crowd update and Bullet's own steps, nothing else.
void BM_Level39RawCrowdAndBulletStep(benchmark::State& state) {
    Crowd& c = crowd();
    c.settle();
    bench_support::StepClock clock(c.engine());
    int sinceRetarget = 0;
    for (auto _ : state) {
        eng::Navigation::rawCrowdUpdate(c.frameTime());
        for (int i = clock.stepsThisFrame(); i > 0; --i) {
            c.physics().rawStep(clock.step());
        }
        if (++sinceRetarget == retargetEvery) {
            state.PauseTiming();
            c.retarget();
            sinceRetarget = 0;
            state.ResumeTiming();
        }
    }
    crowdCounters(state, c);
    if (c.meanSpeed() < leastMeanSpeed) {
        state.SkipWithError("the deer stood still: the crowd measured was not walking");
    }
}
BENCHMARK(BM_Level39RawCrowdAndBulletStep)->Apply(repeated);

// The ground deer's own updates, as the frame runs them: each picks its goal,
// turns, poses and moves its character controller.
void BM_Level39GroundDeerUpdates(benchmark::State& state) {
    Crowd& c = crowd();
    c.settle();
    for (auto _ : state) {
        for (Enemy* walker : c.ground()) {
            walker->update();
        }
    }
    crowdCounters(state, c);
}
BENCHMARK(BM_Level39GroundDeerUpdates)->Apply(repeated);

class HuntingCrowdReporter : public bench_support::MedianReporter {
    void printRatios() override {
        printFailures();
        const std::optional<double> frame = median("BM_Level39Frame");
        const std::string run = "BM_Level39Frame";
        GetOutputStream() << "medians of " << repetitions << " repetitions\n";
        print({.what = text("hunting level 39 frame, ", medianCounter(run, "creatures", 0.0),
                            " creatures (", medianCounter(run, "deer", 0.0),
                            " deer on nav agents, ", medianCounter(run, "ground_deer", 0.0),
                            " ground deer on character controllers; ",
                            medianCounter(run, "steps_per_frame", 0.0), " physics steps a frame, ",
                            medianCounter(run, "allocs_per_frame", -1.0), " allocations a frame)"),
               .cost = frame,
               .floor = median("BM_Level39RawCrowdAndBulletStep"),
               .scale = 1e6,
               .costUnit = text(" us per frame (", frame.value_or(0.0) * 1e9 / creatures,
                                " ns per creature)"),
               .floorName = "raw crowd update + Bullet steps",
               .floorUnit = " us",
               .note = ""});
        if (frame) {
            GetOutputStream() << "  share of a 60 fps frame budget (16.7 ms): "
                              << *frame / frameBudget * 100.0 << " %\n";
        }
        const std::optional<double> ground = median("BM_Level39GroundDeerUpdates");
        const double walkers = medianCounter("BM_Level39GroundDeerUpdates", "ground_deer", 1.0);
        if (ground) {
            GetOutputStream() << "  of which the ground deer's own updates (their "
                                 "character-controller moves): "
                              << *ground * 1e6 << " us (" << *ground * 1e6 / walkers
                              << " us per ground deer)\n";
        }
        if (frame && ground) {
            print({.what = "  the frame without them",
                   .cost = *frame - *ground,
                   .floor = median("BM_Level39RawCrowdAndBulletStep"),
                   .scale = 1e6,
                   .costUnit = " us",
                   .floorName = "raw crowd update + Bullet steps",
                   .floorUnit = " us",
                   .note = ""});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<HuntingCrowdReporter>(argc, argv);
}
