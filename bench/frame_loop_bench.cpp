// Cost of one frame of the loop over many trivial behaviours, and of one
// every-frame hook of one behaviour within it.
#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

class Counter : public eng::BehaviourOf<Counter> {
public:
    void update() override { ++count; }
    std::uint64_t count = 0;
};

// One physics step, one update, one after-update and two GUI passes a frame.
eng::EngineSettings frameSettings() {
    eng::EngineSettings s;
    s.realStep = 0.02f;
    s.guiPassesPerFrame = 2;
    return s;
}
constexpr int hooksPerFrame = 1 + 1 + 1 + 2;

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
    // Inverted rates read as time per unit: per behaviour per frame, per hook call.
    state.counters["per_behaviour"] = benchmark::Counter(
        behaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_hook"] = benchmark::Counter(static_cast<double>(behaviours) * hooksPerFrame,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
