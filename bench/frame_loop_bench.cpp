// Cost of one frame of the loop over many trivial behaviours, per behaviour,
// beside its floor: one bare virtual call a frame to as many separately
// allocated objects. Compare the two `per_behaviour` and `per_object` figures
// of the same run; their ratio is what the loop adds.
#include "bench/support/RatioReporter.h"
#include "bench/support/RunWithReporter.h"
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Outside the anonymous namespace, so the compiler cannot prove that Ticker is
// the only class behind the calls.
class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void update() = 0;
};

class Ticker : public Updatable {
public:
    void update() override { ++count; }
    std::uint64_t count = 0;
};

namespace {

// Defines only the every-frame hook, like most of the game's behaviours.
class Counter : public eng::BehaviourOf<Counter> {
public:
    void update() override { ++count; }
    std::uint64_t count = 0;
};

// One physics step and two GUI passes a frame, none of which Counter defines.
eng::EngineSettings frameSettings() {
    eng::EngineSettings s;
    s.realStep = 0.02f;
    s.guiPassesPerFrame = 2;
    return s;
}

// Inverted rates read as time per unit.
benchmark::Counter perUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

void BM_FrameLoop(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    eng::SceneRegistry scenes;
    scenes.add("Bench", [behaviours](eng::Scene& s) {
        for (int i = 0; i < behaviours; ++i) {
            s.createObject("Counter" + std::to_string(i)).addComponent<Counter>();
        }
    });
    eng::Engine engine(std::move(scenes), frameSettings());
    engine.loadScene(0);
    engine.runFrames(10); // lands the scene and runs every start

    for (auto _ : state) {
        engine.frame();
    }

    const auto* first = engine.activeScene()->roots().front()->getComponent<Counter>();
    benchmark::DoNotOptimize(first->count);
    if (first->count != static_cast<std::uint64_t>(state.iterations()) + 10) {
        state.SkipWithError("the updates did not all run");
        return;
    }
    state.counters["behaviours"] = behaviours;
    state.counters["per_behaviour"] = perUnit(behaviours);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: a virtual update() on each of as many objects, each allocated on
// its own, called from a plain loop. Seeing only Ticker, the compiler would
// test for it and inline its body; told not to, each call stays an indirect
// call, as the engine's own calls to behaviours are.
[[gnu::optimize("no-devirtualize-speculatively")]] void
BM_BareVirtualUpdate(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Updatable>> all;
    all.reserve(static_cast<std::size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        all.push_back(std::make_unique<Ticker>());
    }
    benchmark::DoNotOptimize(all.data());

    for (auto _ : state) {
        for (const auto& o : all) {
            o->update();
        }
        benchmark::ClobberMemory();
    }

    benchmark::DoNotOptimize(static_cast<Ticker&>(*all.front()).count);
    state.counters["objects"] = objects;
    state.counters["per_object"] = perUnit(objects);
}
BENCHMARK(BM_BareVirtualUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Prints, after the usual table, each size's cost per behaviour beside the
// floor of the same run and their ratio: the figure the loop is held to.
class FrameLoopReporter : public bench_support::RatioReporter {
    void printRatios() override {
        for (const std::string& run : runsWith("per_behaviour")) {
            const std::string size = run.substr(run.find('/') + 1);
            print({.what = "frame loop, " + size + " behaviours",
                   .cost = counter(run, "per_behaviour"),
                   .floor = counter("BM_BareVirtualUpdate/" + size, "per_object"),
                   .costUnit = " ns per behaviour per frame",
                   .note = " (target at most 2)"});
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    return bench_support::runWith<FrameLoopReporter>(argc, argv);
}
