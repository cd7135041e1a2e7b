// A steady frame allocates nothing: behaviours updating, routines waiting on
// seconds and on frames, timed calls repeating and rescheduling themselves.
// Global operator new is replaced by a counting one; any allocation in the
// measured frames fails the benchmark.
#include "bench/support/CountingAllocator.h"
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace {

class Counter : public eng::BehaviourOf<Counter> {
public:
    void update() override { ++count; }
    void lateUpdate() override { ++count; }
    std::uint64_t count = 0;
};

// Declared ahead because start() calls both routines, while their bodies use Waiter's members and
// so must come after the whole class.
class Waiter;
eng::Routine waitSeconds(Waiter& w);
eng::Routine waitFrames(Waiter& w);

class Waiter : public eng::BehaviourOf<Waiter> {
public:
    void start() override {
        startRoutine(waitSeconds(*this));
        startRoutine(waitFrames(*this));
    }
    std::uint64_t seconds = 0;
    std::uint64_t frames = 0;
};

// The loop never ends, so one coroutine serves the whole run and its frame is allocated once, when
// start() calls it. It holds w by reference and must not be resumed after that Waiter is gone.
eng::Routine waitSeconds(Waiter& w) {
    for (;;) {
        co_await eng::WaitForSeconds{0.1f};
        ++w.seconds;
    }
}

eng::Routine waitFrames(Waiter& w) {
    for (;;) {
        co_await eng::NextFrame{};
        ++w.frames;
    }
}

// One repeating call, and one call that schedules itself again each time.
class Repeater : public eng::BehaviourOf<Repeater> {
public:
    // Both methods are named by string here and listed by member pointer in operations(), so a
    // rename has to reach both places.
    void start() override {
        invokeRepeating("Tick", 0.0f, 0.05f);
        invoke("Again", 0.1f);
    }
    void Tick() { ++ticks; }
    void Again() {
        ++ticks;
        invoke("Again", 0.1f);
    }
    const eng::Operations& operations() const override {
        // Built on the first call and kept, so later calls hand out a reference to the same list,
        // which stays valid after the return.
        static const eng::Operations ops{eng::operation<&Repeater::Tick>(),
                                         eng::operation<&Repeater::Again>()};
        return ops;
    }
    std::uint64_t ticks = 0;
};

void BM_SteadyFrameAllocations(benchmark::State& state) {
    const std::uint64_t atStart = bench_support::allocations;
    eng::SceneRegistry scenes;
    scenes.add("Level", [](eng::Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            s.createObject("Counter" + std::to_string(i)).addComponent<Counter>();
        }
        // Each of these objects starts two routines and two timed calls, 200 of both in all.
        for (int i = 0; i < 100; ++i) {
            eng::GameObject& o = s.createObject("Busy" + std::to_string(i));
            o.addComponent<Waiter>();
            o.addComponent<Repeater>();
        }
    });
    eng::Engine engine(std::move(scenes));
    engine.loadScene(0);
    engine.runFrames(240); // four seconds: every list has reached its working size
    // Building the scene and engine has to allocate, so an unmoved total means the counter is not
    // hooked in, and a zero from the measured frames would prove nothing.
    if (bench_support::allocations == atStart) {
        state.SkipWithError("the counting operator new is not in use");
        return;
    }

    std::uint64_t counted = 0;
    for (auto _ : state) {
        // Read right around frame(), so allocations made by the benchmark loop itself stay out of
        // the sum.
        const std::uint64_t before = bench_support::allocations;
        engine.frame();
        counted += bench_support::allocations - before;
    }

    // The average can look negligible, as 3 allocations over 1000 frames give 0.003, so the
    // failure test below uses the raw count.
    const double perFrame = static_cast<double>(counted) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["routines"] = static_cast<double>(engine.routines().size());
    state.counters["timed_calls"] = static_cast<double>(engine.scheduler().size());
    if (counted > 0) {
        state.SkipWithError(("a steady frame allocated: " + std::to_string(counted) +
                             " allocations over " + std::to_string(state.iterations()) + " frames")
                                .c_str());
    }
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
